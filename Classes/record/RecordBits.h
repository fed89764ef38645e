// Bit fields of the printer-data record: numbered from the least significant bit
// of their byte and read by mask and shift, so the layout never depends on how a
// compiler packs C++ bit-fields.
#pragma once

#include <cstdint>

namespace lumetor::record {

namespace bits {

constexpr uint8_t mask(unsigned firstBit, unsigned count) noexcept {
    return static_cast<uint8_t>(((1u << count) - 1u) << firstBit);
}

constexpr uint8_t get(uint8_t byte, unsigned firstBit, unsigned count) noexcept {
    return static_cast<uint8_t>((byte & mask(firstBit, count)) >> firstBit);
}

// Values wider than the field keep only their low bits; the other bits of the
// byte are left as they are.
constexpr void set(uint8_t& byte, unsigned firstBit, unsigned count, unsigned value) noexcept {
    const uint8_t m = mask(firstBit, count);
    byte = static_cast<uint8_t>((byte & ~m) | ((value << firstBit) & m));
}

}  // namespace bits

}  // namespace lumetor::record
