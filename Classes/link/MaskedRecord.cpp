/*
 * Walks a setting record entry by entry (tag, name length, name, value length, value) and copies
 * it with the secret values starred out. lengthAt reads both lengths and isSecretEntryName picks
 * the values to hide. The walk stops at the first entry that does not parse, and the copy keeps
 * the record's length either way.
 */
#include "MaskedRecord.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "SetItemWriter.h"

namespace lumetor::link {

namespace {

// Matched whole and case-sensitively. An entry whose name is absent here is copied with its value
// readable, so a new secret entry needs its name added.
constexpr std::array<std::string_view, 8> kSecretEntryNames = {
    "WIFIDIRECTPASSWORD", "SMTPPASSWORD",    "WPAPASS",     "WEPKEY", "PINCODE",
    "HTTPPROXAUTPASS",    "ADMINACCESSCODE", "SNMPCMMNAME",
};

constexpr char kMaskCharacter = '*';

// Reads three decimal digits at `at`; nothing when they are not digits.
std::optional<std::size_t> lengthAt(std::string_view text, std::size_t at) {
    if (at + lumetor::builders::kLengthDigits > text.size()) {
        return std::nullopt;
    }
    std::size_t value = 0;
    for (std::size_t i = 0; i < lumetor::builders::kLengthDigits; ++i) {
        const unsigned char digit = static_cast<unsigned char>(text[at + i]);
        if (!std::isdigit(digit)) {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

}  // namespace

bool isSecretEntryName(std::string_view name) {
    return std::find(kSecretEntryNames.begin(), kSecretEntryNames.end(), name) != kSecretEntryNames.end();
}

std::string maskedRecordForLog(std::string_view record) {
    using lumetor::builders::kLengthDigits;
    using lumetor::builders::kSetItemTag;
    std::string masked;
    masked.reserve(record.size());
    std::size_t at = 0;
    while (at < record.size()) {
        if (record.substr(at, kSetItemTag.size()) != kSetItemTag) {
            break;
        }
        const std::size_t nameAt = at + kSetItemTag.size() + kLengthDigits;
        const auto nameLength = lengthAt(record, at + kSetItemTag.size());
        // A name running past the end must stop the walk here, since substr would silently shorten
        // it and it could then miss the secret names.
        if (!nameLength || nameAt + *nameLength > record.size()) {
            break;
        }
        const std::size_t valueLengthAt = nameAt + *nameLength;
        const auto valueLength = lengthAt(record, valueLengthAt);
        const std::size_t valueAt = valueLengthAt + kLengthDigits;
        if (!valueLength || valueAt + *valueLength > record.size()) {
            break;
        }
        const std::string_view name = record.substr(nameAt, *nameLength);
        // Tag, name and both lengths stay readable. With T for the tag, T006WEPKEY005abcde becomes
        // T006WEPKEY005*****.
        masked.append(record.substr(at, valueAt - at));
        if (isSecretEntryName(name)) {
            masked.append(*valueLength, kMaskCharacter);
        } else {
            masked.append(record.substr(valueAt, *valueLength));
        }
        at = valueAt + *valueLength;
    }
    // Adds nothing when the whole record parsed. After a break, `at` still marks the start of the
    // failed entry, so its tag and name are starred too.
    masked.append(record.size() - at, kMaskCharacter);
    return masked;
}

}  // namespace lumetor::link
