/*
 * Gathers scan settings through chained setters and turns them into an ImageScanInfo in build().
 * The setters only store values, so their order is free, except that the two area setters share
 * one width and height and the later call wins. Since build() changes nothing in the builder, one
 * builder can give several requests, with settings altered in between.
 */
#include "ScanRequestBuilder.h"

namespace lumetor::testing {

ScanRequestBuilder& ScanRequestBuilder::paperSource(int source) {
    paperSource_ = source;
    return *this;
}

ScanRequestBuilder& ScanRequestBuilder::colorMode(int mode) {
    colorMode_ = mode;
    return *this;
}

ScanRequestBuilder& ScanRequestBuilder::resolution(uint64_t dpi) {
    dpi_ = dpi;
    return *this;
}

ScanRequestBuilder& ScanRequestBuilder::areaInHundredths(uint64_t width, uint64_t height) {
    // Kept in hundredths until build(), so a resolution set afterwards still scales the area.
    areaInPixels_ = false;
    width_ = width;
    height_ = height;
    return *this;
}

ScanRequestBuilder& ScanRequestBuilder::areaInPixels(uint64_t width, uint64_t height) {
    areaInPixels_ = true;
    width_ = width;
    height_ = height;
    return *this;
}

ScanRequestBuilder& ScanRequestBuilder::saveTo(const std::string& folder, int saveFormat, const std::string& prefix) {
    folder_ = folder;
    saveFormat_ = saveFormat;
    prefix_ = prefix;
    return *this;
}

scan::ImageScanInfo ScanRequestBuilder::build() const {
    constexpr uint64_t kHundredthsPerInch = 100;
    constexpr uint64_t kColourBits = 24;
    constexpr uint64_t kGreyBits = 8;
    scan::ImageScanInfo info;
    info.paperSource = paperSource_;
    info.scanMode = scan::scan_mode::Scan;
    info.colorMode = colorMode_;
    info.bitPerPixel = colorMode_ == scan::scan_color_mode::Colour ? kColourBits : kGreyBits;
    info.xResolution = info.yResolution = dpi_;
    info.xPosition = info.yPosition = 0;
    // Multiplies before dividing, so only the final fraction of a pixel is cut off: 850 hundredths
    // at 300 dpi give 300 * 850 / 100 = 2550 pixels, and 33 at 75 dpi give 2475 / 100 = 24.
    info.widthPixels = areaInPixels_ ? width_ : dpi_ * width_ / kHundredthsPerInch;
    info.heightPixels = areaInPixels_ ? height_ : dpi_ * height_ / kHundredthsPerInch;
    info.format = scan::scan_data_format::JpegBlocks;
    info.save2Format = saveFormat_;
    info.save2Directory = folder_;
    info.save2PrefixName = prefix_;
    return info;
}

}  // namespace lumetor::testing
