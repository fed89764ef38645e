#pragma once
// The scan window's fixed lists: the items of its pop-ups (tag and title key),
// the paper sizes offered per paper source, the scanner-type bits and the ruler
// names of the units. The window fills its controls from these and works with
// the tags only.

#include "PreviewGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumetor::scan {

struct ScanPopUpItem {
    int64_t tag;
    const char* titleKey;
};

// Units of the size fields.
constexpr int kUnitInch = 0;
constexpr int kUnitCentimetre = 1;
constexpr int kUnitPixel = 2;

// Paper sizes with a meaning of their own.
constexpr int64_t kPaperSizeStatement = 4;
constexpr int64_t kPaperSizeA5 = 6;
constexpr int64_t kPaperSizeUserDefined = 12;

constexpr int kColorModeColour = 2;
// Added wherever centimetres are derived from inches.
constexpr double kInchToCentimetreNudge = 0.0001;

struct InchSize {
    double width = 0;
    double height = 0;
    bool operator==(const InchSize&) const = default;
};

// The scanner bed the previewer shows per paper source, in inches.
constexpr InchSize kFlatbedPage{kFlatbedPageInches.width, kFlatbedPageInches.height};
constexpr InchSize kFeederPage{8.5, 14};

std::vector<ScanPopUpItem> paperSourceItems(bool supportADF);
const std::vector<ScanPopUpItem>& colorModeItems();
const std::vector<ScanPopUpItem>& resolutionItems();
const std::vector<ScanPopUpItem>& unitItems();
const std::vector<ScanPopUpItem>& duplexItems();
const std::vector<ScanPopUpItem>& fileTypeItems();
// The flatbed list (12 sizes) for paper source 1 and any value but 2 to 4, the feeder list (8) for 2 to 4.
const std::vector<ScanPopUpItem>& paperSizeItems(int paperSource);
bool usesFeederPaperList(int paperSource);

// The table size of tags 0 to 11; 0 x 0 for the user-defined size and any other tag.
InchSize paperSizeInInches(int64_t tag);
// Statement and A5 lie across the feeder: the engine is told so.
bool isLandscapePaperSize(int64_t tag);
// The size in centimetres of a size in inches (with the nudge).
InchSize centimetresFromInches(InchSize inches);

// What the scanner-type byte says the scanner has.
struct ScannerSupport {
    bool flatbed = false;
    bool adf = false;
    bool ardf = false;
    bool dadf = false;
    bool flag = false;  // bit 7, only logged
};
ScannerSupport scannerSupportFromType(int scannerType);

// The previewer's ruler names for units 0 to 2 ("Inches", "Centimeters", "Points"); empty for another unit.
std::string rulerUnitName(int unit);

}  // namespace lumetor::scan
