/*
 * Carries out command entries on the caller's block table; an unknown command, sheet or value
 * returns false and leaves the table as it was.
 */
#include "PrinterCommandApplier.h"

#include <string_view>

#include "SettingApplier.h"

namespace lumetor::emulator {

namespace {

constexpr std::uint8_t kSystemBlock = 1;
constexpr std::size_t kTotalPageCounterOffset = 44;
constexpr std::size_t kCounterWidth = 4;

constexpr std::string_view kPrintedSheets[] = {"SELFTEST",   "TESTPAGE",   "PCLTYPELIST",     "PSTYPELIST",
                                               "CRREGTRAY1", "CRREGTRAY2", "CRREGBYPASSTRAY", "CRREGDUPLEX"};

void countPrintedPage(BlockTable& blocks) {
    const auto system = blocks.find(kSystemBlock);
    // Without a system block nothing is counted, yet the caller still reports the sheet as carried
    // out.
    if (system == blocks.end()) {
        return;
    }
    std::uint8_t* counter = system->second.data() + kTotalPageCounterOffset;
    std::uint32_t pages = 0;
    // The counter is stored low byte first, whatever the host's byte order: FF 00 00 00 is 255 and
    // becomes 00 01 00 00. The highest value wraps to 0.
    for (std::size_t i = 0; i < kCounterWidth; ++i) pages |= std::uint32_t{counter[i]} << (8 * i);
    ++pages;
    for (std::size_t i = 0; i < kCounterWidth; ++i) counter[i] = static_cast<std::uint8_t>(pages >> (8 * i));
}

}  // namespace

bool applyPrinterCommand(const SettingEntry& entry, BlockTable& blocks, const BlockTable& factory) {
    if (entry.name == "TESTPAGE") {
        for (std::string_view sheet : kPrintedSheets) {
            if (entry.value == sheet) {
                countPrintedPage(blocks);
                return true;
            }
        }
        return false;
    }
    if (entry.name == "INITIALIZE" && entry.value == "ON") {
        restoreFactorySettings(blocks, factory);
        return true;
    }
    return false;
}

}  // namespace lumetor::emulator
