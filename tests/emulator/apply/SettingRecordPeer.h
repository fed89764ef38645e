// The emulated printer's setting-record face: every TCP connection on 49999 is
// read as a setting record, kept raw with its parsed entries, and each entry
// the printer understands is applied to the blocks it serves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PrinterEmulator.h"
#include "SettingRecordParser.h"

namespace lumetor::emulator {

struct ReceivedSettingRecord {
    std::uint64_t connectionId = 0;
    std::string raw;                    // every byte the connection carried
    std::vector<SettingEntry> entries;  // parsed so far
    std::vector<std::string> applied;   // names of the entries applied
    bool broken = false;                // a byte did not fit the entry form
};

// The records `emulator` has taken since it started, in the order the
// connections opened.
std::vector<ReceivedSettingRecord> receivedSettingRecords(const PrinterEmulator& emulator);

}  // namespace lumetor::emulator
