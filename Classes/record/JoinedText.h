// Texts too long for one block, kept in two or three pieces in different members.
// The pieces are not next to each other in the record, so they are joined in a
// buffer of their own.
#pragma once

#include "PrintSettingInfo.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace lumetor::record {

enum class JoinedText {
    SMTPServer,       // prnNet22.SMTPServerName (50) + prnNet23.SMTPServerName (14)
    AdminEmail,       // prnNet3.SMTPEmailAddress (22) + prnNet17.SMTPEmailAddress (42)
    SNMPManager,      // prnNet5.ManagerIPAddr1 (26) + prnNet16.ManagerIPAddr2 (38)
    AlertEmail1,      // prnNet8.AlertEmail1 (20) + prnNet10.AlertEmail1 (44)
    AlertEmail2,      // prnNet9.AlertEmail2 (20) + prnNet11.AlertEmail2 (44)
    WPAPassphrase,    // prnNet41.WPAPass1 (22) + prnNet42.WPAPass2 (40) + prnNet42.WPAPass3 (2)
    ProxyHost,        // prnNet56.proxyHost1 (52) + prnNet57.proxyHost2 (52) + prnNet58.proxyHost3 (24)
    GatewayLocation,  // prnNet53.InstlRefSection1 (52) + prnNet54.InstlRefSection2 (52) + prnNet55.InstlRefSection1 (24)
    SenderMailAddress,  // prnNet20.SenderMailAddr (50) + prnNet21.SenderMailAddr (40)
    NDSContextName,     // prnNet15.NDSContextName (58) + prnNet16.NDSContextName (11)
    GatewayURL,         // prnNet46.GWURL1 (58) + prnNet47.GWURL2 (24)
    RescueGatewayURL,   // prnNet48.RescueGWURL1 (58) + prnNet49.RescueGWURL2 (24)
    CertRequestID,      // prnNet50.CerReqID1 (58) + prnNet51.CerReqID2 (6)
    CertGatewayURL,     // prnNet51.CertGWURL1 (34) + prnNet52.CertGWURL2 (48)
};

// How the pieces are read back.
enum class JoinRead {
    // Each piece up to its own first NUL, the pieces appended in order (what the
    // settings window shows).
    EachPiece,
    // The pieces as one field laid end to end: the text ends at the first NUL, so a
    // piece counts only when every piece before it is full (what most setting
    // records send).
    AsOneField,
};

struct JoinedTextPiece {
    std::string_view member;
    std::string_view field;
    uint16_t recordOffset;
    uint16_t width;
};

std::span<const JoinedTextPiece> joinedTextPieces(JoinedText text);
size_t joinedTextWidth(JoinedText text);
bool joinedTextIsSecret(JoinedText text);

std::string joinedText(const PrintSettingInfo& rec, JoinedText text, JoinRead read = JoinRead::EachPiece);

// The rule by which the setting record that carries `text` sends it, and so
// the rule the settings window shows it by: what a field shows is what an
// unedited Apply sends. A text no setting record sends reads each piece.
JoinRead sentJoinRead(JoinedText text);

// Clears every piece, then lays the text into the pieces one after another. Only the
// whole is cut at a UTF-8 character boundary; a character may straddle two pieces,
// since they are only ever read joined. Answers the number of bytes stored.
size_t setJoinedText(PrintSettingInfo& rec, JoinedText text, std::string_view value);

// The job log's document name: JobHistory[entry].FileName followed by
// JobHistory2[entry].JobName, each read up to its own NUL. Empty for an entry
// outside the log.
std::string jobLogFileName(const PrintSettingInfo& rec, size_t entry);

}  // namespace lumetor::record
