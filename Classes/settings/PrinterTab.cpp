#include "PrinterTab.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

}  // namespace

std::span<const char* const> symbolSetKeys() { return kSymbolSets; }

PrinterTab::PrinterTab(PrinterControls controls, TabContext& context) : controls_(controls), context_(context) {
    auto& c = controls_;
    fields_ = {
        choiceRow(
            c.orientation, [](auto& r) -> auto& { return r.prnNet7.Orientation; }),
        scaledRow(
            c.lines, [](auto& r) -> auto& { return r.prnNet7.FormLines; }, 1),
        scaledRow(
            c.fontNumber, [](auto& r) -> auto& { return r.prnNet7.FontNumber; }, 1),
        scaledRow(
            c.pointSize, [](auto& r) -> auto& { return r.prnNet7.FontSize; }, kQuarterPointsPerPoint),
        scaledRow(
            c.pitch, [](auto& r) -> auto& { return r.prnNet7.FontPitch; }, std::pow(10.0, kPitchDecimals)),
        choiceRow(
            c.symbolSet, [](auto& r) -> auto& { return r.prnNet7.SymbolSet; }),
        choiceRow(
            c.courierFont, [](auto& r) -> auto& { return r.prnNet7.CourierFont; }),
        choiceRow(
            c.extA4Width, [](auto& r) -> auto& { return r.prnNet7.bExtA4width; }),
        choiceRow(
            c.crToLf, [](auto& r) -> auto& { return r.prnNet7.bAppendCR2LF; }),
    };
}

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

void PrinterTab::fill(const Record& printer) { fields_.fill(printer); }

void PrinterTab::collect(Record& copy) { fields_.collect(copy); }

CheckResult PrinterTab::check() {
    // A point size must be a whole number of quarter points; the tolerance
    // only absorbs the binary error of a decimal such as 10.25 times four.
    const double quarters = controls_.pointSize.doubleValue() * kQuarterPointsPerPoint;
    if (std::fabs(quarters - std::round(quarters)) > kQuarterTolerance) {
        context_.showAlert(kFontSizeWarningKey);
        return CheckResult::Refused;
    }
    return CheckResult::Send;
}

}  // namespace lumetor::settings
