// The stepper fields' typing, end-of-editing, stepping and unit rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DecimalText.h"
#include "StepperModels.h"

namespace {

using lumetor::settings::StepperFieldModel;
using lumetor::settings::StepperTextWithUnitModel;

// Sets the range and the number of decimals and leaves the increment at the model's default.
StepperFieldModel field(double min, double max, int digits) {
    StepperFieldModel model;
    model.setMinValue(min);
    model.setMaxValue(max);
    model.setFractionDigit(digits);
    return model;
}

// One typed text with the stepper's value before the end of editing, then the text and value after
// it. They are kept apart because typing already clamps the stepper while the text stays as typed:
// 20 with a maximum of 15 gives 15 at once, but the text changes only at the end.
struct EndCase {
    double min, max;
    int digits;
    std::string typed;
    double stepperWhileTyping;
    std::string shownAtEnd;
    double stepperAtEnd;
};

TEST(StepperField, TypingKeepsTheTextAndEndOfEditingCutsAndClamps) {
    // Extra decimals are cut toward zero, not rounded: 4.257 becomes 4.25 and -1.239 becomes
    // -1.23. The rows 4.35 and 0.29 guard against cutting the binary product, since 4.35 * 100 is
    // slightly below 435 in a double and would lose a hundredth.
    const std::vector<EndCase> cases = {
        {-15, 15, 2, "4.257", 4.257, "4.25", 4.25},
        {-15, 15, 2, "-1.239", -1.239, "-1.23", -1.23},
        {-15, 15, 0, "20", 15, "15", 15},
        {0, 10, 0, "7.9", 7.9, "8", 7.9},  // no cut with 0 decimals; the format rounds
        {0, 10, 1, "7.96", 7.96, "7.9", 7.9},
        {0, 10, 2, "4.35", 4.35, "4.35", 4.35},  // not 4.34 from the binary value
        {0, 100, 2, "0.29", 0.29, "0.29", 0.29},
        {0, 10, 1, "abc", 0, "0.0", 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.typed);
        StepperFieldModel model = field(c.min, c.max, c.digits);
        // The returned text is what the field should show. This model gives it back unchanged,
        // even when it is out of range or not a number.
        EXPECT_EQ(model.textDidChange(c.typed), c.typed);
        EXPECT_DOUBLE_EQ(model.stepperValue(), c.stepperWhileTyping);
        model.textDidEndEditing();
        EXPECT_EQ(model.text(), c.shownAtEnd);
        EXPECT_DOUBLE_EQ(model.stepperValue(), c.stepperAtEnd);
    }
}

TEST(StepperField, LoneMinusStartsANegativeNumberOnlyWhenTheRangeAllowsOne) {
    StepperFieldModel negative = field(-15, 15, 0);
    negative.setIntValue(5);
    negative.textDidChange("-");
    // The minimum is negative, so a lone minus may be the start of a number and the old value 5 is
    // kept.
    EXPECT_EQ(negative.stepperValue(), 5);

    StepperFieldModel positive = field(0, 15, 0);
    positive.setIntValue(5);
    positive.textDidChange("-");
    // No negative number can follow here, so the minus is read like other text without digits and
    // gives 0.
    EXPECT_EQ(positive.stepperValue(), 0);
}

TEST(StepperField, GetterTakesTheShownTextClampedAndRewritesIt) {
    StepperFieldModel model = field(0, 10, 0);
    model.textDidChange("7.9");
    model.textDidEndEditing();
    // The stepper still holds 7.9, but the getter reads the text on show, which was rounded to 8.
    EXPECT_DOUBLE_EQ(model.doubleValue(), 8);  // the shown 8
    model.textDidChange("99");
    // The getter also writes: it clamps 99 to 10 and puts that in the field, so the text is
    // compared after the call.
    EXPECT_EQ(model.intValue(), 10);
    EXPECT_EQ(model.text(), "10");
    // Leading blanks are skipped and reading stops at the first character that is no digit.
    model.textDidChange("  3xyz");
    EXPECT_EQ(model.integerValue(), 3);
    EXPECT_EQ(model.text(), "3");
}

TEST(StepperField, ClickAnnouncesOneEditAndACodeSetNone) {
    StepperFieldModel model = field(0, 10, 1);
    model.setIncrement(0.5);
    int announced = 0;
    model.setAnnouncer([&] { ++announced; });
    model.setDoubleValue(9.6);
    EXPECT_EQ(model.text(), "9.6");
    EXPECT_EQ(announced, 0);
    // 9.6 + 0.5 would be 10.1, so the click lands on the maximum and still announces one edit.
    model.stepperClicked(true);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(model.text(), "10.0");  // stops at the maximum
    model.stepperClicked(false);
    EXPECT_EQ(model.text(), "9.5");
    EXPECT_EQ(announced, 2);
}

TEST(StepperTextWithUnit, MillimetresDropATypedDecimalPointAtOnce) {
    StepperTextWithUnitModel model;
    model.setMinValue(0);
    model.setMaxValue(400);
    model.setDisplayUnit(StepperTextWithUnitModel::kMillimetres);
    std::vector<std::string> shown;
    std::string text;
    for (char key : std::string("12.7")) {
        // Each result is fed back in as a line edit would do it. The third key makes "12." which
        // is cut to "12", so the 7 then gives 127.
        text = model.textDidChange(text + key);
        shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "12", "12", "127"}));
    EXPECT_EQ(model.stepperValue(), 127);
}

TEST(StepperTextWithUnit, InchesCutAThirdDecimalWhileTypingAndShowTwoAtTheEnd) {
    StepperTextWithUnitModel model;
    model.setMinValue(3.54);
    model.setMaxValue(14.02);
    model.setDisplayUnit(StepperTextWithUnitModel::kInches);
    EXPECT_EQ(model.textDidChange("8.5"), "8.5");
    int announced = 0;
    // Installed after the typing, so the single announcement counted comes from the end of
    // editing.
    model.setAnnouncer([&] { ++announced; });
    model.textDidEndEditing();
    EXPECT_EQ(model.text(), "8.50");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(model.textDidChange("8.505"), "8.50");
    EXPECT_EQ(model.textDidChange("4.35"), "4.35");  // two decimals stay as typed
    EXPECT_DOUBLE_EQ(model.stepperValue(), 4.35);
}

TEST(StepperTextWithUnit, UnitSetsTheStepAndTheRangeLabel) {
    StepperTextWithUnitModel mm;
    mm.setMinValue(90);
    mm.setMaxValue(216);
    mm.setDisplayUnit(1);
    EXPECT_EQ(mm.rangeLabel(), "90-216");
    EXPECT_EQ(mm.increment(), 1);

    StepperTextWithUnitModel inch;
    inch.setMinValue(3.54);
    inch.setMaxValue(8.5);
    inch.setDisplayUnit(2);
    EXPECT_EQ(inch.rangeLabel(), "3.54-8.50");
    // In inches a step is one hundredth, matching the two decimals shown, so a click takes 3.54 to
    // 3.55.
    EXPECT_DOUBLE_EQ(inch.increment(), 0.01);
    inch.setDoubleValue(3.54);
    int announced = 0;
    inch.setAnnouncer([&] { ++announced; });
    inch.stepperClicked(true);
    EXPECT_EQ(inch.text(), "3.55");
    EXPECT_EQ(announced, 1);
    inch.setDisplayUnit(2);  // a unit set by code is no edit
    EXPECT_EQ(announced, 1);
}

// The helpers must agree with the number as written, although 4.35 is stored as a double slightly
// below it. Cutting differs from rounding: 2.675 gives 2.67.
TEST(DecimalText, RoundsAndCutsAsTheDecimalTextReads) {
    using namespace lumetor::settings;
    EXPECT_EQ(scaledRound(4.35, 2), 435);
    EXPECT_EQ(scaledRound(8.5, 2), 850);
    EXPECT_EQ(cutToDecimals(4.35, 2), 4.35);
    EXPECT_EQ(cutToDecimals(2.675, 2), 2.67);
    EXPECT_FALSE(hasMoreDecimals(4.35, 2));
    EXPECT_TRUE(hasMoreDecimals(4.351, 2));
    // A small negative that rounds to zero must not be shown with a minus sign.
    EXPECT_EQ(fixedText(-0.001, 2), "0.00");
    EXPECT_EQ(leadingDouble("+2.5kg"), 2.5);
    EXPECT_EQ(leadingDouble(""), 0);
    // A number too large for 64 bits stops at the largest value instead of wrapping around.
    EXPECT_EQ(leadingInteger("99999999999999999999"), INT64_MAX);
}

}  // namespace
