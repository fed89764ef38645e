/*
 * Turns a page side into evenly spaced ruler marks, then decides which of their numbers fit.
 * rulerScale picks count, spacing and label step for the unit and addMarks fills the scale;
 * layoutLabels walks that scale in ascending order, measuring text through the caller's function.
 * An empty scale yields no labels.
 */
#include "RulerScale.h"

#include "PreviewGeometry.h"

#include <cmath>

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
    // Negated so that NaN is turned away as well as zero and negatives.
    if (!(pageInches > 0)) return scale;
    const double span = length - start;
    if (unitName == "Inches") {
        const auto count = int64_t(std::trunc(1 + pageInches));
        if (count >= 1) addMarks(scale, count, start, span / pageInches, 1);
    } else if (unitName == "Centimeters") {
        // A mark every 5 cm: 8.5 inches is 4.318 intervals, so five marks labelled 0 to 20.
        const double marks = pageInches * kCentimetresPerInch / kCentimetresPerMark;
        const auto count = int64_t(std::trunc(1 + marks));
        if (count >= 1) addMarks(scale, count, start, span / marks, int64_t(kCentimetresPerMark));
    } else if (unitName == "Points") {
        const double pixels = pageInches * dpi;
        if (!(pixels > 0)) return scale;
        double r = pixels / kPixelSpacingDivisor;
        auto leading = int64_t(std::trunc(r));
        int64_t magnitude = 1;
        // Reduces a fifth of the pixel count to a leading number of at most 10 times a power of
        // ten. For 2550 pixels, 510 becomes 51, then 5 with magnitude 100, so marks stand 500
        // pixels apart. Ten are made regardless, and those beyond the ruler's end are skipped by
        // layoutLabels.
        while (leading > kLargestLeadingStep) {
            magnitude *= 10;
            r /= 10;
            leading = int64_t(std::trunc(r));
        }
        addMarks(scale, kPixelMarks, start, span / pixels * double(leading) * double(magnitude), leading * magnitude);
    }
    return scale;
}

std::vector<RulerLabel> layoutLabels(const RulerScale& scale, double rulerLength,
                                     const std::function<double(int64_t number)>& textLength) {
    std::vector<RulerLabel> labels;
    double freeFrom = 0;  // past the last line or number on the ruler
    for (size_t i = 0; i < scale.marks.size() && scale.marks[i].position < rulerLength; ++i) {
        const RulerMark& mark = scale.marks[i];
        const double length = textLength(mark.label);
        // Last means last visible: the next mark may exist but lie at or past the ruler's end.
        const bool last = i + 1 == scale.marks.size() || scale.marks[i + 1].position >= rulerLength;
        const double room = last ? rulerLength : scale.marks[i + 1].position - kLabelGap;
        const double after = mark.position + kLabelGap, before = mark.position - kLabelGap - length;
        if (after + length <= room) {
            labels.push_back({mark.label, after, length});
            freeFrom = after + length + kLabelGap;
        } else {
            // On a ruler of 100, a mark at 90 with text 12 long would end at 104, so it goes to
            // 76, provided the previous line or number leaves that free.
            if (last && before >= freeFrom) labels.push_back({mark.label, before, length});
            freeFrom = after;
        }
    }
    return labels;
}

}  // namespace lumetor::scan
