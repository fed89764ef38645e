// What the emulated printer does with a setting entry: it writes the value
// into the block that reports it, so that a later read shows the change. Only
// the entries in its table are understood; the others are kept but not applied.
#pragma once

#include <string>

#include "PrinterEmulator.h"
#include "SettingRecordParser.h"

namespace lumetor::emulator {

// Applies one entry to the blocks (creating a block with `magic` when the
// printer has none for its code yet). Answers whether the entry was applied.
bool applySettingEntry(const SettingEntry& entry, BlockTable& blocks, const std::string& magic);

// Puts every setting the table above knows back to its value in `factory`
// (zeros where `factory` has no block), in the blocks the printer serves.
void restoreFactorySettings(BlockTable& blocks, const BlockTable& factory);

}  // namespace lumetor::emulator
