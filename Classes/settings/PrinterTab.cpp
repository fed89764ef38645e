/*
 * Moves the PCL settings between the record's prnNet7 block and the tab's controls. Menus and
 * ranges are set up by prepare, and must exist before fill can select by tag. Numbers are shown in
 * points and pitch but stored as whole quarter points and hundredths, so fill divides and collect
 * multiplies by the same factors. In between, check refuses a point size that the record could not
 * hold exactly.
 */
#include "PrinterTab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "TabFields.h"

namespace lumetor::settings {

namespace {

// The position is the tag, and the tag is compared with the record's SymbolSet: IDS_PC8 stands at
// index 5 and is selected by the value 5. Inserting or reordering entries would therefore change
// what stored values mean.
constexpr char const* kSymbolSets[] = {
    "IDS_ROMAN8",  "IDS_ROMAN9", "IDS_ISOL1",    "IDS_ISOL2",  "IDS_ISOL5",        "IDS_PC8",    "IDS_PC8DN",
    "IDS_PC850",   "IDS_PC852",  "IDS_PC858",    "IDS_PC8TK",  "IDS_WINL1",        "IDS_WINL2",  "IDS_WINL5",
    "IDS_DESKTOP", "IDS_PSTEXT", "IDS_VNINTL",   "IDS_VNUS",   "IDS_MSPUBLISHING", "IDS_MATH8",  "IDS_PSMATH",
    "IDS_VNMATH",  "IDS_PIFONT", "IDS_SYMLEGAL", "IDS_ISO4",   "IDS_ISO6",         "IDS_ISO11",  "IDS_ISO15",
    "IDS_ISO17",   "IDS_ISO21",  "IDS_ISO60",    "IDS_ISO69",  "IDS_WIN30",        "IDS_MCTEXT", "IDS_ISOL6",
    "IDS_ISOL9",   "IDS_PC775",  "IDS_PC1004",   "IDS_WINBALT"};

struct Range {
    double min;
    double max;
    double increment;
    int fractionDigits;
};

constexpr Range kLinesRange{5, 128, 1, 0};
constexpr Range kFontNumberRange{0, 89, 1, 0};
// One increment is one record unit, a quarter point, and the maximum of 999.75 is stored as 3999.
constexpr Range kPointSizeRange{4, 999.75, 0.25, 2};
constexpr Range kPitchRange{0.44, 99.99, 0.01, 2};
// The record's units per shown unit.
constexpr double kQuarterPointsPerPoint = 4;
constexpr int kPitchDecimals = 2;
constexpr double kQuarterTolerance = 1e-6;

void setRange(StepperFieldModel& field, const Range& range) {
    field.setMinValue(range.min);
    field.setMaxValue(range.max);
    field.setIncrement(range.increment);
    field.setFractionDigit(range.fractionDigits);
}

// A number field's value in record units, written only when it differs from
// what the record's value showed as (kept within the field's range), so an
// unedited field keeps the printer's value.
template <typename Field>
void collectUnits(StepperFieldModel& stepper, const Range& range, Field& field, double unitsPerShown) {
    // Rounds instead of truncating, because a decimal times 100 can land just below the whole
    // number: 1.15 gives 114.999..., which must become 115.
    const auto toUnits = [unitsPerShown](double shown) { return std::llround(shown * unitsPerShown); };
    const std::int64_t edited = toUnits(stepper.doubleValue());
    // Repeats the conversion on the record's own value for a like-for-like comparison. A stored
    // 200 lines shows as 128, so both sides give 128 and the record keeps 200; editing to 60 gives
    // 60 against 128 and is written.
    const std::int64_t filled = toUnits(std::clamp(field / unitsPerShown, range.min, range.max));
    if (edited != filled) {
        field = static_cast<Field>(edited);
    }
}

}  // namespace

std::span<const char* const> symbolSetKeys() { return kSymbolSets; }

PrinterTab::PrinterTab(PrinterControls controls, ShowAlert showAlert)
    : controls_(controls), showAlert_(std::move(showAlert)) {}

void PrinterTab::prepare() {
    controls_.orientation.removeAllItems();
    controls_.orientation.addItem("IDS_PORTRAIT", 0);
    controls_.orientation.addItem("IDS_LANDSCAPE", 1);
    controls_.symbolSet.removeAllItems();
    // Starts at 0 without gaps, so each tag equals its index in the table.
    for (std::size_t tag = 0; tag < std::size(kSymbolSets); ++tag) {
        controls_.symbolSet.addItem(kSymbolSets[tag], static_cast<std::int64_t>(tag));
    }
    controls_.courierFont.removeAllItems();
    controls_.courierFont.addItem("IDS_REGULAR", 1);
    controls_.courierFont.addItem("IDS_DARK", 2);
    fillAsOnOffSwitch(controls_.extA4Width);
    fillAsOnOffSwitch(controls_.crToLf);
    setRange(controls_.lines, kLinesRange);
    setRange(controls_.fontNumber, kFontNumberRange);
    setRange(controls_.pointSize, kPointSizeRange);
    setRange(controls_.pitch, kPitchRange);
}

void PrinterTab::fill(const Record& printer) {
    const auto& pcl = printer.prnNet7;
    controls_.orientation.selectItemWithTag(pcl.Orientation);
    controls_.lines.setIntValue(pcl.FormLines);
    controls_.fontNumber.setIntValue(pcl.FontNumber);
    // The factor is a double, so quarters survive the division: 41 shows as 10.25.
    controls_.pointSize.setDoubleValue(pcl.FontSize / kQuarterPointsPerPoint);
    // Hundredths in the record, so a stored 1000 shows as a pitch of 10.
    controls_.pitch.setDoubleValue(pcl.FontPitch / std::pow(10.0, kPitchDecimals));
    controls_.symbolSet.selectItemWithTag(pcl.SymbolSet);
    controls_.courierFont.selectItemWithTag(pcl.CourierFont);
    controls_.extA4Width.selectItemWithTag(pcl.bExtA4width);
    controls_.crToLf.selectItemWithTag(pcl.bAppendCR2LF);
}

void PrinterTab::collect(Record& copy) {
    auto& pcl = copy.prnNet7;
    collectChoice(controls_.orientation, pcl.Orientation);
    collectUnits(controls_.lines, kLinesRange, pcl.FormLines, 1);
    collectUnits(controls_.fontNumber, kFontNumberRange, pcl.FontNumber, 1);
    // Must use the same range and factor as prepare and fill; otherwise an untouched field would
    // look edited and overwrite the printer's value.
    collectUnits(controls_.pointSize, kPointSizeRange, pcl.FontSize, kQuarterPointsPerPoint);
    collectUnits(controls_.pitch, kPitchRange, pcl.FontPitch, std::pow(10.0, kPitchDecimals));
    collectChoice(controls_.symbolSet, pcl.SymbolSet);
    collectChoice(controls_.courierFont, pcl.CourierFont);
    collectChoice(controls_.extA4Width, pcl.bExtA4width);
    collectChoice(controls_.crToLf, pcl.bAppendCR2LF);
}

CheckResult PrinterTab::check() {
    // A point size must be a whole number of quarter points; the tolerance
    // only absorbs the binary error of a decimal such as 10.25 times four.
    const double quarters = controls_.pointSize.doubleValue() * kQuarterPointsPerPoint;
    // For 10.3 the product is 41.2, which is 0.2 away from 41 and is refused. Without this test
    // collect would round it to 41 and quietly send 10.25.
    if (std::fabs(quarters - std::round(quarters)) > kQuarterTolerance) {
        // The size is refused even when no alert callback was given; only the message is skipped.
        if (showAlert_) showAlert_(kFontSizeWarningKey);
        return CheckResult::Refused;
    }
    return CheckResult::Send;
}

}  // namespace lumetor::settings
