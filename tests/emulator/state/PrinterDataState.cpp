/*
 * Keeps the printer's data as one flat byte array, which setters and getters address by record
 * offset, and cuts 64-byte blocks out of it on request. Writes and reads at an offset go through
 * fits() first, so a bad place is refused before a byte changes. Blocks take the other path:
 * slotOffset() turns a code into an offset through the range table, block() copies that slot and
 * stamps the magic and code over the copy, and blocks() repeats this for the whole table.
 */
#include "PrinterDataState.h"

#include "PrinterDataOffsets.h"

#include <algorithm>
#include <cstring>

namespace lumetor::emulator {

namespace {

constexpr size_t kMagicLength = 4;
constexpr size_t kCodeOffset = 4;

// Where each block code lives in the printer's data, range by range.
struct SlotRange {
    int firstCode;
    int lastCode;
    size_t firstOffset;
    size_t stride;
};

// The ranges do not overlap, so their order does not affect a lookup. Codes 15, 39 and 105 to 126
// have no slot. Each slot must end within kSize, because block() copies 64 bytes without asking
// fits(); the furthest, code 65, ends exactly at 6724.
constexpr SlotRange kSlotRanges[] = {
    {1, 1, offsets::prnSystem, 64},    {2, 2, offsets::prnInput, 64},
    {3, 3, offsets::prnCfg, 64},       {4, 14, offsets::prnNet1, 64},
    {16, 35, offsets::JobHistory, 64}, {36, 38, offsets::prnNet12, 64},
    {40, 42, offsets::prnNet15, 64},   {43, 43, offsets::prnSystem2, 64},
    {44, 45, offsets::prnNet18, 64},   {46, 65, offsets::JobHistory2, 64},
    {66, 95, offsets::prnNet20, 64},   {96, 96, offsets::prnNet50, 64},  // 66 bytes; a block carries the first 64
    {97, 104, offsets::prnNet51, 64},  {127, 127, offsets::NormalUse, 64},
};

constexpr bool isNumberWidth(size_t width) { return width == 1 || width == 2 || width == 4; }

}  // namespace

PrinterDataState::PrinterDataState() = default;

void PrinterDataState::setMagic(std::string_view fourCharacters) {
    // Clearing first leaves zeros, not old characters, behind a magic shorter than four; a longer
    // one is cut.
    magic_.fill(0);
    std::copy_n(fourCharacters.begin(), std::min(fourCharacters.size(), kMagicLength), magic_.begin());
}

std::string PrinterDataState::magic() const { return std::string(magic_.data(), magic_.size()); }

bool PrinterDataState::fits(size_t recordOffset, size_t width) const {
    // Subtracting avoids a sum that could wrap for a huge width, and the first test keeps the
    // subtraction from going below zero. Width 2 fits at 6722 but not at 6723.
    return recordOffset <= kSize && width <= kSize - recordOffset;
}

bool PrinterDataState::setNumber(size_t recordOffset, size_t width, uint32_t value) {
    if (!isNumberWidth(width) || !fits(recordOffset, width)) return false;
    // High bytes beyond the width are dropped without an error: 0x01020304 with width 2 stores 04
    // 03.
    for (size_t i = 0; i < width; ++i) bytes_[recordOffset + i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
}

std::optional<uint32_t> PrinterDataState::number(size_t recordOffset, size_t width) const {
    if (!isNumberWidth(width) || !fits(recordOffset, width)) return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes_[recordOffset + i]) << (8 * i);
    return value;
}

bool PrinterDataState::setBits(size_t recordOffset, unsigned firstBit, unsigned count, unsigned value) {
    if (count == 0 || firstBit + count > 8 || !fits(recordOffset, 1)) return false;
    // For firstBit 5 and count 1 the mask is 0x20. Masking the shifted value too keeps an
    // oversized value from spilling into neighbouring bits.
    const unsigned mask = ((1u << count) - 1u) << firstBit;
    uint8_t& byte = bytes_[recordOffset];
    byte = static_cast<uint8_t>((byte & ~mask) | ((value << firstBit) & mask));
    return true;
}

std::optional<unsigned> PrinterDataState::bits(size_t recordOffset, unsigned firstBit, unsigned count) const {
    if (count == 0 || firstBit + count > 8 || !fits(recordOffset, 1)) return std::nullopt;
    return (bytes_[recordOffset] >> firstBit) & ((1u << count) - 1u);
}

bool PrinterDataState::setBytes(size_t recordOffset, std::span<const uint8_t> data) {
    if (!fits(recordOffset, data.size())) return false;
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(recordOffset));
    return true;
}

bool PrinterDataState::setText(size_t recordOffset, size_t width, std::string_view value) {
    if (!fits(recordOffset, width)) return false;
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(recordOffset), width, 0);
    std::copy_n(value.begin(), std::min(width, value.size()),
                bytes_.begin() + static_cast<std::ptrdiff_t>(recordOffset));
    return true;
}

std::string PrinterDataState::text(size_t recordOffset, size_t width) const {
    // An empty string can mean a place outside the state as well as a field that starts with zero.
    if (!fits(recordOffset, width)) return {};
    const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(recordOffset);
    const auto end = std::find(begin, begin + static_cast<std::ptrdiff_t>(width), 0);
    return std::string(begin, end);
}

std::optional<size_t> PrinterDataState::slotOffset(int code) {
    for (const SlotRange& r : kSlotRanges) {
        // Code 20 falls in the range 16 to 35, so its offset is 4164 + 4 * 64 = 4420.
        if (code >= r.firstCode && code <= r.lastCode)
            return r.firstOffset + static_cast<size_t>(code - r.firstCode) * r.stride;
    }
    return std::nullopt;
}

std::optional<PrinterDataState::Block> PrinterDataState::block(int code) const {
    const std::optional<size_t> offset = slotOffset(code);
    if (!offset) return std::nullopt;
    Block out{};
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(*offset), kBlockSize, out.begin());
    // The stamps must follow the copy. They hide whatever the state holds in bytes 0 to 4 of the
    // slot, while the state itself stays unchanged.
    std::memcpy(out.data(), magic_.data(), kMagicLength);
    out[kCodeOffset] = static_cast<uint8_t>(code);
    return out;
}

std::map<uint8_t, PrinterDataState::Block> PrinterDataState::blocks() const {
    std::map<uint8_t, Block> out;
    for (const SlotRange& r : kSlotRanges) {
        // The codes come from the same table that slotOffset() searches, so block() has a value
        // here, and the highest code, 127, fits the uint8_t key.
        for (int code = r.firstCode; code <= r.lastCode; ++code) out.emplace(static_cast<uint8_t>(code), *block(code));
    }
    return out;
}

}  // namespace lumetor::emulator
