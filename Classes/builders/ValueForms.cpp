/*
 * Turns raw record fields into setting texts, by formatting a number or by picking a word from a
 * list. A code without a word gives empty text, so callers get no separate error signal.
 */
#include "ValueForms.h"

#include <cstdio>

namespace lumetor::builders {

namespace {

constexpr std::string_view kOn = "ON";
constexpr std::string_view kOff = "OFF";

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

// The narrowing cast must come before the widening: 0xFD becomes -3, while widening the unsigned
// byte directly would give 253.
std::string signedByteValue(std::uint8_t field) { return signedValue(static_cast<std::int8_t>(field)); }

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
    // In a list indexed by code minus 1, code 0 arrives as -1 and leaves here with the empty word.
    if (index < 0 || static_cast<std::size_t>(index) >= words.size()) {
        return {};
    }
    return words[static_cast<std::size_t>(index)];
}

}  // namespace lumetor::builders
