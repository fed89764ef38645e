// The emulated printer's own printer-data state: 6,724 bytes laid out as the
// printer lays them out, written by record offset and width. It deliberately does
// not use the client's record structs, so that a test filing the blocks served
// from here into the client's record compares two independent readings of the
// same bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumetor::emulator {

class PrinterDataState {
public:
    static constexpr size_t kSize = 6724;
    static constexpr size_t kBlockSize = 64;
    using Block = std::array<uint8_t, kBlockSize>;

    PrinterDataState();

    // The four-character magic put into every served block ("PCLF", "GDIZ",
    // "GDIF"; "PCLR" for a printer that only sends general blocks).
    void setMagic(std::string_view fourCharacters);
    std::string magic() const;

    // Little-endian unsigned number of 1, 2 or 4 bytes at a record offset.
    // Answers false (and changes nothing) when the place is outside the state or
    // the width is not 1, 2 or 4.
    bool setNumber(size_t recordOffset, size_t width, uint32_t value);
    std::optional<uint32_t> number(size_t recordOffset, size_t width) const;

    // `count` bits from `firstBit` (bit 0 = least significant) of one byte.
    bool setBits(size_t recordOffset, unsigned firstBit, unsigned count, unsigned value);
    std::optional<unsigned> bits(size_t recordOffset, unsigned firstBit, unsigned count) const;

    bool setBytes(size_t recordOffset, std::span<const uint8_t> bytes);
    // Zeroes `width` bytes and copies at most `width` bytes of the text (no
    // terminator when it fills the field).
    bool setText(size_t recordOffset, size_t width, std::string_view text);
    std::string text(size_t recordOffset, size_t width) const;

    std::span<const uint8_t> bytes() const { return bytes_; }

    // Record offset of the slot that a block code serves, or none for a code the
    // printer has no block for.
    static std::optional<size_t> slotOffset(int code);

    // The 64-byte block for a code: the slot's bytes, with the magic in bytes 0-3
    // and the code in byte 4. None for a code without a slot.
    std::optional<Block> block(int code) const;

    // Every block the state serves, by code: the shape of the emulator's block
    // table, so a test can load it with
    //   emulator.editBlocks([&](auto& table) { for (auto& [code, b] : state.blocks()) table[code] = b; });
    std::map<uint8_t, Block> blocks() const;

private:
    bool fits(size_t recordOffset, size_t width) const;

    std::array<uint8_t, kSize> bytes_{};
    std::array<char, 4> magic_{'P', 'C', 'L', 'F'};
};

}  // namespace lumetor::emulator
