/*
 * Turns the window's choices and the preview box into a scan request in pixels. The box gives the
 * position; the size comes from the accepted inches for a table paper size and from the field
 * texts otherwise. On the flatbed the size is then cut to the bed, and a feeder job with duplex
 * gets its final source last.
 */
#include "WindowScanRequest.h"

#include "ScanSize.h"

#include <cmath>

namespace lumetor::scan {

namespace {

constexpr int kColourBitsPerPixel = 24;
constexpr int kGreyBitsPerPixel = 8;
constexpr int kJpegBlocks = 1;
constexpr int kScanMode = 1;
// A box may pass the bed's edge by this many pixels before it is cut.
constexpr uint64_t kBedEdgeSlack = 1;

bool isTablePaperSize(int64_t tag) { return tag >= 0 && tag < kPaperSizeUserDefined; }

// Cuts `size` so that `position` + `size` ends at the bed's edge when it passes it by more than the slack.
uint64_t heldToBed(uint64_t position, uint64_t size, double bedInches, int dpi) {
    const double bed = dpi * bedInches;
    // With a bed of 8.5 inches at 100 dpi (850 pixels) and position 100, a size of 751 ends at 851
    // and stays; 752 passes the slack and becomes 750.
    if (position + size <= roundedPixels(bed) + kBedEdgeSlack) return size;
    // Worked out in floating point, so a position beyond the edge gives a negative rest and then
    // 0, where unsigned arithmetic would wrap.
    const double left = bed - static_cast<double>(position);
    return left > 0 ? static_cast<uint64_t>(left) : 0;
}

}  // namespace

uint64_t roundedPixels(double value) {
    // The negated test also sends NaN to 0.
    if (!(value > 0)) return 0;
    return static_cast<uint64_t>(std::llround(value));
}

std::optional<ImageScanInfo> buildScanRequest(const ScanWindowChoices& choices, const BoxProportions& box,
                                              InchSize page) {
    ImageScanInfo info;
    info.paperSource = choices.paperSource;
    info.scanMode = kScanMode;
    info.colorMode = choices.colorMode;
    info.xResolution = info.yResolution = static_cast<uint64_t>(choices.dpi);
    info.bitPerPixel = choices.colorMode == kColorModeColour ? kColourBitsPerPixel : kGreyBitsPerPixel;
    info.rgbSeq = 0;
    info.format = kJpegBlocks;
    info.save2Format = choices.saveFormat;
    info.save2Directory = choices.saveDirectory;
    info.save2PrefixName = choices.savePrefix;
    info.twoSidedScanOpt = 0;

    const double dpi = choices.dpi;
    // A box starting halfway across an 8.5 inch page at 200 dpi gives 8.5 x 0.5 x 200 = 850.
    info.xPosition = roundedPixels(page.width * box.fromX * dpi);
    info.yPosition = roundedPixels(page.height * box.fromY * dpi);

    if (isTablePaperSize(choices.paperSize)) {
        // The size itself, not its two-decimal text.
        info.widthPixels = roundedPixels(choices.acceptedInches.width * dpi);
        info.heightPixels = roundedPixels(choices.acceptedInches.height * dpi);
    } else {
        switch (choices.unit) {
        case kUnitInch:
            info.widthPixels = roundedPixels(fieldNumber(choices.widthText) * dpi);
            info.heightPixels = roundedPixels(fieldNumber(choices.heightText) * dpi);
            break;
        case kUnitCentimetre:
            // 21 cm at 300 dpi give 21 / 2.54 x 300 = 2480.3, so 2480 pixels.
            info.widthPixels = roundedPixels(fieldNumber(choices.widthText) / kCentimetresPerInch * dpi);
            info.heightPixels = roundedPixels(fieldNumber(choices.heightText) / kCentimetresPerInch * dpi);
            break;
        case kUnitPixel: {
            const int64_t width = fieldInteger(choices.widthText);
            const int64_t height = fieldInteger(choices.heightText);
            info.widthPixels = width > 0 ? static_cast<uint64_t>(width) : 0;
            info.heightPixels = height > 0 ? static_cast<uint64_t>(height) : 0;
            break;
        }
        default: return std::nullopt;
        }
    }

    if (info.paperSource == scan_paper_source::Flatbed) {
        info.widthPixels = heldToBed(info.xPosition, info.widthPixels, kFlatbedPage.width, choices.dpi);
        info.heightPixels = heldToBed(info.yPosition, info.heightPixels, kFlatbedPage.height, choices.dpi);
    }
    // Comes after the bed check and replaces the plain feeder source, so from here on the request
    // no longer holds the pop-up's tag.
    if (info.paperSource == scan_paper_source::Feeder && choices.duplexChecked) {
        info.paperSource = choices.supportDADF ? scan_paper_source::DuplexFeederDADF : scan_paper_source::FeederDuplex;
        info.twoSidedScanOpt = choices.duplexOption;
    }
    return info;
}

}  // namespace lumetor::scan
