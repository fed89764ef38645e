/*
 * Cuts a stream of bytes into setting entries, however the bytes are split on arrival. An entry is
 * the tag, a three-digit name length, the name, a three-digit value length and the value. feed
 * collects bytes and calls takeEntry until it has no whole entry left; an unfinished one waits for
 * the next call, while a byte that does not fit breaks the stream for good.
 */
#include "SettingRecordParser.h"

#include <algorithm>
#include <string_view>

namespace lumetor::emulator {

namespace {

constexpr std::string_view kTag = "@KMZ_SET";
// Three digits limit a name or a value to 999 bytes.
constexpr std::size_t kDigits = 3;

// NeedMore and Bad are kept apart because the first waits for bytes and the second ends the
// stream.
enum class Length { Ok, NeedMore, Bad };

// Reads exactly three digits, so "017" gives 17. A wrong character is reported as soon as it is
// there, even if the rest has not arrived.
Length readLength(const std::string& text, std::size_t at, std::size_t& value) {
    value = 0;
    for (std::size_t i = 0; i < kDigits; ++i) {
        if (at + i >= text.size()) {
            return Length::NeedMore;
        }
        const char c = text[at + i];
        if (c < '0' || c > '9') {
            return Length::Bad;
        }
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return Length::Ok;
}

// Item names are upper-case letters, digits and '-'.
bool isNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'; }

}  // namespace

std::vector<SettingEntry> SettingRecordParser::feed(const std::uint8_t* data, std::size_t size) {
    std::vector<SettingEntry> entries;
    if (broken_) {
        return entries;
    }
    pending_.append(reinterpret_cast<const char*>(data), size);
    // Entries completed ahead of a bad byte in the same chunk are still returned.
    while (auto entry = takeEntry()) {
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<SettingEntry> SettingRecordParser::takeEntry() {
    if (broken_ || pending_.empty()) {
        return std::nullopt;
    }
    // Compares as much of the tag as has arrived, so a wrong first byte is noticed without waiting
    // for eight.
    const std::size_t tagPart = std::min(pending_.size(), kTag.size());
    if (std::string_view(pending_).substr(0, tagPart) != kTag.substr(0, tagPart)) {
        broken_ = true;
        return std::nullopt;
    }
    std::size_t nameLength = 0;
    switch (readLength(pending_, kTag.size(), nameLength)) {
    case Length::NeedMore: return std::nullopt;
    case Length::Bad: broken_ = true; return std::nullopt;
    case Length::Ok: break;
    }
    const std::size_t nameAt = kTag.size() + kDigits;
    if (nameLength == 0) {
        broken_ = true;
        return std::nullopt;
    }
    // The part of the name already here is checked at once, so a bad name does not wait for its
    // full length.
    for (std::size_t i = 0; i < nameLength && nameAt + i < pending_.size(); ++i) {
        if (!isNameCharacter(pending_[nameAt + i])) {
            broken_ = true;
            return std::nullopt;
        }
    }
    std::size_t valueLength = 0;
    switch (readLength(pending_, nameAt + nameLength, valueLength)) {
    case Length::NeedMore: return std::nullopt;
    case Length::Bad: broken_ = true; return std::nullopt;
    case Length::Ok: break;
    }
    const std::size_t valueAt = nameAt + nameLength + kDigits;
    // The value is not checked for content, and a length of 000 gives an empty one.
    if (pending_.size() < valueAt + valueLength) {
        return std::nullopt;
    }
    SettingEntry entry{pending_.substr(nameAt, nameLength), pending_.substr(valueAt, valueLength)};
    // For "@KMZ_SET006COPIES0017" the value starts at 20 and 21 bytes are dropped, leaving the
    // next tag in front.
    pending_.erase(0, valueAt + valueLength);
    return entry;
}

std::optional<std::vector<SettingEntry>> parseSettingRecord(const std::string& record) {
    SettingRecordParser parser;
    auto entries = parser.feed(reinterpret_cast<const std::uint8_t*>(record.data()), record.size());
    // An empty record breaks nothing and leaves nothing pending, so it has to be refused by its
    // lack of entries.
    if (!parser.complete() || entries.empty()) {
        return std::nullopt;
    }
    return entries;
}

}  // namespace lumetor::emulator
