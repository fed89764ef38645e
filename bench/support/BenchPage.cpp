#include "BenchPage.h"

#include "ScannerPeerPage.h"

#include <algorithm>
#include <map>
#include <memory>

namespace lumetor::bench {

namespace {

constexpr uint32_t kWidthMultiple = 12;
constexpr uint32_t kHeightMultiple = 8;
constexpr int kColour = 3;

uint32_t roundUp(uint32_t value, uint32_t multiple) { return (value + multiple - 1) / multiple * multiple; }

}  // namespace

const ScannerPage& scannerPage(uint32_t dpi) {
    static std::map<uint32_t, std::unique_ptr<ScannerPage>> pages;
    auto& slot = pages[dpi];
    if (!slot) {
        slot = std::make_unique<ScannerPage>();
        slot->dpi = dpi;
        slot->width = roundUp(static_cast<uint32_t>(kPageWidthHundredths * dpi / 100), kWidthMultiple);
        slot->rows = static_cast<uint32_t>(kPageHeightHundredths * dpi / 100);
        slot->height = roundUp(slot->rows, kHeightMultiple);
        slot->jpeg = emulator::encodeSyntheticPage(slot->width, slot->height, kColour);
        for (std::size_t at = 0; at < slot->jpeg.size(); at += kScannerBlockBytes) {
            const auto end =
                slot->jpeg.begin() + static_cast<std::ptrdiff_t>(std::min(slot->jpeg.size(), at + kScannerBlockBytes));
            slot->blocks.emplace_back(slot->jpeg.begin() + static_cast<std::ptrdiff_t>(at), end);
        }
    }
    return *slot;
}

}  // namespace lumetor::bench
