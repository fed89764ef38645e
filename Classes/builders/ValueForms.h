#pragma once
// How record fields become the value texts of setting entries.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumetor::builders {

// 1 -> "ON", 0 -> "OFF", anything else -> the empty value.
std::string switchValue(std::uint8_t field);
// A set bit -> "ON", a clear bit -> "OFF".
std::string flagValue(bool bit);
std::string unsignedValue(std::uint32_t field);
std::string signedValue(std::int32_t field);
// An 8-bit field read as a signed byte (0xFD -> "-3").
std::string signedByteValue(std::uint8_t field);
// The four bytes of an IPv4 field in stored order.
std::string addressValue(const std::uint8_t (&field)[4]);

// One row of a word list: a device code and the word sent for it.
struct CodeWord {
    int code;
    std::string_view word;
};

// The word of the first row whose code equals `code`; empty when none does.
std::string_view wordFor(std::span<const CodeWord> table, int code);
// The word at `index`; empty outside the list.
std::string_view indexedWord(std::span<const std::string_view> words, long index);

}  // namespace lumetor::builders
