#include "JoinedText.h"

#include <algorithm>
#include <cstring>

namespace lumetor::record {

namespace {

// The offset is the member's place in the record plus the field's place in the member, so a piece
// can be reached from the record's first byte. It fits 16 bits because the record is 6724 bytes
// long. The sizeof operand is not evaluated, so no record object is needed.
#define PIECE(member, field)                                                                                \
    JoinedTextPiece {                                                                                       \
#member, #field,                                                                                    \
            static_cast < uint16_t>                                                                         \
                (offsetof(PrintSettingInfo, member) + offsetof(decltype(PrintSettingInfo::member), field)), \
            static_cast < uint16_t>(sizeof(PrintSettingInfo::member.field))                                 \
    }

// The order of pieces is the order of the text: swapping two would scramble values already in the
// record.
constexpr JoinedTextPiece kSMTPServer[] = {PIECE(prnNet22, SMTPServerName), PIECE(prnNet23, SMTPServerName)};
constexpr JoinedTextPiece kAdminEmail[] = {PIECE(prnNet3, SMTPEmailAddress), PIECE(prnNet17, SMTPEmailAddress)};
constexpr JoinedTextPiece kSNMPManager[] = {PIECE(prnNet5, ManagerIPAddr1), PIECE(prnNet16, ManagerIPAddr2)};
constexpr JoinedTextPiece kAlertEmail1[] = {PIECE(prnNet8, AlertEmail1), PIECE(prnNet10, AlertEmail1)};
constexpr JoinedTextPiece kAlertEmail2[] = {PIECE(prnNet9, AlertEmail2), PIECE(prnNet11, AlertEmail2)};
// Two pieces may lie in the same member. The widths 22, 40 and 2 add up to 64 bytes.
constexpr JoinedTextPiece kWPAPassphrase[] = {PIECE(prnNet41, WPAPass1), PIECE(prnNet42, WPAPass2),
                                              PIECE(prnNet42, WPAPass3)};
constexpr JoinedTextPiece kProxyHost[] = {PIECE(prnNet56, proxyHost1), PIECE(prnNet57, proxyHost2),
                                          PIECE(prnNet58, proxyHost3)};
constexpr JoinedTextPiece kGatewayLocation[] = {PIECE(prnNet53, InstlRefSection1), PIECE(prnNet54, InstlRefSection2),
                                                PIECE(prnNet55, InstlRefSection1)};
constexpr JoinedTextPiece kSenderMailAddress[] = {PIECE(prnNet20, SenderMailAddr), PIECE(prnNet21, SenderMailAddr)};
constexpr JoinedTextPiece kNDSContextName[] = {PIECE(prnNet15, NDSContextName), PIECE(prnNet16, NDSContextName)};
constexpr JoinedTextPiece kGatewayURL[] = {PIECE(prnNet46, GWURL1), PIECE(prnNet47, GWURL2)};
constexpr JoinedTextPiece kRescueGatewayURL[] = {PIECE(prnNet48, RescueGWURL1), PIECE(prnNet49, RescueGWURL2)};
constexpr JoinedTextPiece kCertRequestID[] = {PIECE(prnNet50, CerReqID1), PIECE(prnNet51, CerReqID2)};
constexpr JoinedTextPiece kCertGatewayURL[] = {PIECE(prnNet51, CertGWURL1), PIECE(prnNet52, CertGWURL2)};

#undef PIECE

struct Group {
    JoinedText text;
    std::span<const JoinedTextPiece> pieces;
    bool secret;
};

// Rows must follow the order of the JoinedText enum, since groupOf uses the enum value as the
// index. A new value needs its row at the matching position.
constexpr Group kGroups[] = {
    {JoinedText::SMTPServer, kSMTPServer, false},
    {JoinedText::AdminEmail, kAdminEmail, false},
    {JoinedText::SNMPManager, kSNMPManager, false},
    {JoinedText::AlertEmail1, kAlertEmail1, false},
    {JoinedText::AlertEmail2, kAlertEmail2, false},
    {JoinedText::WPAPassphrase, kWPAPassphrase, true},
    {JoinedText::ProxyHost, kProxyHost, false},
    {JoinedText::GatewayLocation, kGatewayLocation, false},
    {JoinedText::SenderMailAddress, kSenderMailAddress, false},
    {JoinedText::NDSContextName, kNDSContextName, false},
    {JoinedText::GatewayURL, kGatewayURL, false},
    {JoinedText::RescueGatewayURL, kRescueGatewayURL, false},
    {JoinedText::CertRequestID, kCertRequestID, false},
    {JoinedText::CertGatewayURL, kCertGatewayURL, false},
};

constexpr bool groupsInEnumOrder() {
    for (size_t i = 0; i < std::size(kGroups); ++i) {
        if (static_cast<size_t>(kGroups[i].text) != i) return false;
    }
    return true;
}
// Stops the build when a row is out of place, which would otherwise pair a text with another
// text's pieces and secret mark.
static_assert(groupsInEnumOrder());

const Group& groupOf(JoinedText text) { return kGroups[static_cast<size_t>(text)]; }

}  // namespace

std::span<const JoinedTextPiece> joinedTextPieces(JoinedText text) { return groupOf(text).pieces; }

size_t joinedTextWidth(JoinedText text) {
    size_t width = 0;
    for (const JoinedTextPiece& piece : joinedTextPieces(text)) width += piece.width;
    return width;
}

bool joinedTextIsSecret(JoinedText text) { return groupOf(text).secret; }

JoinRead sentJoinRead(JoinedText text) {
    switch (text) {
    case JoinedText::SMTPServer:
    case JoinedText::AdminEmail:
    case JoinedText::SNMPManager:
    case JoinedText::WPAPassphrase:
    case JoinedText::ProxyHost: return JoinRead::AsOneField;
    default: return JoinRead::EachPiece;
    }
}

std::string joinedText(const PrintSettingInfo& rec, JoinedText text, JoinRead read) {
    std::string joined;
    joined.reserve(joinedTextWidth(text));
    for (const JoinedTextPiece& piece : joinedTextPieces(text)) {
        const std::string part = recordTextOf(recordBytes(rec) + piece.recordOffset, piece.width);
        joined += part;
        // A part shorter than its piece means the text ended there. If the first 20-byte piece of
        // AlertEmail1 holds 12 bytes, AsOneField returns those 12, while EachPiece goes on to
        // append the second piece.
        if (read == JoinRead::AsOneField && part.size() < piece.width) break;
    }
    return joined;
}

size_t setJoinedText(PrintSettingInfo& rec, JoinedText text, std::string_view value) {
    // The limit is the sum of all pieces: 70 ASCII bytes for SMTPServer are cut to 64, stored as
    // 50 and 14.
    const size_t length = utf8PrefixLength(value, joinedTextWidth(text));
    size_t done = 0;
    for (const JoinedTextPiece& piece : joinedTextPieces(text)) {
        uint8_t* dest = recordBytes(rec) + piece.recordOffset;
        // Each piece is cleared even when no text is left for it, so a shorter value leaves no
        // tail of the old one. A piece filled to its width has no closing NUL.
        std::memset(dest, 0, piece.width);
        // done never passes length, so the unsigned subtraction cannot wrap; once the text is used
        // up, count is 0.
        const size_t count = std::min<size_t>(piece.width, length - done);
        // An empty view may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (count > 0) std::memcpy(dest, value.data() + done, count);
        done += count;
    }
    return done;
}

std::string jobLogFileName(const PrintSettingInfo& rec, size_t entry) {
    // The bound is taken from JobHistory but guards both arrays, so JobHistory2 needs at least as
    // many entries.
    if (entry >= kJobHistoryEntries) return {};
    return recordText(rec.JobHistory[entry].FileName) + recordText(rec.JobHistory2[entry].JobName);
}

}  // namespace lumetor::record
