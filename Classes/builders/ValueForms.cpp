#include "ValueForms.h"

#include <algorithm>
#include <cstdio>

namespace setting_records {

namespace {

constexpr std::string_view kOn = "ON";
constexpr std::string_view kOff = "OFF";

// The bytes of a fixed-width text field up to its first zero byte.
std::string_view fieldText(std::span<const std::uint8_t> field) {
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return {reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(end - field.begin())};
}

}  // namespace

std::string switchValue(std::uint8_t field) {
    switch (field) {
    case 1: return std::string(kOn);
    case 0: return std::string(kOff);
    default: return {};
    }
}

std::string flagValue(bool bit) { return std::string(bit ? kOn : kOff); }

std::string unsignedValue(std::uint32_t field) { return std::to_string(field); }

std::string signedValue(std::int32_t field) { return std::to_string(field); }

std::string signedByteValue(std::uint8_t field) {
    return signedValue(static_cast<std::int8_t>(field));
}

std::string addressValue(const std::uint8_t (&field)[4]) {
    char text[sizeof "255.255.255.255"];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", field[0], field[1], field[2], field[3]);
    return text;
}

std::string_view wordFor(std::span<const CodeWord> table, int code) {
    for (const CodeWord& row : table) {
        if (row.code == code) {
            return row.word;
        }
    }
    return {};
}

std::string_view indexedWord(std::span<const std::string_view> words, long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= words.size()) {
        return {};
    }
    return words[static_cast<std::size_t>(index)];
}

std::string textValue(std::span<const std::uint8_t> field) { return std::string(fieldText(field)); }

std::string fixedPiecesText(std::initializer_list<std::span<const std::uint8_t>> pieces) {
    std::string text;
    for (const auto piece : pieces) {
        const std::string_view part = fieldText(piece);
        text.append(part);
        if (part.size() < piece.size()) {
            break;
        }
    }
    return text;
}

std::string appendedText(std::span<const std::uint8_t> first, std::span<const std::uint8_t> second) {
    std::string text(fieldText(first));
    text.append(fieldText(second));
    return text;
}

}  // namespace setting_records
