#include "RulerScale.h"

#include "PreviewGeometry.h"

#include <cmath>
#include <cstdlib>

namespace lumetor::scan {

namespace {
constexpr double kCentimetresPerMark = 5;
constexpr int kPixelMarks = 10;
constexpr double kPixelSpacingDivisor = 5;
constexpr int64_t kLargestLeadingStep = 10;

void addMarks(RulerScale& scale, int64_t count, double start, double step, int64_t labelStep) {
    for (int64_t i = 0; i < count; ++i) scale.marks.push_back({start + double(i) * step, i * labelStep, i == 0});
    scale.step = step;
}
}  // namespace

RulerScale rulerScale(std::string_view unitName, double pageInches, double length, double start, uint32_t dpi) {
    RulerScale scale;
    if (!(pageInches > 0)) return scale;
    const double span = length - start;
    if (unitName == "Inches") {
        const auto count = int64_t(std::trunc(1 + pageInches));
        if (count >= 1) addMarks(scale, count, start, span / pageInches, 1);
    } else if (unitName == "Centimeters") {
        const double marks = pageInches * kCentimetresPerInch / kCentimetresPerMark;
        const auto count = int64_t(std::trunc(1 + marks));
        if (count >= 1) addMarks(scale, count, start, span / marks, int64_t(kCentimetresPerMark));
    } else if (unitName == "Points") {
        const double pixels = pageInches * dpi;
        if (!(pixels > 0)) return scale;
        double r = pixels / kPixelSpacingDivisor;
        auto leading = int64_t(std::trunc(r));
        int64_t magnitude = 1;
        while (leading > kLargestLeadingStep) {
            magnitude *= 10;
            r /= 10;
            leading = int64_t(std::trunc(r));
        }
        addMarks(scale, kPixelMarks, start, span / pixels * double(leading) * double(magnitude), leading * magnitude);
    }
    return scale;
}

std::vector<LabelDigit> labelDigits(int64_t number, double x, double y, RulerOrientation orientation) {
    std::vector<LabelDigit> digits;
    int64_t rest = std::llabs(number);
    for (int k = 1;; ++k) {
        const int digit = int(rest % 10);
        if (orientation == RulerOrientation::Vertical) {
            digits.push_back({digit, x + 1, y - 8.0 * k - 4});
        } else {
            digits.push_back({digit, x - 6.0 * k - 4, y + 1});
        }
        rest /= 10;
        if (rest == 0) break;
    }
    return digits;
}

}  // namespace lumetor::scan
