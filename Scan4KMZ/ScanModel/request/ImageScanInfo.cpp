/*
 * Derives values from a scan request without changing it: pixel sizes rounded up to a whole
 * alignment group, and tests of which paper sources use the feeder or scan both sides.
 */
#include "ImageScanInfo.h"

namespace lumetor::scan {

namespace {

// An alignment below 1 has no multiple; the value is returned as it is.
uint64_t roundUpToMultiple(uint64_t value, int alignment) {
    if (alignment < 1) return value;
    const uint64_t n = static_cast<uint64_t>(alignment);
    // Adding n - 1 before the whole-number division rounds up: 2550 with 16 gives 2565 / 16 = 160,
    // so 2560, and 2560 itself stays 2560.
    return ((value + n - 1) / n) * n;
}

}  // namespace

uint64_t ImageScanInfo::getWidthPixelsWithAligment(int alignment) const {
    return roundUpToMultiple(widthPixels, alignment);
}

uint64_t ImageScanInfo::getHeightPixelsWithAligment(int alignment) const {
    return roundUpToMultiple(heightPixels, alignment);
}

bool ImageScanInfo::isDFPaperSource() const {
    return paperSource == scan_paper_source::Feeder || paperSource == scan_paper_source::FeederDuplex ||
           paperSource == scan_paper_source::DuplexFeederDADF;
}

bool ImageScanInfo::isDuplexPaperSource() const {
    return paperSource == scan_paper_source::FeederDuplex || paperSource == scan_paper_source::DuplexFeederDADF;
}

}  // namespace lumetor::scan
