#pragma once
// The page both benchmarks measure on (the engine benchmark has the emulated
// scanner send it): a letter-size colour page at the hardware resolution, with
// gradients, bands and a sensor's grain (a page without grain decodes faster
// than any real scan), cut into blocks as the scanner sends them.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumetor::bench {

constexpr uint64_t kPageWidthHundredths = 850;  // letter, in hundredths of an inch
constexpr uint64_t kPageHeightHundredths = 1100;
constexpr std::size_t kScannerBlockBytes = 64 * 1024;

struct ScannerPage {
    uint32_t dpi = 0;
    uint32_t width = 0;  // as sent: the width rounded up to 12, the height to 8
    uint32_t height = 0;
    uint32_t rows = 0;  // the rows the scan asked for; the rest are the rounding
    std::vector<uint8_t> jpeg;
    std::vector<std::vector<uint8_t>> blocks;
};

// The page at a hardware resolution (300 or 600 dpi), made once per process.
const ScannerPage& scannerPage(uint32_t dpi);

}  // namespace lumetor::bench
