#pragma once
// What the scanner is actually asked for: it scans at 300 or 600 dpi only, in
// grey or colour at 8 bits a sample, with the width in whole groups of 12
// pixels and a JPEG page height in whole groups of 8 rows.

#include "ImageScanInfo.h"
#include "ScanRecords.h"

namespace lumetor::scan {

constexpr uint64_t kLowHardwareResolution = 300;
constexpr uint64_t kHighHardwareResolution = 600;
constexpr int kHardwareWidthAlignment = 12;
constexpr int kHardwareJpegHeightAlignment = 8;
// The feeder path is 216 mm wide; a feeder area is centred in it.
constexpr double kFeederPathInches = 216.0 / 25.4;
// A preview image's size: the whole flatbed (216 x 297 mm) at 75 dpi, rounded.
constexpr uint64_t kPreviewWidthPixels = 638;
constexpr uint64_t kPreviewHeightPixels = 877;

struct HardwareRequest {
    ImageScanInfo info;            // unrounded width and height
    SCAN_SETPARAMETER parameters;  // as sent
};

// The fixed request of a preview: the whole flatbed (216 x 297 mm) at 75 dpi in colour.
ImageScanInfo previewScanInfo();

// A request with a horizontal resolution of 0 is a programming error and stops the program.
HardwareRequest convertImageScanInfo(const ImageScanInfo& request);

}  // namespace lumetor::scan
