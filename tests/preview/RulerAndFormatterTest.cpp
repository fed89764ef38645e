/*
 * Checks the preview's ruler and size texts against tables of inputs and expected results. The
 * ruler has two stages: rulerScale turns a unit and a page length into marks and a step, and
 * layoutLabels places the numbers, here fed with hand-built scales so that it is tested apart from
 * the first stage. The size tests cover texts accepted while typing, the text shown for a value
 * and the value read back from a text.
 */
#include "RulerScale.h"
#include "SizeFormatterRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lumetor::scan;

std::vector<int64_t> labels(const RulerScale& scale) {
    std::vector<int64_t> out;
    for (const auto& mark : scale.marks) out.push_back(mark.label);
    return out;
}

TEST(RulerScale, MarksAndLabelsPerUnit) {
    struct Case {
        const char* unit;
        double pageInches, length, start;
        uint32_t dpi;
        std::vector<int64_t> labels;
        double step;
    };
    // The length includes the start offset: the second row has 352 - 16 = 336 for 8.5 inches.
    // Centimetre marks stand 5 apart, so 11.693 inches, or 29.7 cm, hold 5.94 steps and the last
    // label is 25. The Points rows expect ten marks whatever the page holds, so 2550 pixels are
    // labelled up to 4500, past the ruler's length.
    const Case cases[] = {
        {"Inches", 11.693, 462, 0, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 462 / 11.693},
        {"Inches", 8.5, 352, 16, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 336 / 8.5},
        {"Centimeters", 11.693, 462, 0, 100, {0, 5, 10, 15, 20, 25}, 462 / (11.693 * 2.54 / 5)},
        // 2550 pixels: 510 -> 51 -> 5.1, so marks every 500.
        {"Points", 8.5, 336, 0, 300, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500}, 336 / 2550.0 * 500},
        // 850 pixels: 170 -> 17 -> 1.7, marks every 100.
        {"Points", 8.5, 336, 0, 100, {0, 100, 200, 300, 400, 500, 600, 700, 800, 900}, 336 / 850.0 * 100},
        // 150 pixels: 30 -> 3, marks every 30.
        {"Points", 1.5, 100, 0, 100, {0, 30, 60, 90, 120, 150, 180, 210, 240, 270}, 100 / 150.0 * 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.dpi));
        const RulerScale scale = rulerScale(c.unit, c.pageInches, c.length, c.start, c.dpi);
        EXPECT_EQ(labels(scale), c.labels);
        EXPECT_DOUBLE_EQ(scale.step, c.step);
        // A fatal check, because marks[0] must not be read from an empty vector.
        ASSERT_FALSE(scale.marks.empty());
        EXPECT_TRUE(scale.marks[0].first);
        EXPECT_EQ(scale.marks[0].position, c.start);
        for (size_t i = 1; i < scale.marks.size(); ++i) {
            EXPECT_FALSE(scale.marks[i].first);
            EXPECT_DOUBLE_EQ(scale.marks[i].position, c.start + double(i) * c.step);
        }
    }
    // An unknown unit, a page of no size or, for Points, a zero resolution gives an empty scale.
    EXPECT_TRUE(rulerScale("Picas", 8.5, 336, 0, 100).marks.empty());
    EXPECT_TRUE(rulerScale("Inches", 0, 336, 0, 100).marks.empty());
    EXPECT_TRUE(rulerScale("Points", 8.5, 336, 0, 0).marks.empty());
}

// Numbers are written whole after their mark, before it at the ruler's end, and
// left out where they would reach the next line.
TEST(RulerScale, NumbersGoWholeBetweenTheLines) {
    struct Case {
        const char* what;
        RulerScale scale;
        double rulerLength;
        double digitWidth;
        std::vector<RulerLabel> labels;
    };
    // Labels the marks 0, 10, 20 and so on. The step is stored as given, not derived from the
    // positions, so a row can put its last mark off the grid, as 95 is with a step of 40.
    const auto marks = [](std::vector<double> positions, double step) {
        RulerScale scale;
        for (size_t i = 0; i < positions.size(); ++i) scale.marks.push_back({positions[i], int64_t(i) * 10, i == 0});
        scale.step = step;
        return scale;
    };
    // A number starts 2 past its mark. At mark 95, 20 would end at 97 + 10 = 107, beyond 100, so
    // it moves to 95 - 2 - 10 = 83. At mark 50 with a step of 10 that fallback would start at 38
    // and cross the line at 40, so the number is dropped.
    const Case cases[] = {
        {"each after its mark", marks({0, 40, 80}, 40), 100, 5, {{0, 2, 5}, {10, 42, 10}, {20, 82, 10}}},
        {"the last before its mark", marks({0, 40, 95}, 40), 100, 5, {{0, 2, 5}, {10, 42, 10}, {20, 83, 10}}},
        {"no room before the last either", marks({0, 40, 50}, 10), 55, 5, {{0, 2, 5}}},
        {"too long for the space between lines", marks({0, 10, 20}, 10), 30, 5, {{0, 2, 5}}},
        {"marks past the ruler's end", marks({0, 40, 80, 120}, 40), 90, 5, {{0, 2, 5}, {10, 42, 10}, {20, 68, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto textLength = [&](int64_t number) { return double(std::to_string(number).size()) * c.digitWidth; };
        const std::vector<RulerLabel> got = layoutLabels(c.scale, c.rulerLength, textLength);
        // Must stop on a mismatch, since the loop below indexes both vectors with the same i.
        ASSERT_EQ(got.size(), c.labels.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].number, c.labels[i].number);
            EXPECT_DOUBLE_EQ(got[i].along, c.labels[i].along);
            EXPECT_DOUBLE_EQ(got[i].length, c.labels[i].length);
        }
    }
}

TEST(SizeFormatterRules, TypedTextsAcceptedAndRefused) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Unfinished input such as an empty text, ".5" or "7." has to pass, or the user could not type
    // on. Seven characters are accepted and eight are not.
    const Case cases[] = {
        {"12.34", true}, {"", true},     {"1234567", true},   {".5", true},   {"7.", true},   {"1.2.3", false},
        {"-1", false},   {"1e5", false}, {"12345678", false}, {"1 2", false}, {"1,5", false}, {"\xc2\xb2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isPartialSizeStringValid(c.text, true), c.accepted) << c.text;
    // With false as the second argument, even texts that the table accepts are refused.
    EXPECT_FALSE(isPartialSizeStringValid("12", false));
    EXPECT_FALSE(isPartialSizeStringValid("", false));
}

TEST(SizeFormatterRules, ShownSizes) {
    struct Case {
        double value;
        const char* format;
        const char* shown;
    };
    // Halves round away from zero, where a plain "%.0f" in the default rounding mode would turn
    // 2.5 into 2. A result of zero loses its sign, so -0.2 does not show as "-0".
    const Case cases[] = {
        {2.5, "%.0f", "3"},
        {637.5, "%.0f", "638"},
        {-2.5, "%.0f", "-3"},
        {-0.2, "%.0f", "0"},
        {8.5, "%.2f", "8.50"},
        {8.5, "%.3f", "8.500"},
        {8.504, "%.2f", "8.50"},
        // Any other format is never handed to printf.
        {8.5, "%s%n", "8.50"},
        {8.5, "%.2d", "8.50"},
        {8.5, "", "8.50"},
    };
    for (const auto& c : cases) EXPECT_EQ(sizeStringForValue(c.value, c.format), c.shown) << c.value << " " << c.format;
}

TEST(SizeFormatterRules, TextsReadBack) {
    struct Case {
        std::string text;
        double value;
    };
    // The longest numeric start counts, after blanks: "1e" has no exponent digits and reads as 1.
    // A text without a number gives 0, and so does one that overflows, rather than infinity.
    const Case cases[] = {
        {"11.69", 11.69}, {"8.5", 8.5}, {"", 0},   {"abc", 0},   {" 12abc", 12}, {"3.", 3},
        {".25", 0.25},    {"-2", -2},   {"+4", 4}, {"1e2", 100}, {"1e", 1},      {"1e999", 0},
    };
    for (const auto& c : cases) {
        const auto value = leadingDecimalValue(&c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
    // A null text gives no value, which callers can tell apart from the 0 of an empty text.
    EXPECT_FALSE(leadingDecimalValue(nullptr).has_value());
    // The height keeps the single-precision value.
    const std::string height = "11.69";
    // An exact comparison: the literal parses to the same double as 11.69 rounded to float and
    // widened again.
    EXPECT_EQ(double(float(*leadingDecimalValue(&height))), 11.6899995803833);
}

}  // namespace
