// Hand-made 64-byte status blocks for the record tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace lumetor::record {

using Block = std::array<uint8_t, 64>;

struct BlockBytes {
    unsigned offset;
    std::initializer_list<uint8_t> bytes;
};

// The array parameter only accepts a literal of four characters plus its NUL, and just the four
// are copied. Bytes not listed stay zero.
inline Block makeBlock(const char (&magic)[5], uint8_t code, std::initializer_list<BlockBytes> data = {}) {
    Block b{};
    std::memcpy(b.data(), magic, 4);
    b[4] = code;
    for (const BlockBytes& d : data) {
        unsigned at = d.offset;
        // at() throws when data runs past byte 63, so a wrong offset in a test cannot write
        // outside the block.
        for (uint8_t byte : d.bytes) b.at(at++) = byte;
    }
    return b;
}

}  // namespace lumetor::record
