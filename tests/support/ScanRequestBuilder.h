#pragma once
// Scan requests for the engine's tests and benchmarks. Starts from a flatbed
// scan (not a preview) in colour at 24 bits a pixel, 100 dpi, sent as JPEG
// blocks, 1 x 1 inch, saved as JPEG with the prefix "scan" into no folder.

#include "ImageScanInfo.h"

#include <cstdint>
#include <string>

namespace lumetor::testing {

class ScanRequestBuilder {
public:
    ScanRequestBuilder& paperSource(int source);
    // Colour scans 24 bits a pixel, grey and black and white 8.
    ScanRequestBuilder& colorMode(int mode);
    ScanRequestBuilder& resolution(uint64_t dpi);
    // The area in hundredths of an inch, so that it stays the same page at every resolution.
    ScanRequestBuilder& areaInHundredths(uint64_t width, uint64_t height);
    // The area in pixels, whatever the resolution.
    ScanRequestBuilder& areaInPixels(uint64_t width, uint64_t height);
    ScanRequestBuilder& saveTo(const std::string& folder, int saveFormat, const std::string& prefix = "scan");

    scan::ImageScanInfo build() const;

private:
    int paperSource_ = scan::scan_paper_source::Flatbed;
    int colorMode_ = scan::scan_color_mode::Colour;
    uint64_t dpi_ = 100;
    bool areaInPixels_ = false;
    uint64_t width_ = 100;  // hundredths of an inch, or pixels
    uint64_t height_ = 100;
    std::string folder_;
    int saveFormat_ = 0;
    std::string prefix_ = "scan";
};

}  // namespace lumetor::testing
