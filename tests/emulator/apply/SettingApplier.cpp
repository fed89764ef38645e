/*
 * Turns a setting entry, a name with its text value, into bytes inside the status blocks of an
 * emulated printer. An entry is looked up first among texts split over several blocks and single
 * event bits, then in the table of plain settings, where encode turns the text into the bytes to
 * copy. A value is checked before a block is fetched or made, so a refused entry leaves the blocks
 * as they were. Going back to factory values walks the plain table and copies each setting's bytes
 * from a second set of blocks.
 */
#include "SettingApplier.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace lumetor::emulator {

namespace {

// A block opens with these four bytes of magic and its code byte comes next, which is why no
// offset in the tables below is smaller than 5.
constexpr std::size_t kMagicSize = 4;

// The kind decides both the check on the text and the number of bytes stored. Switch, Unsigned8,
// Signed8 and Word take one byte, Unsigned16 two, Unsigned32 and Address four, and Text the width
// of its place. A new kind needs a case in encode and, unless it takes one byte, in widthOf too.
enum class Kind { Switch, Unsigned8, Unsigned16, Unsigned32, Signed8, Address, Text, Word };

// One accepted spelling and the byte stored for it. Matching is exact, so "on" does not pass for
// "ON".
struct Word {
    std::string_view word;
    std::uint8_t code;
};

// Where a setting lives: the block that reports it and the byte offset there.
struct Place {
    std::string_view name;
    std::uint8_t block;
    // Counted from the start of the whole block, header included: COPIES at 60 fills bytes 60 and
    // 61.
    std::size_t offset;
    Kind kind;
    std::size_t width = 0;         // texts
    std::vector<Word> words = {};  // words
    std::uint32_t scale = 1;       // 32-bit numbers: the block holds the value times this
};

const std::vector<Word> kPowerSave = {{"OFF", 0}, {"30S", 1}, {"ON", 2}};
const std::vector<Word> kTwoSided = {{"OFF", 0}, {"SHORTEDGE", 1}, {"LONGEDGE", 2}};
const std::vector<Word> kTonerEnd = {{"CONTINUEPRINTING", 0}, {"STOPPRINTING", 1}};
// The codes start at 1, so a stored zero stands for none of these languages.
const std::vector<Word> kLanguages = {{"ENGLISH", 1},
                                      {"FRENCH", 2},
                                      {"GERMAN", 3},
                                      {"ITALIAN", 4},
                                      {"SPANISH", 5},
                                      {"DUTCH", 6},
                                      {"DANISH", 7},
                                      {"SWEDISH", 8},
                                      {"NORWEGIAN", 9},
                                      {"PORTUGUESE", 10},
                                      {"POLISH", 11},
                                      {"CZECH", 12},
                                      {"HUNGARIAN", 13},
                                      {"FINNISH", 14},
                                      {"JAPANESE", 15},
                                      {"SIMPLIFIEDCHINESE", 16},
                                      {"TRADITIONALCHINESE", 17},
                                      {"RUSSIAN", 18},
                                      {"TURKISH", 19},
                                      {"BRAZIL", 20},
                                      {"ARABIC", 21},
                                      {"KAZAKH", 22}};
// A code has meaning within its own list only: AUTO is 1 here and 0 in kEthernet.
const std::vector<Word> kManualAuto = {{"MANUAL", 0}, {"AUTO", 1}};
const std::vector<Word> kEthernet = {{"AUTO", 0}, {"10MHALF", 1}, {"10MFULL", 2}, {"100MHALF", 3}, {"100MFULL", 4}};
const std::vector<Word> kSmtpAuth = {{"ANONYMOUS", 0}, {"SMTPAUTH", 1}, {"POPBEFORESMTP", 2}};
const std::vector<Word> kTrays = {{"TRAY1", 1}, {"TRAY2", 2}, {"BYPASSTRAY", 3}};
const std::vector<Word> kBypass = {{"MACHINE", 0}, {"ANY", 1}, {"CUSTOM", 2}};
const std::vector<Word> kOrientation = {{"PORTRAIT", 0}, {"LANDSCAPE", 1}};
const std::vector<Word> kCommunication = {{"INFRASTRUCTURE", 0}, {"AD-HOC", 1}};
const std::vector<Word> kAuthentication = {{"OPENSYSTEM", 0}, {"SHAREDKEY", 1}, {"WPA2-PSK", 2}, {"MIXEDWPAWPA2", 3}};
const std::vector<Word> kEncryption = {{"NONE", 0}, {"WEP", 1}, {"AES", 2}, {"MIXEDTKIPAES", 3}};
const std::vector<Word> kConfigMethod = {{"MANUAL", 0}, {"WPS", 1}};
// The codes follow no order and have gaps, so each is written out. CUSTOM is 255 here but 2 in
// kBypass.
const std::vector<Word> kPaperSizes = {{"A4", 9},          {"A5", 11},       {"A5L", 78},       {"B5", 13},
                                       {"B6", 88},         {"A6", 70},       {"POSTCARDS", 43}, {"REPLYPAIDCARD", 69},
                                       {"JPNENV3", 73},    {"JPNENV4", 74},  {"YOH0ENV", 86},   {"YOH4ENV", 91},
                                       {"LEGAL", 5},       {"LETTER", 1},    {"FOOLSCAP", 14},  {"GLEGAL", 124},
                                       {"COM10", 20},      {"MONARCH", 37},  {"C5", 28},        {"C6", 31},
                                       {"DL", 27},         {"K16", 93},      {"FS", 126},       {"HALFLETTER", 6},
                                       {"AFOOLSCAP", 127}, {"EXECUTIVE", 7}, {"FOLIO", 15},     {"REPLYPAIDCARDR", 82},
                                       {"ANYSIZE", 254},   {"CUSTOM", 255}};
// The codes jump from 15 to 18 and then to 254, so a code cannot be taken from a word's position
// in the list.
const std::vector<Word> kMediaTypes = {
    {"PLAIN", 1},       {"RECYCLED", 2},  {"COLOR", 3},     {"LETTERHEAD", 4}, {"PREPRINTED", 5}, {"PREPUNCHED", 6},
    {"LABELS", 7},      {"BOND", 8},      {"CARDSTOCK", 9}, {"POSTCARD", 10},  {"OHP", 11},       {"THICK", 12},
    {"THICKPAPER", 13}, {"ENVELOPE", 14}, {"THIN", 15},     {"SPECIAL", 18},   {"ANYTYPE", 254}};
const std::vector<Word> kCustomUnits = {{"MM", 1}, {"INCH", 2}};
// Custom sizes arrive in tenths of a millimetre and are reported in thousandths.
constexpr std::uint32_t kReportedPerSentMM = 100;
const std::vector<Word> kProxyUse = {{"DISABLE", 0}, {"ENABLE", 1}};

// Block codes of the members these settings live in.
constexpr std::uint8_t kSystem = 1, kInput = 2, kNet1 = 4, kNet2 = 5, kNet3 = 6, kNet4 = 7, kNet6 = 9, kNet7 = 10,
                       kNet19 = 45, kNet36 = 82, kNet41 = 87, kNet45 = 91, kNet47 = 93, kNet49 = 95, kNet56 = 102,
                       kNet57 = 103, kNet58 = 104, kGeneral = 127;

// Searched from the top by exact name, so an entry whose name differs in one character is not
// applied. Settings of one block must not overlap: SSIDSET fills bytes 6 to 37 and COMMUNIMODESET
// follows at 38.
const std::vector<Place>& places() {
    // Built at the first call and kept from then on. Place stores its word list by value, so each
    // place has its own copy.
    static const std::vector<Place> kPlaces = {
        {"AUTOCONTINUE", kSystem, 48, Kind::Switch},
        {"SUBPAPER", kSystem, 49, Kind::Switch},
        {"BLANKPAGES", kSystem, 50, Kind::Switch},
        {"LOWPOWERSTANDBY", kSystem, 51, Kind::Switch},
        {"POWERSAVE", kSystem, 52, Kind::Word, 0, kPowerSave},
        {"POWERSAVETIMER", kSystem, 53, Kind::Unsigned8},
        {"LANGUAGE", kSystem, 56, Kind::Word, 0, kLanguages},
        {"ACCESSCODE", kSystem, 57, Kind::Switch},
        {"2SIDEDPRINT", kSystem, 58, Kind::Word, 0, kTwoSided},
        {"PRINTPSERR", kSystem, 59, Kind::Switch},
        {"COPIES", kSystem, 60, Kind::Unsigned16},
        {"MACHINECOMMENT", kNet19, 6, Kind::Text, 32},
        {"LOWHUMIDITY", kNet19, 38, Kind::Switch},
        {"ADJUSTIMAGEDENSITY", kNet19, 5, Kind::Signed8},
        {"TONERENDSETTING", kGeneral, 53, Kind::Word, 0, kTonerEnd},
        {"INTRAY1SIZE", kGeneral, 45, Kind::Word, 0, kPaperSizes},
        {"INTRAY2SIZE", kGeneral, 46, Kind::Word, 0, kPaperSizes},
        {"INTRAYMSIZE", kGeneral, 44, Kind::Word, 0, kPaperSizes},
        {"MEDIATYPETRAY1", kGeneral, 49, Kind::Word, 0, kMediaTypes},
        {"MEDIATYPETRAY2", kGeneral, 50, Kind::Word, 0, kMediaTypes},
        {"MEDIATYPEBP", kGeneral, 48, Kind::Word, 0, kMediaTypes},
        {"TRAY1CUSTOMSIZEUNIT", kInput, 10, Kind::Word, 0, kCustomUnits},
        {"BPTRAYCUSTOMSIZEUNIT", kInput, 11, Kind::Word, 0, kCustomUnits},
        {"TRAY1CUSTOMLENGTHMM", kInput, 12, Kind::Unsigned32, 0, {}, kReportedPerSentMM},
        {"TRAY1CUSTOMWIDTHMM", kInput, 16, Kind::Unsigned32, 0, {}, kReportedPerSentMM},
        {"BPTRAYCUSTOMLENGTHMM", kInput, 20, Kind::Unsigned32, 0, {}, kReportedPerSentMM},
        {"BPTRAYCUSTOMWIDTHMM", kInput, 24, Kind::Unsigned32, 0, {}, kReportedPerSentMM},
        {"TRAY1CUSTOMLENGTHINCH", kInput, 44, Kind::Unsigned32},
        {"TRAY1CUSTOMWIDTHINCH", kInput, 48, Kind::Unsigned32},
        {"BPTRAYCUSTOMLENGTHINCH", kInput, 52, Kind::Unsigned32},
        {"BPTRAYCUSTOMWIDTHINCH", kInput, 56, Kind::Unsigned32},
        {"PRIORITYTRAY", kInput, 5, Kind::Word, 0, kTrays},
        {"BYPASSSETTING", kInput, 6, Kind::Word, 0, kBypass},
        {"SIZEDETECTERROR", kInput, 7, Kind::Switch},
        {"POSITIONREGTRAY2HORIZ", kInput, 28, Kind::Signed8},
        {"POSITIONREGTRAY2VERT", kInput, 29, Kind::Signed8},
        {"POSITIONREGDTRAYHORIZ", kInput, 30, Kind::Signed8},
        {"POSITIONREGDTRAYVERT", kInput, 31, Kind::Signed8},
        {"POSITIONREGTRAY1HORIZ", kInput, 32, Kind::Signed8},
        {"POSITIONREGTRAY1VERT", kInput, 33, Kind::Signed8},
        {"POSITIONREGBYPASSTRAYHORIZ", kInput, 34, Kind::Signed8},
        {"POSITIONREGBYPASSTRAYVERT", kInput, 35, Kind::Signed8},
        {"DHCP", kNet1, 63, Kind::Switch},
        {"ETHERNETSPEED", kNet2, 5, Kind::Word, 0, kEthernet},
        {"NETWORKTIMEOUT", kNet2, 6, Kind::Unsigned16},
        {"USBTIMEOUT", kNet2, 8, Kind::Unsigned16},
        {"ADMINACCESSCODE", kNet2, 46, Kind::Text, 8},
        {"WIFIACTIVATED", kNet2, 58, Kind::Switch},
        {"IPADDR", kNet3, 10, Kind::Address},
        {"SUBNETMASK", kNet3, 14, Kind::Address},
        {"GATEWAYADDR", kNet3, 18, Kind::Address},
        {"DNSSERVERIP", kNet3, 22, Kind::Address},
        {"SMTPAUTH", kNet3, 39, Kind::Word, 0, kSmtpAuth},
        {"SMTPPORTNO", kNet3, 40, Kind::Unsigned16},
        {"DNSDOMAINNAME", kNet4, 5, Kind::Text, 32},
        {"DNSSET", kNet4, 56, Kind::Word, 0, kManualAuto},
        {"USBSERFLAG", kNet4, 57, Kind::Switch},
        {"SNMPCMMNAME", kNet6, 5, Kind::Text, 15},
        {"SMTPUSERNAME", kNet6, 20, Kind::Text, 32},
        {"ORIENTATION", kNet7, 5, Kind::Word, 0, kOrientation},
        {"FONTNUMBER", kNet7, 6, Kind::Unsigned16},
        {"PITCH", kNet7, 16, Kind::Unsigned16},
        {"FORMLINES", kNet7, 18, Kind::Unsigned8},
        {"WIDEA4", kNet7, 20, Kind::Switch},
        {"CRTOLF", kNet7, 21, Kind::Switch},
        {"SMTPPASSWORD", kNet7, 26, Kind::Text, 32},
        {"IPV6DHCP", kNet36, 5, Kind::Switch},
        {"PREFIXLENGTH", kNet36, 6, Kind::Unsigned8},
        {"IPV6ACTIVIVATED", kNet36, 7, Kind::Switch},
        {"IPSECACTIVATED", kNet36, 8, Kind::Switch},
        {"IPV6DNSMETHOD", kNet36, 9, Kind::Word, 0, kManualAuto},
        {"CONFIGMETHOD", kNet41, 5, Kind::Word, 0, kConfigMethod},
        {"SSIDSET", kNet41, 6, Kind::Text, 32},
        {"COMMUNIMODESET", kNet41, 38, Kind::Word, 0, kCommunication},
        {"CHANNELSET", kNet41, 39, Kind::Unsigned8},
        {"AUTHENTICATION", kNet41, 40, Kind::Word, 0, kAuthentication},
        {"ENCRYPTION", kNet41, 41, Kind::Word, 0, kEncryption},
        {"HTTPPROXPORTNO", kNet58, 32, Kind::Unsigned16},
        {"HTTPPROXYUSE", kNet58, 34, Kind::Word, 0, kProxyUse},
        {"HTTPPROXAUTUSR", kNet45, 23, Kind::Text, 32},
        {"HTTPPROXAUTPASS", kNet49, 29, Kind::Text, 32},
        {"INSTLID", kNet47, 29, Kind::Text, 32},
    };
    return kPlaces;
}

// Reads the whole text as a base-10 number within low and high, both included. from_chars takes a
// leading minus but no plus sign or spaces, and reports an error for a number too large for long.
std::optional<long> decimal(std::string_view text, long low, long high) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "12x" parses as 12 but stops before the x. An
    // empty text gives nothing rather than 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::array<std::uint8_t, 4>> address(std::string_view text) {
    std::array<std::uint8_t, 4> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The last part takes all that is left instead of looking for a dot. With "1.2.3.4.5" it
        // gets "4.5", which decimal refuses, so a fifth part cannot slip through.
        const std::size_t dot = i + 1 < bytes.size() ? text.find('.') : text.size();
        if (dot == std::string_view::npos) {
            return std::nullopt;
        }
        const auto part = decimal(text.substr(0, dot), 0, 255);
        if (!part) {
            return std::nullopt;
        }
        bytes[i] = static_cast<std::uint8_t>(*part);
        // For the last part dot + 1 is one past the end, and remove_prefix must not be given more
        // than the view holds.
        text.remove_prefix(std::min(text.size(), dot + 1));
    }
    return bytes;
}

// The bytes `place` gets for `value`; nothing when the value is not one it takes.
std::optional<std::vector<std::uint8_t>> encode(const Place& place, std::string_view value) {
    switch (place.kind) {
    case Kind::Switch:
        if (value == "ON") return std::vector<std::uint8_t>{1};
        if (value == "OFF") return std::vector<std::uint8_t>{0};
        return std::nullopt;
    case Kind::Unsigned8:
        if (auto n = decimal(value, 0, 255)) return std::vector<std::uint8_t>{static_cast<std::uint8_t>(*n)};
        return std::nullopt;
    case Kind::Signed8:
        // Negative numbers are stored in two's complement: -3 becomes 0xFD.
        if (auto n = decimal(value, -128, 127)) return std::vector<std::uint8_t>{static_cast<std::uint8_t>(*n & 0xFF)};
        return std::nullopt;
    case Kind::Unsigned16:
        if (auto n = decimal(value, 0, 65535)) {
            // The low byte goes first: 513 is stored as 1, 2.
            return std::vector<std::uint8_t>{static_cast<std::uint8_t>(*n & 0xFF), static_cast<std::uint8_t>(*n >> 8)};
        }
        return std::nullopt;
    case Kind::Unsigned32:
        // The limit is divided by the scale so that the product below still fits 32 bits. With a
        // scale of 100 the largest value taken is 42949672; 99999999 is refused rather than
        // wrapped.
        if (auto n = decimal(value, 0, std::numeric_limits<std::uint32_t>::max() / place.scale)) {
            // For a scale of 100, "2160" is stored as 216000.
            const auto stored = static_cast<std::uint32_t>(*n) * place.scale;
            return std::vector<std::uint8_t>{static_cast<std::uint8_t>(stored), static_cast<std::uint8_t>(stored >> 8),
                                             static_cast<std::uint8_t>(stored >> 16),
                                             static_cast<std::uint8_t>(stored >> 24)};
        }
        return std::nullopt;
    case Kind::Address:
        if (auto bytes = address(value)) return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
        return std::nullopt;
    case Kind::Text: {
        // A text longer than its field is refused, not cut. One of exactly the field's width is
        // taken and then has no zero byte after it.
        if (value.size() > place.width) return std::nullopt;
        // Padding to the full width makes a shorter text wipe the tail of the one it replaces, and
        // an empty text clears the field.
        std::vector<std::uint8_t> bytes(place.width, 0);
        std::memcpy(bytes.data(), value.data(), value.size());
        return bytes;
    }
    case Kind::Word:
        // A word outside the list is refused, and so is an empty value, as no list has an empty
        // word.
        for (const Word& word : place.words) {
            if (word.word == value) return std::vector<std::uint8_t>{word.code};
        }
        return std::nullopt;
    }
    // Each case above returns, so this is reached only by a kind that has no case.
    return std::nullopt;
}

// A text the printer keeps in pieces in several blocks, laid into them one
// after another.
struct Piece {
    std::uint8_t block;
    // Counted from the start of the block, as in Place.
    std::size_t offset;
    std::size_t width;
};

struct SplitPlace {
    std::string_view name;
    // In reading order: the text fills the first piece before the second gets a byte.
    std::vector<Piece> pieces;
};

// One bit of an event byte, switched "ON" or "OFF".
struct FlagPlace {
    // The name covers both the recipient and the event, so EMAIL1JAM and EMAIL2JAM are separate
    // entries in different blocks.
    std::string_view name;
    std::uint8_t block;
    std::size_t offset;
    // Counted from the lowest bit, so 5 gives the mask 0x20.
    unsigned bit;
};

// More block codes, used by the split texts and the event bits. The number in a name is not the
// code: kNet5 is 8 and kNet22 is 68.
constexpr std::uint8_t kNet5 = 8, kNet8 = 11, kNet9 = 12, kNet10 = 13, kNet11 = 14, kNet16 = 41, kNet17 = 42,
                       kNet22 = 68, kNet23 = 69, kNet31 = 77, kNet32 = 78, kNet37 = 83, kNet38 = 84, kNet39 = 85;
// All event bits of one recipient share this byte of its block, so a change to one must keep the
// others.
constexpr std::size_t kEventByte = 5;

// The widths of a row add up to the longest text it takes: EMAIL1ADDRESS has 20 and 44, so 64
// bytes fit. Pieces share blocks with plain settings and must stay clear of them; the last one of
// HTTPPROXYHOST fills bytes 8 to 31 of kNet58, right before HTTPPROXPORTNO at 32.
const std::vector<SplitPlace>& splitPlaces() {
    static const std::vector<SplitPlace> kSplits = {
        {"SMTPSERVERADDR", {{kNet22, 6, 50}, {kNet23, 6, 14}}},
        {"SMTPADMINEMALADDR", {{kNet3, 42, 22}, {kNet17, 6, 42}}},
        {"SNMPIPADDR", {{kNet5, 38, 26}, {kNet16, 26, 38}}},
        {"EMAIL1ADDRESS", {{kNet8, 42, 20}, {kNet10, 6, 44}}},
        {"EMAIL2ADDRESS", {{kNet9, 38, 20}, {kNet11, 6, 44}}},
        {"EMAIL1NAME", {{kNet8, 6, 32}}},
        {"EMAIL2NAME", {{kNet9, 6, 32}}},
        {"MANUALADDRESS", {{kNet31, 6, 58}}},
        {"IPV6GATEWAY", {{kNet32, 6, 58}}},
        {"IPV6MANAULPRIMARYDNS", {{kNet37, 6, 58}}},
        {"IPV6MANUALSECONDARYDNS", {{kNet38, 6, 58}}},
        {"IPV6MANUALDOMAINNAME", {{kNet39, 6, 58}}},
        {"HTTPPROXYHOST", {{kNet56, 5, 52}, {kNet57, 5, 52}, {kNet58, 8, 24}}},
    };
    return kSplits;
}

// Bits 0 and 6 have no entry here, so no setting changes them and whatever they hold is kept.
const std::vector<FlagPlace>& flagPlaces() {
    static const std::vector<FlagPlace> kFlags = {
        {"EMAIL1NOPAPER", kNet8, kEventByte, 1}, {"EMAIL1LOWTONER", kNet8, kEventByte, 2},
        {"EMAIL1NOTONER", kNet8, kEventByte, 3}, {"EMAIL1DOOROPEN", kNet8, kEventByte, 4},
        {"EMAIL1JAM", kNet8, kEventByte, 5},     {"EMAIL1SC", kNet8, kEventByte, 7},
        {"EMAIL2NOPAPER", kNet9, kEventByte, 1}, {"EMAIL2LOWTONER", kNet9, kEventByte, 2},
        {"EMAIL2NOTONER", kNet9, kEventByte, 3}, {"EMAIL2DOOROPEN", kNet9, kEventByte, 4},
        {"EMAIL2JAM", kNet9, kEventByte, 5},     {"EMAIL2SC", kNet9, kEventByte, 7},
    };
    return kFlags;
}

// The served block of `code`, made with the printer's header when it serves none yet.
StatusBlock& blockFor(BlockTable& blocks, std::uint8_t code, const std::string& magic) {
    // A block already served is returned untouched, header included; the magic goes only into a
    // new one.
    auto found = blocks.find(code);
    if (found == blocks.end()) {
        StatusBlock block{};
        // The smaller of the two sizes is copied, so a short magic is not read past its end and a
        // long one does not run into the code byte.
        std::memcpy(block.data(), magic.data(), std::min<std::size_t>(magic.size(), kMagicSize));
        block[kBlockCodeOffset] = code;
        // The reference handed out below has to point at the table's own block, not at the local
        // one, or writes through it would be lost.
        found = blocks.emplace(code, block).first;
    }
    return found->second;
}

// Split texts and event bits: whether the entry was taken, none when it is neither.
std::optional<bool> applyPiecesOrFlag(const SettingEntry& entry, BlockTable& blocks, const std::string& magic) {
    for (const SplitPlace& split : splitPlaces()) {
        if (split.name != entry.name) continue;
        // The whole text is measured against all pieces before the first is written, so a text
        // that is too long does not leave some of them changed.
        std::size_t total = 0;
        for (const Piece& piece : split.pieces) total += piece.width;
        if (entry.value.size() > total) return false;
        std::string_view rest = entry.value;
        for (const Piece& piece : split.pieces) {
            std::uint8_t* target = blockFor(blocks, piece.block, magic).data() + piece.offset;
            // Each piece is cleared even when no text is left for it. Otherwise a short address
            // would still end with the second half of an older, longer one.
            std::memset(target, 0, piece.width);
            // Once the text is used up this is 0, and the remaining pieces stay cleared. A text of
            // 30 bytes over pieces of 20 and 44 is laid down as 20 and 10.
            const std::size_t count = std::min(piece.width, rest.size());
            std::memcpy(target, rest.data(), count);
            rest.remove_prefix(count);
        }
        return true;
    }
    for (const FlagPlace& flag : flagPlaces()) {
        if (flag.name != entry.name) continue;
        // Checked ahead of blockFor, so a bad value does not create a block.
        if (entry.value != "ON" && entry.value != "OFF") return false;
        std::uint8_t& byte = blockFor(blocks, flag.block, magic)[flag.offset];
        const auto mask = static_cast<std::uint8_t>(1U << flag.bit);
        // Only the masked bit changes. With 0x41 in the byte, switching bit 5 on gives 0x61, and
        // switching it off again gives 0x41.
        byte = static_cast<std::uint8_t>(entry.value == "ON" ? byte | mask : byte & ~mask);
        return true;
    }
    // No value, unlike false, tells the caller to go on to the table of plain settings.
    return std::nullopt;
}

}  // namespace

bool applySettingEntry(const SettingEntry& entry, BlockTable& blocks, const std::string& magic) {
    // The condition asks whether there is an answer, not whether it is true. A known split text or
    // event bit with a bad value ends here with false and is not looked up again.
    if (const std::optional<bool> taken = applyPiecesOrFlag(entry, blocks, magic)) {
        return *taken;
    }
    for (const Place& place : places()) {
        if (place.name != entry.name) {
            continue;
        }
        const auto bytes = encode(place, entry.value);
        // The bounds are tested before blockFor and the copy, so neither a refused value nor a
        // place beyond the end of a block touches anything.
        if (!bytes || place.offset + bytes->size() > kStatusBlockSize) {
            return false;
        }
        // Just the setting's own bytes are overwritten; its neighbours in the block keep their
        // values.
        std::memcpy(blockFor(blocks, place.block, magic).data() + place.offset, bytes->data(), bytes->size());
        return true;
    }
    return false;
}

namespace {

// The bytes a setting takes in its block.
std::size_t widthOf(const Place& place) {
    // The widths must agree with the number of bytes encode returns, or a restore would leave part
    // of a setting behind or overwrite its neighbour.
    switch (place.kind) {
    case Kind::Unsigned16: return 2;
    case Kind::Unsigned32:
    case Kind::Address: return 4;
    case Kind::Text: return place.width;
    // Switch, Unsigned8, Signed8 and Word are one byte each.
    default: return 1;
    }
}

}  // namespace

// Works setting by setting instead of copying whole blocks, so header bytes and whatever else a
// block reports stay as they are.
void restoreFactorySettings(BlockTable& blocks, const BlockTable& factory) {
    for (const Place& place : places()) {
        const auto served = blocks.find(place.block);
        const std::size_t width = widthOf(place);
        // A block the printer does not serve is skipped, not created, so a restore adds no block
        // to the table.
        if (served == blocks.end() || place.offset + width > kStatusBlockSize) {
            continue;
        }
        const auto original = factory.find(place.block);
        std::uint8_t* target = served->second.data() + place.offset;
        // Zeros are written for the setting's width alone, not for the whole block.
        if (original == factory.end()) {
            std::memset(target, 0, width);
        } else {
            // Both sides use the same offset, since the factory blocks are laid out like the
            // served ones.
            std::memcpy(target, original->second.data() + place.offset, width);
        }
    }
}

}  // namespace lumetor::emulator
