/*
 * Sizes are held twice, in inches and centimetres, and a new size passes through storeInAllUnits,
 * which first compares it with the accepted one at the precision the fields show. That comparison
 * keeps rounded field text from wearing away the exact value when it is read back. The limit
 * checks use the same rounded comparison, so a value that displays as the limit counts as within
 * it. Pixel sizes and pixel limits are not stored but worked out from inches and the resolution at
 * each call.
 */
#include "ScanSize.h"

#include "RoundToDecimals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace lumetor::scan {

namespace {

constexpr double kMinimumInches = 0.3;
constexpr double kMaximumWidthInches = 8.5;
constexpr double kMaximumHeightInches = 11.693;
constexpr double kMinimumCentimetres = 0.762;
constexpr double kMaximumWidthCentimetres = 21.59;
constexpr double kMaximumHeightCentimetres = 29.7;
constexpr int kLengthDecimals = 2;
constexpr int kPixelDecimals = 0;

std::string_view withoutLeadingSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // from_chars accepts a minus sign but no plus sign or leading blanks, so " +8.5" has to be cut
    // down to "8.5" before parsing.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

const char* messageKey(int unit) {
    switch (unit) {
    case kUnitInch: return "IDS_OUTRANGE_INCH";
    case kUnitCentimetre: return "IDS_OUTRANGE_CM";
    case kUnitPixel: return "IDS_OUTRANGE_PIXEL";
    default: return nullptr;
    }
}

// The member pointer picks the side's maximum, so width and height share this code and the same
// minimum.
std::optional<SizeLimitMessage> errorMessage(int unit, int dpi, double SizeLimits::*maximum) {
    const auto limits = sizeLimits(unit, dpi);
    const char* key = messageKey(unit);
    if (!limits || !key) return std::nullopt;
    return SizeLimitMessage{key, formatSize(limits->minimum, unit), formatSize((*limits).*maximum, unit)};
}

}  // namespace

int compareAtDecimals(double a, double b, int decimals) {
    const double left = platform::RoundToDecimals(decimals, a);
    const double right = platform::RoundToDecimals(decimals, b);
    // Rounded values are either equal or a whole step apart, so the tolerance of a tenth of a step
    // only absorbs binary error. At two decimals 8.504 against 8.5 gives 0, and 8.51 against 8.5
    // gives 1.
    if (std::fabs(left - right) < std::pow(10.0, -(decimals + 1))) return 0;
    return left > right ? 1 : -1;
}

double fieldNumber(std::string_view text) {
    text = withoutLeadingSpace(text);
    double value = 0;
    // Parsing ignores the locale and stops at the first character that does not fit, so "8,5"
    // reads as 8. The finiteness test is needed because from_chars also accepts "inf" and "nan".
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0;
}

int64_t fieldInteger(std::string_view text) {
    text = withoutLeadingSpace(text);
    int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // "300.7" gives 300; a number too large for 64 bits gives 0, like text without digits.
    return result.ec == std::errc() ? value : 0;
}

std::string formatSize(double value, int unit) {
    char text[64];
    std::snprintf(text, sizeof text, unit == kUnitPixel ? "%.0f" : "%.2f", value);
    return text;
}

void ScanSize::setInches(InchSize inches) {
    inches_ = inches;
    centimetres_ = centimetresFromInches(inches);
}

bool ScanSize::storeInAllUnits(double width, double height, int unit, int dpi) {
    switch (unit) {
    case kUnitPixel: {
        const InchSize pixels = inUnit(kUnitPixel, dpi);
        // A height of 11.693 inches at 100 dpi is 1169.3 pixels and shows as 1169. Reading that
        // 1169 back matches here and keeps 11.693; storing it would shrink the height to 11.69.
        if (compareAtDecimals(pixels.width, width, kPixelDecimals) == 0 &&
            compareAtDecimals(pixels.height, height, kPixelDecimals) == 0)
            return true;
        if (dpi <= 0) return false;
        inches_ = {width / dpi, height / dpi};
        centimetres_ = {inches_.width * kCentimetresPerInch, inches_.height * kCentimetresPerInch};
        return true;
    }
    case kUnitCentimetre:
        if (compareAtDecimals(centimetres_.width, width, kLengthDecimals) == 0 &&
            compareAtDecimals(centimetres_.height, height, kLengthDecimals) == 0)
            return true;
        // Typed centimetres are kept as they are and the inches derived from them, so the fields
        // show the typed size again.
        centimetres_ = {width, height};
        inches_ = {width / kCentimetresPerInch, height / kCentimetresPerInch};
        return true;
    case kUnitInch:
        if (compareAtDecimals(inches_.width, width, kLengthDecimals) == 0 &&
            compareAtDecimals(inches_.height, height, kLengthDecimals) == 0)
            return true;
        setInches({width, height});
        return true;
    default: return false;
    }
}

InchSize ScanSize::inUnit(int unit, int dpi) const {
    switch (unit) {
    case kUnitInch: return inches_;
    case kUnitCentimetre: return centimetres_;
    case kUnitPixel: return {inches_.width * dpi, inches_.height * dpi};
    default: return {};
    }
}

std::optional<SizeLimits> sizeLimits(int unit, int dpi) {
    switch (unit) {
    case kUnitInch: return SizeLimits{kMinimumInches, kMaximumWidthInches, kMaximumHeightInches, kLengthDecimals};
    case kUnitCentimetre:
        return SizeLimits{kMinimumCentimetres, kMaximumWidthCentimetres, kMaximumHeightCentimetres, kLengthDecimals};
    case kUnitPixel:
        // At 100 dpi the limits are 30, 850 and 1169.3 pixels. Compared at no decimals, a height
        // of 1169 passes and 1170 is over.
        return SizeLimits{kMinimumInches * dpi, kMaximumWidthInches * dpi, kMaximumHeightInches * dpi, kPixelDecimals};
    default: return std::nullopt;
    }
}

std::optional<SizeLimitMessage> widthErrorMessage(int unit, int dpi) {
    return errorMessage(unit, dpi, &SizeLimits::maximumWidth);
}

std::optional<SizeLimitMessage> heightErrorMessage(int unit, int dpi) {
    return errorMessage(unit, dpi, &SizeLimits::maximumHeight);
}

std::optional<SizeLimitMessage> overMaximumMessage(double width, double height, int unit, int dpi) {
    const auto limits = sizeLimits(unit, dpi);
    if (!limits) return std::nullopt;
    std::optional<SizeLimitMessage> message;
    if (compareAtDecimals(width, limits->maximumWidth, limits->decimals) > 0) message = widthErrorMessage(unit, dpi);
    if (compareAtDecimals(height, limits->maximumHeight, limits->decimals) > 0) message = heightErrorMessage(unit, dpi);
    return message;
}

std::optional<SizeLimitMessage> overMinimumMessage(double width, double height, int unit, int dpi) {
    const auto limits = sizeLimits(unit, dpi);
    if (!limits) return std::nullopt;
    std::optional<SizeLimitMessage> message;
    // The centimetre minimum of 0.762 compares as 0.76, which is also what its message shows: 0.76
    // passes and 0.75 is refused.
    if (compareAtDecimals(width, limits->minimum, limits->decimals) < 0) message = widthErrorMessage(unit, dpi);
    if (compareAtDecimals(height, limits->minimum, limits->decimals) < 0) message = heightErrorMessage(unit, dpi);
    return message;
}

std::string limitMessageText(const SizeLimitMessage& message, const platform::Localizer& localize) {
    // Without a localizer the key itself serves as the text.
    const std::string text = localize ? localize(message.key) : message.key;
    return platform::substitutePlaceholders(text, {message.minimumText, message.maximumText});
}

SizeCheck checkCustomPaperSize(double width, double height, int unit, int dpi) {
    // A size of 9 x 0.1 inches breaks both limits and is reported as over the maximum only.
    if (auto message = overMaximumMessage(width, height, unit, dpi))
        return {SizeVerdict::OverMaximum, std::move(message)};
    if (auto message = overMinimumMessage(width, height, unit, dpi))
        return {SizeVerdict::OverMinimum, std::move(message)};
    return {};
}

InchSize clampBoxSize(InchSize inches) {
    // Out-of-range sides are moved to the nearest limit without a message: 9 x 0.1 becomes 8.5 x
    // 0.3.
    return {std::clamp(inches.width, kMinimumInches, kMaximumWidthInches),
            std::clamp(inches.height, kMinimumInches, kMaximumHeightInches)};
}

}  // namespace lumetor::scan
