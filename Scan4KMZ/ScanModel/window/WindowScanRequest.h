#pragma once
// The scan request the scan window builds from its controls: the area from the
// preview box's proportions and the size fields, held to the flatbed's bed,
// the duplex source and option, and the save target.

#include "ImageScanInfo.h"
#include "ScanWindowTables.h"

#include <optional>
#include <string>

namespace lumetor::scan {

// What the window's controls hold when the scan starts.
struct ScanWindowChoices {
    int paperSource = 1;  // the paper-source pop-up's tag
    int colorMode = kColorModeColour;
    int dpi = 100;
    int unit = kUnitInch;
    int64_t paperSize = kPaperSizeUserDefined;
    // The accepted size; a table paper size takes its pixels from it.
    InchSize acceptedInches;
    std::string widthText;  // the size fields as typed
    std::string heightText;
    bool duplexChecked = false;  // the check box is on, enabled and shown
    int duplexOption = 1;        // the duplex pop-up's tag
    bool supportDADF = false;
    int saveFormat = 0;
    std::string saveDirectory;
    std::string savePrefix;
};

// The preview box's edges as fractions (0 to 1) of the page.
struct BoxProportions {
    double fromX = 0;
    double fromY = 0;
    double toX = 1;
    double toY = 1;
};

// None for a unit other than 0 to 2 (the unit pop-up offers no other).
std::optional<ImageScanInfo> buildScanRequest(const ScanWindowChoices& choices, const BoxProportions& box,
                                              InchSize page);

// Half away from zero, as an unsigned count (negative values give 0).
uint64_t roundedPixels(double value);

}  // namespace lumetor::scan
