// What the emulated printer does with a command entry: a configuration, test
// or registration sheet ("TESTPAGE") counts one printed page; the factory
// reset ("INITIALIZE" "ON") puts every setting back to its factory value,
// which also takes the access code out of use.
#pragma once

#include "PrinterEmulator.h"
#include "SettingRecordParser.h"

namespace lumetor::emulator {

// Answers whether the entry was a command the printer carried out.
bool applyPrinterCommand(const SettingEntry& entry, BlockTable& blocks, const BlockTable& factory);

}  // namespace lumetor::emulator
