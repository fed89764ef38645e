/*
 * Sorts 64-byte status blocks into the record by their first four bytes and their code.
 * fileStatusBlock takes out the general block first, then settles the device type from the magic,
 * and only then looks the code up in a table built from the frame's rows. The block is copied
 * whole, magic and code included, so a filed member starts with the same header bytes as the
 * block.
 */
#include "StatusBlockFiling.h"

#include <array>
#include <cstring>

namespace lumetor::record {

namespace {

constexpr size_t kMagicLength = 4;

bool isMagic(const uint8_t* block, const char (&magic)[kMagicLength + 1]) {
    return std::memcmp(block, magic, kMagicLength) == 0;
}

// code -> slot, built from the record's frame; codes without a member stay empty.
struct SlotTable {
    // One slot for each code from 0 to 127, the non-negative range of the signed code byte.
    std::array<std::optional<BlockSlot>, 128> byCode{};
};

constexpr SlotTable buildSlotTable() {
    SlotTable table;
#define RECORD_MEMBER(Type, name, recordOffset, length, blockCode) \
    if ((blockCode) != kRecordNoBlock) table.byCode[blockCode] = BlockSlot{recordOffset, true};
// Entry n gets code firstBlockCode + n and lies n blocks further on, so entry 2 starts 128 bytes
// after entry 0.
#define RECORD_ENTRIES(Type, name, recordOffset, entryCount, firstBlockCode) \
    for (unsigned entry = 0; entry < (entryCount); ++entry)                  \
        table.byCode[(firstBlockCode) + entry] =                             \
            BlockSlot{static_cast<uint16_t>((recordOffset) + entry * kStatusBlockSize), false};
#include "RecordFrame.def"
#include "RecordTableEnd.h"
    return table;
}

// Evaluated at compile time, so a row whose code falls outside the table stops the build instead
// of writing past the array.
constexpr SlotTable kSlots = buildSlotTable();

int deviceTypeOf(BlockMagic magic) {
    switch (magic) {
    case BlockMagic::PCLF: return kDeviceTypePCL;
    case BlockMagic::GDIZ:
    case BlockMagic::GDIF: return kDeviceTypeGDI;
    default: return kDeviceTypeUnknown;
    }
}

}  // namespace

BlockMagic blockMagic(const uint8_t* block) {
    static constexpr uint8_t kNotReady[kMagicLength] = {0xFF, 0xFF, 0xFF, 0xFF};
    if (isMagic(block, "PCLF")) return BlockMagic::PCLF;
    if (isMagic(block, "GDIZ")) return BlockMagic::GDIZ;
    if (isMagic(block, "GDIF")) return BlockMagic::GDIF;
    if (isMagic(block, "PCLR")) return BlockMagic::PCLR;
    if (std::memcmp(block, kNotReady, kMagicLength) == 0) return BlockMagic::NotReady;
    return BlockMagic::Unknown;
}

int8_t blockCode(const uint8_t* block) {
    int8_t code;
    std::memcpy(&code, block + offsetof(ReverseDataBlock, cmdIndex), sizeof code);
    return code;
}

std::optional<BlockSlot> blockSlotForCode(int8_t code) {
    // Bytes 0x80 to 0xFF read as negative and would index far outside the table once cast to
    // size_t.
    if (code < 0) return std::nullopt;
    return kSlots.byCode[static_cast<size_t>(code)];
}

bool fileStatusBlock(PrintSettingInfo& rec, int& deviceType, const uint8_t* block,
                     const DeviceTypeChangedHook& onDeviceTypeChanged) {
    if (block == nullptr) return false;

    const BlockMagic magic = blockMagic(block);
    if (magic == BlockMagic::PCLR) {
        std::memcpy(&rec.NormalUse, block, kStatusBlockSize);
        return true;
    }

    const int type = deviceTypeOf(magic);
    // Blocks that are not ready or unknown end here, with record and device type untouched.
    if (type == kDeviceTypeUnknown) return false;
    if (type != deviceType) {
        // Stored before the hook runs, so a hook that looks at the caller's variable finds the new
        // type.
        deviceType = type;
        if (onDeviceTypeChanged) onDeviceTypeChanged(type);
    }

    const std::optional<BlockSlot> slot = blockSlotForCode(blockCode(block));
    if (!slot) return false;
    // Only the block's 64 bytes: prnNet50 is longer and keeps its last two bytes.
    std::memcpy(recordBytes(rec) + slot->recordOffset, block, kStatusBlockSize);
    return slot->countsAsAnswer;
}

}  // namespace lumetor::record
