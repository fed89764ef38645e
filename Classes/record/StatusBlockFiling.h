// Filing status blocks into the printer-data record: which block goes into which
// member, and whether it counts as an answer.
#pragma once

#include "PrintSettingInfo.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace lumetor::record {

// Device type as the record's magics tell it.
inline constexpr int kDeviceTypeUnknown = 0;  // no typed block seen yet
inline constexpr int kDeviceTypePCL = 1;      // "PCLF"
inline constexpr int kDeviceTypeGDI = 2;      // "GDIZ" or "GDIF"

enum class BlockMagic {
    PCLF,
    GDIZ,
    GDIF,
    PCLR,      // general status block, filed as NormalUse whatever its code
    NotReady,  // four bytes 0xFF: the firmware has not prepared the block yet
    Unknown,
};

BlockMagic blockMagic(const uint8_t* block);

// The block code byte, read as a signed byte.
int8_t blockCode(const uint8_t* block);

// Where a block with this code is filed, and whether filing it is a valid answer
// (job-log blocks are filed but are not).
struct BlockSlot {
    uint16_t recordOffset;
    bool countsAsAnswer;
};
std::optional<BlockSlot> blockSlotForCode(int8_t code);

// Called with the new device type when a typed block changes it, before the block
// is filed, so the caller can reload its tables and tell its listeners.
using DeviceTypeChangedHook = std::function<void(int newDeviceType)>;

// Files one 64-byte block into `rec`. Answers true when the block was filed and
// counts as a valid answer. `block` may be null (answers false). A typed block
// switches `deviceType` even when its code has no member.
bool fileStatusBlock(PrintSettingInfo& rec, int& deviceType, const uint8_t* block,
                     const DeviceTypeChangedHook& onDeviceTypeChanged = {});

}  // namespace lumetor::record
