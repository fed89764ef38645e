#pragma once
// The scan size of the scan window, held in inches and centimetres (pixels are
// always inches x resolution), the size fields' texts read and written, the
// comparisons at a number of decimals, and the limits of a typed size with
// their messages.

#include "Localizer.h"
#include "ScanWindowTables.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumetor::scan {

// -1, 0 or 1: a against b once both are rounded to `decimals` places.
int compareAtDecimals(double a, double b, int decimals);

// The leading decimal number of a field's text (0 when there is none).
double fieldNumber(std::string_view text);
// The leading integer of a field's text (0 when there is none).
int64_t fieldInteger(std::string_view text);
// A size as the fields show it: "%.0f" for pixels, "%.2f" otherwise.
std::string formatSize(double value, int unit);

class ScanSize {
public:
    InchSize inches() const { return inches_; }
    InchSize centimetres() const { return centimetres_; }
    // Inches as given; centimetres derived from them.
    void setInches(InchSize inches);
    // Stores a size given in `unit` at `dpi`; nothing changes when it equals the
    // accepted size at that unit's decimals. False, and nothing stored, for a
    // unit other than 0 to 2.
    bool storeInAllUnits(double width, double height, int unit, int dpi);
    // The accepted size in the unit (pixels: inches x dpi); 0 x 0 for another unit.
    InchSize inUnit(int unit, int dpi) const;
    double lastWidth(int unit, int dpi) const { return inUnit(unit, dpi).width; }
    double lastHeight(int unit, int dpi) const { return inUnit(unit, dpi).height; }

private:
    InchSize inches_;
    InchSize centimetres_;
};

struct SizeLimits {
    double minimum;
    double maximumWidth;
    double maximumHeight;
    int decimals;
};
// The limits of a typed size in the unit; none for a unit other than 0 to 2.
std::optional<SizeLimits> sizeLimits(int unit, int dpi);

// An out-of-range message: its key and its two texts (minimum, maximum).
struct SizeLimitMessage {
    std::string key;
    std::string minimumText;
    std::string maximumText;
    bool operator==(const SizeLimitMessage&) const = default;
};
std::optional<SizeLimitMessage> widthErrorMessage(int unit, int dpi);
std::optional<SizeLimitMessage> heightErrorMessage(int unit, int dpi);
// The width's message when the width is over, then the height's in its place when the height is over.
std::optional<SizeLimitMessage> overMaximumMessage(double width, double height, int unit, int dpi);
std::optional<SizeLimitMessage> overMinimumMessage(double width, double height, int unit, int dpi);
// The localized text with its two texts put in literally.
std::string limitMessageText(const SizeLimitMessage& message, const platform::Localizer& localize);

enum class SizeVerdict { Good, OverMaximum, OverMinimum };
struct SizeCheck {
    SizeVerdict verdict = SizeVerdict::Good;
    std::optional<SizeLimitMessage> message;
};
// Over the maximum first, then under the minimum.
SizeCheck checkCustomPaperSize(double width, double height, int unit, int dpi);

// The preview box's size as the window takes it: each side held to the bed's limits in inches.
InchSize clampBoxSize(InchSize inches);

}  // namespace lumetor::scan
