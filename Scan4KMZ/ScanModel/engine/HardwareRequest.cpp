/*
 * Turns a request in the user's pixels into one the scanner can carry out. One factor, taken from
 * the horizontal resolution, scales sizes and positions, so the area on the paper stays the same.
 * The result carries the scaled request with its exact size next to the parameter record with the
 * aligned size.
 */
#include "HardwareRequest.h"

#include "ScannerShared.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lumetor::scan {

namespace {

constexpr uint64_t kPreviewResolution = 75;
constexpr uint64_t kPreviewBitsPerPixel = 24;
constexpr int kColorModeBlackAndWhite = 0;
constexpr int kColorModeGrey = 1;
constexpr int kColorModeColour = 2;
constexpr uint64_t kOneBitPerPixel = 1;
constexpr uint64_t kGreyBitsPerPixel = 8;
constexpr int kScanModeScan = 1;
constexpr int kDataFormatJpeg = 1;

uint64_t scaled(uint64_t value, double factor) {
    return static_cast<uint64_t>(std::llround(static_cast<double>(value) * factor));
}

}  // namespace

ImageScanInfo previewScanInfo() {
    ImageScanInfo info;
    info.paperSource = scan_paper_source::Flatbed;
    // Mode 0 marks a preview; the engine keeps a preview data file for such a job.
    info.scanMode = 0;
    info.colorMode = kColorModeColour;
    info.bitPerPixel = kPreviewBitsPerPixel;
    info.xResolution = info.yResolution = kPreviewResolution;
    info.widthPixels = kPreviewWidthPixels;
    info.heightPixels = kPreviewHeightPixels;
    info.rgbSeq = 0;
    info.format = kDataFormatJpeg;
    return info;
}

HardwareRequest convertImageScanInfo(const ImageScanInfo& request) {
    // hw refers into the result, so the changes below leave the caller's request as it was.
    HardwareRequest out{request, {}};
    ImageScanInfo& hw = out.info;
    if (request.xResolution == 0) {
        std::fprintf(stderr, "Invalided Image Resolution Info!\n");
        std::abort();
    }
    // 150 dpi is scanned at 300 with factor 2, 400 at 600 with factor 1.5, and 1200 also at 600
    // with factor 0.5.
    const uint64_t resolution =
        request.xResolution <= kLowHardwareResolution ? kLowHardwareResolution : kHighHardwareResolution;
    hw.xResolution = hw.yResolution = resolution;
    // Black and white is scanned as 8-bit grey, whether the request names it by its depth or by
    // its colour mode.
    if (hw.bitPerPixel == kOneBitPerPixel) hw.bitPerPixel = kGreyBitsPerPixel;
    if (hw.colorMode == kColorModeBlackAndWhite) {
        hw.colorMode = kColorModeGrey;
        hw.bitPerPixel = kGreyBitsPerPixel;
    }
    const double factor = static_cast<double>(resolution) / static_cast<double>(request.xResolution);
    hw.widthPixels = scaled(request.widthPixels, factor);
    hw.heightPixels = scaled(request.heightPixels, factor);
    hw.xPosition = scaled(request.xPosition, factor);
    hw.yPosition = scaled(request.yPosition, factor);
    // For a feeder the requested left edge is replaced. At 300 dpi the path is about 2551 pixels
    // wide, so an area of 2480 starts at 35, the fraction cut off.
    if (request.paperSource != scan_paper_source::Flatbed) {
        // An area wider than the path would give a negative edge: it starts at 0.
        const double edge =
            (static_cast<double>(resolution) * kFeederPathInches - static_cast<double>(hw.widthPixels)) * 0.5;
        hw.xPosition = edge > 0 ? static_cast<uint64_t>(edge) : 0;
    }

    SCAN_SETPARAMETER& p = out.parameters;
    p.PaperSource = static_cast<uint8_t>(request.paperSource);
    // The record says scan for a preview too; only the mode in out.info still tells the two apart.
    p.ScanMode = kScanModeScan;
    p.ColorMode = static_cast<uint8_t>(hw.colorMode);
    p.Reserved1 = 0;
    p.XResolution = p.YResolution = static_cast<uint32_t>(resolution);
    p.WidthPixels = static_cast<uint32_t>(hw.getWidthPixelsWithAligment(kHardwareWidthAlignment));
    // Only JPEG needs whole groups of rows; other formats keep the exact scaled height.
    p.HeightPixels = static_cast<uint32_t>(
        hw.format == kDataFormatJpeg ? hw.getHeightPixelsWithAligment(kHardwareJpegHeightAlignment) : hw.heightPixels);
    p.XPosition = static_cast<uint32_t>(hw.xPosition);
    p.YPosition = static_cast<uint32_t>(hw.yPosition);
    p.BitsPerPixel = static_cast<uint8_t>(hw.bitPerPixel);
    p.RGBSequence = static_cast<uint8_t>(hw.rgbSeq);
    p.DataFormat = static_cast<uint8_t>(hw.format);
    p.Reserved2 = 0;

    writeDebugLog("User:imageInfo.widthPixels=%lu", static_cast<unsigned long>(request.widthPixels));
    writeDebugLog("User:imageInfo.heightPixels=%lu", static_cast<unsigned long>(request.heightPixels));
    writeDebugLog("HW:scanParameters.WidthPixels=%d", static_cast<int>(p.WidthPixels));
    writeDebugLog("HW:scanParameters.HeightPixels=%d", static_cast<int>(p.HeightPixels));
    return out;
}

}  // namespace lumetor::scan
