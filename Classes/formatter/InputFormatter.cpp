/*
 * Decides whether a field's text may stand, by input kind. isValidInput lets empty text through
 * and then picks one test per kind: a length limit with a character class, or a helper for dotted
 * octets, hex groups, prefix lengths, ports, passphrases and scoped addresses. The helpers split
 * the text into views and keep no state, so an answer depends on text and kind alone. Several
 * accept unfinished text on purpose, because the same answer serves while the user is still
 * typing.
 */
#include "InputFormatter.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <vector>

namespace lumetor::formatter {
namespace {

// Longest address text before the interface part of kind 4.
constexpr std::size_t kMaxAddressLength = 43;
// Linux interface names are at most IFNAMSIZ - 1 bytes.
constexpr std::size_t kMaxInterfaceNameLength = 15;
constexpr std::size_t kMaxIPv6Groups = 8;
constexpr std::size_t kMaxHexGroupLength = 4;
constexpr std::size_t kMaxAddressDots = 4;
constexpr std::size_t kMaxAddressColons = 8;
constexpr std::size_t kWpaHexKeyLength = 64;
constexpr std::size_t kMaxWpaPassphraseLength = 63;
constexpr int kMaxPrefixLength = 128;
constexpr unsigned kMaxPort = 65535;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isNameChar(char c) { return isLetter(c) || isDigit(c) || c == '-' || c == '.' || c == '_'; }
bool isHostChar(char c) { return isNameChar(c) || c == ':'; }
// Space to tilde. Bytes of a non-ASCII character fall outside this range whether char is signed or
// not.
bool isPrintable(char c) { return c >= 0x20 && c <= 0x7E; }
bool isQuotedFree(char c) { return isPrintable(c) && c != '"'; }
bool isLetterOrDigit(char c) { return isLetter(c) || isDigit(c); }

// True for an empty text, so callers that need at least one character must test for it themselves.
template <typename Pred>
bool all(std::string_view text, Pred pred) {
    return std::all_of(text.begin(), text.end(), pred);
}

// The limit counts bytes, not characters, and is tested before the bytes are looked at.
template <typename Pred>
bool allWithin(std::string_view text, std::size_t maxLength, Pred pred) {
    return text.size() <= maxLength && all(text, pred);
}

// Splits like the platform's component split: n separators give n + 1 parts.
std::vector<std::string_view> split(std::string_view text, char separator) {
    // The parts are views into text, which must outlive them. "1.2." gives "1", "2" and "", and an
    // empty text gives one empty part, so the result is never empty.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The value of the leading digits, 0 when there are none (saturates well
// above any octet so that long digit runs cannot overflow).
unsigned leadingValue(std::string_view part) {
    // Stops at the first non-digit: "12a" gives 12.
    unsigned value = 0;
    for (char c : part) {
        if (!isDigit(c)) break;
        value = std::min(value * 10 + unsigned(c - '0'), 100000u);
    }
    return value;
}

// Unlike all(), refuses an empty text.
bool isAllDigits(std::string_view text) { return !text.empty() && all(text, isDigit); }

// Kinds 1 and 18 share the shape of four dotted octets, any of them still
// empty while the user types; only kind 1 refuses loopback and multicast.
bool checkDottedQuad(std::string_view text, bool hostAddress) {
    const auto parts = split(text, '.');
    if (parts.empty() || parts.size() > 4) return false;
    if (hostAddress) {
        // Judged as soon as the first octet reads so: "12" passes, "127" is refused without
        // waiting for the rest. A first octet above 255 is left to the range test below.
        const unsigned first = leadingValue(parts[0]);
        if (first == 127 || (first >= 224 && first <= 255)) return false;
    }
    for (auto part : parts) {
        if (part.empty()) continue;
        // The length test also refuses padded octets such as "0001", whose value alone would pass.
        if (part.size() > 3 || !isAllDigits(part) || leadingValue(part) > 255) return false;
    }
    if (parts.size() == 4 && !parts[3].empty()) {
        const bool allZero = std::all_of(parts.begin(), parts.end(), [](auto p) { return leadingValue(p) == 0; });
        const bool allOnes =
            std::all_of(parts.begin(), parts.end(), [](auto p) { return !p.empty() && leadingValue(p) == 255; });
        if (allZero || allOnes) return false;
    }
    return true;
}

// Empty groups pass wherever they stand, which lets "::" and a trailing colon through: "fe80::1"
// splits into "fe80", "" and "1". Only the group count, group length and hex digits are checked.
bool checkHexGroups(std::string_view text) {
    const auto groups = split(text, ':');
    if (groups.size() > kMaxIPv6Groups) return false;
    return std::all_of(groups.begin(), groups.end(), [](auto g) { return allWithin(g, kMaxHexGroupLength, isHex); });
}

// A lone "0" passes, but "01" does not; "128" passes and "129" is refused.
bool checkPrefixLength(std::string_view text) {
    if (!isAllDigits(text) || (text.size() > 1 && text[0] == '0') || text.size() > 3) return false;
    return leadingValue(text) <= unsigned(kMaxPrefixLength);
}

// The digit test comes first because it also rules out an empty text, which makes text[0] valid.
// Port 0 and leading zeros are refused. from_chars reports a number too large for unsigned as an
// error, so a long digit run fails instead of wrapping.
bool checkPort(std::string_view text) {
    if (!isAllDigits(text) || text[0] == '0') return false;
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value <= kMaxPort;
}

// At exactly 64 bytes the text must be a hex key; up to 63 bytes it may be any printable text, and
// from 65 on it is refused. No minimum is tested, so a half-typed passphrase passes.
bool checkWpaPassphrase(std::string_view text) {
    if (!all(text, isPrintable)) return false;
    if (text.size() == kWpaHexKeyLength) return all(text, isHex);
    return text.size() <= kMaxWpaPassphraseLength;
}

}  // namespace

// Digits are not covered here; checkInputIPAddress tests them separately.
bool InputFormatter::isValidIPv6Alpha(char c) {
    const char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return (upper >= 'A' && upper <= 'F') || c == '%' || c == '.' || c == ':';
}

bool InputFormatter::checkInputIPAddress(std::string_view text) {
    // Without a "%" the position is npos, and substr then takes the whole text as the address.
    const std::size_t percent = text.find('%');
    const std::string_view address = text.substr(0, percent);
    if (address.size() > kMaxAddressLength) return false;
    std::size_t dots = 0, colons = 0;
    for (char c : address) {
        if (c == '%' || !(isDigit(c) || isValidIPv6Alpha(c))) return false;
        dots += c == '.';
        colons += c == ':';
    }
    if (dots > kMaxAddressDots || colons > kMaxAddressColons) return false;
    if (percent == std::string_view::npos) return true;
    // A scope belongs to an IPv6 address only. The interface part may still be
    // empty while the user types it.
    if (colons == 0) return false;
    // A second "%" lands in this part and is refused, as it is no name character. "fe80::1%eth0"
    // passes: two colons before the sign, then a name of four bytes.
    return allWithin(text.substr(percent + 1), kMaxInterfaceNameLength, isNameChar);
}

bool InputFormatter::isValidInput(std::string_view text, int32_t kind) {
    if (text.empty()) return true;
    switch (kind) {
    case kIPv6Groups: return checkHexGroups(text);
    case kIPv4Host: return checkDottedQuad(text, true);
    // No length limit, so whoever converts the text to a number must expect overflow.
    case kDigits: return all(text, isDigit);
    case kAnyText: return true;
    case kPrinterAddress: return checkInputIPAddress(text);
    case kShortNumber: return allWithin(text, 3, isDigit);
    case kIPv6DomainName: return allWithin(text, 32, isNameChar);
    case kHostName: return allWithin(text, 64, isHostChar);
    // Any bytes pass, so only the encoded length counts: a two-byte character uses up two of the
    // 32.
    case kBytes32: return text.size() <= 32;
    case kBytes64: return text.size() <= 64;
    case kBytes15: return text.size() <= 15;
    case kAccessCode: return allWithin(text, 8, isNameChar);
    case kQuotedFree32: return allWithin(text, 32, isQuotedFree);
    case kQuotedFree64: return allWithin(text, 64, isQuotedFree);
    case kQuotedFree15: return allWithin(text, 15, isQuotedFree);
    case kQuotedFree127: return allWithin(text, 127, isQuotedFree);
    case kQuotedFree31: return allWithin(text, 31, isQuotedFree);
    case kDomainName: return allWithin(text, 32, isNameChar);
    case kIPv4Mask: return checkDottedQuad(text, false);
    case kSnmpManager: return allWithin(text, 64, isHostChar);
    case kSsid: return allWithin(text, 32, isPrintable);
    case kWepAscii: return allWithin(text, 63, isPrintable);
    case kWepHex: return all(text, isLetterOrDigit);
    case kWpaPassphrase: return checkWpaPassphrase(text);
    case kSmtpServer: return allWithin(text, 64, isHostChar);
    case kPrefixLength: return checkPrefixLength(text);
    case kWifiDirectPassword: return allWithin(text, 32, isPrintable);
    case kPort: return checkPort(text);
    default: return true;
    }
}

}  // namespace lumetor::formatter
