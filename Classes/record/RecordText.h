// Fixed-width text fields of the printer-data record. A field is NUL-padded, but a
// field filled to its width has no terminator, so reads stop at the first NUL or
// at the width, never beyond.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumetor::record {

// Bytes of a text of at most `width` bytes, from `data` up to the first NUL.
std::string recordTextOf(const uint8_t* data, size_t width);

// Zeroes all `width` bytes, then copies as much of `text` as fits, cut so that no
// UTF-8 character is split. Answers the number of bytes copied.
size_t setRecordTextOf(uint8_t* data, size_t width, std::string_view text);

// Longest prefix of `text` of at most `limit` bytes that does not end inside a
// UTF-8 character.
size_t utf8PrefixLength(std::string_view text, size_t limit);

template <size_t N>
std::string recordText(const uint8_t (&field)[N]) {
    return recordTextOf(field, N);
}

template <size_t N>
size_t setRecordText(uint8_t (&field)[N], std::string_view text) {
    return setRecordTextOf(field, N, text);
}

}  // namespace lumetor::record
