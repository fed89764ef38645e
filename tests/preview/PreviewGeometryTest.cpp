/*
 * Pins the arithmetic between points in the preview view, inches on the page and fractions of the
 * page. Tables of cases mostly feed one conversion at a time, for a 336 x 462 view over the
 * flatbed page, and many expected values are written as the formula that yields them. The page
 * size is shared state, so its test puts the flatbed back.
 */
#include "PreviewGeometry.h"
#include "PreviewUnits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace lumetor::scan;

constexpr PreviewSize kView{336, 462};
constexpr PreviewSize kFlatbed = kFlatbedPageInches;

TEST(PreviewGeometry, InchesToViewPointsAndBack) {
    struct Case {
        PreviewSize inches;
        PreviewRect box;
    };
    // The sides scale independently: 4.25 of 8.5 inches is half the page, so half of 336 points,
    // 168.
    const Case cases[] = {
        {{8.5, 11.693}, {0, 0, 336, 462}},
        {{4.25, 11.693 / 2}, {0, 0, 168, 231}},
        {{1, 1}, {0, 0, 336 / 8.5, 462 / 11.693}},
    };
    for (const auto& c : cases) {
        const PreviewRect box = boxForInchSize(c.inches, {}, kView, kFlatbed);
        EXPECT_DOUBLE_EQ(box.width, c.box.width);
        EXPECT_DOUBLE_EQ(box.height, c.box.height);
        const PreviewSize back = boxInchSize(box, kView, kFlatbed);
        EXPECT_NEAR(back.width, c.inches.width, 1e-12);
        EXPECT_NEAR(back.height, c.inches.height, 1e-12);
    }
    EXPECT_EQ(boxForInchSize({1, 1}, {5, 7}, kView, kFlatbed).x, 5);
    // A box 168 points wide leaves 336 - 168 = 168 free, so 84 on the left.
    const PreviewRect centred = boxForInchSizeCentredAcross({4.25, 2}, kView, kFlatbed);
    EXPECT_DOUBLE_EQ(centred.x, 84);
    EXPECT_EQ(centred.y, 0);
}

TEST(PreviewGeometry, ABoxFillingTheViewIsExactlyThePage) {
    // Within 1.001 points of the view's size a side reads as the page's.
    for (const PreviewRect& box :
         {PreviewRect{0, 0, 336, 462}, PreviewRect{0, 0, 335.0, 461.0}, PreviewRect{0, 0, 400, 500}}) {
        const PreviewSize inches = boxInchSize(box, kView, kFlatbed);
        EXPECT_EQ(inches.width, 8.5);
        EXPECT_EQ(inches.height, 11.693);
    }
    // 1.1 points short is beyond the tolerance, so the plain ratio applies: 334.9 / 336 * 8.5 is
    // about 8.472.
    const PreviewSize short_ = boxInchSize({0, 0, 334.9, 460.9}, kView, kFlatbed);
    EXPECT_LT(short_.width, 8.5);
    EXPECT_LT(short_.height, 11.693);
    EXPECT_DOUBLE_EQ(boxInchSize({0, 0, -168, 10}, kView, kFlatbed).width, 4.25);  // absolute value
    // Before the view has a size: the page, not a division by zero.
    EXPECT_EQ(boxInchSize({0, 0, 10, 10}, {0, 0}, kFlatbed), kFlatbed);
}

TEST(PreviewGeometry, ProportionsClampToThePageAndNormaliseNegativeSides) {
    struct Case {
        PreviewRect box;
        double fromX, fromY, toX, toY;
    };
    // Across, the divisor is the full 336, but down it is 461, one less than the view's height.
    // With x 100 and width -10 the left edge is 100 - 10 - 2 = 88 and the width 4 + 10 = 14, so
    // the right edge is 102.
    const Case cases[] = {
        {{0, 0, 336, 461}, 0, 0, 1, 1},
        {{300, 400, 100, 100}, 300 / 336.0, 400 / 461.0, 1, 1},       // past the right and bottom edges
        {{100, 0, -10, 50}, 88 / 336.0, 0, 102 / 336.0, 50 / 461.0},  // 4 - w from x + w - 2
        {{0, 100, 50, -10}, 0, 89 / 461.0, 50 / 336.0, 101 / 461.0},  // 2 - h from y + h - 1
        {{-5, -5, 20, 20}, 0, 0, 15 / 336.0, 15 / 461.0},
    };
    for (const auto& c : cases) {
        const PageProportion p = boxProportion(c.box, kView);
        EXPECT_DOUBLE_EQ(p.fromX, c.fromX);
        EXPECT_DOUBLE_EQ(p.fromY, c.fromY);
        EXPECT_DOUBLE_EQ(p.toX, c.toX);
        EXPECT_DOUBLE_EQ(p.toY, c.toY);
    }
    const PageProportion none = boxProportion({10, 10, 10, 10}, {0, 0});
    EXPECT_EQ(none.fromX, 0);
    EXPECT_EQ(none.toY, 1);
}

TEST(PreviewGeometry, ScalesBetweenPagePointsAndViewPoints) {
    // (462 - 1) / 336 is below 11.693 / 8.5: the width decides.
    EXPECT_DOUBLE_EQ(viewScaleForPagePoints(kView, kFlatbed), 336 / 612.0);
    // 499 / 841.896 (0.593) beats 336 / 612 (0.549): the larger of the two scales is taken.
    EXPECT_DOUBLE_EQ(viewScaleForPagePoints({336, 500}, kFlatbed), 499 / (72 * 11.693));
    EXPECT_EQ(viewScaleForPagePoints({0, 0}, kFlatbed), 0);
    EXPECT_EQ(viewScaleForPagePoints({336, 1}, kFlatbed), 0);
    // The ruler scale takes the smaller ratio instead: 462 / 841.896 (0.5488) against 336 / 612
    // (0.5490).
    EXPECT_DOUBLE_EQ(rulerProportion(462, 336, kFlatbed), 462 / (72 * 11.693));
    EXPECT_DOUBLE_EQ(rulerProportion(462, 336, kFeederPageInches), 462 / (72 * 14.0));
    EXPECT_DOUBLE_EQ(rulerProportion(600, 336, kFlatbed), 336 / 612.0);
    EXPECT_EQ(rulerProportion(0, 0, kFlatbed), 0);
    EXPECT_EQ(scaled({1, 2, 3, 4}, 2), (PreviewRect{2, 4, 6, 8}));
}

TEST(PreviewGeometry, AStoredOriginIsHeldOnThePageLikeItsBox) {
    // 4.25 x 5.8465 inches: half the view each way, 168 x 231 points.
    constexpr PreviewSize kHalf{4.25, 11.693 / 2};
    struct Case {
        const char* name;
        PreviewSize inches;
        PreviewPoint at, expected;
    };
    // The largest origin is the view less the box: 336 - 168 = 168 across, 462 - 231 = 231 down. A
    // huge finite value stops at that limit, but infinity counts as no number and goes to 0.
    const Case cases[] = {
        {"on the page", kHalf, {10, 20}, {10, 20}},
        {"past the right edge", kHalf, {1000, 20}, {168, 20}},
        {"past the bottom", kHalf, {10, 1e308}, {10, 231}},
        {"before the origin", kHalf, {-5, -1e308}, {0, 0}},
        {"no number", kHalf, {std::nan(""), INFINITY}, {0, 0}},
        {"a box larger than the page", {10, 14}, {50, 50}, {0, 0}},
    };
    for (const auto& c : cases) {
        const PreviewPoint got = originInsideArea(c.inches, c.at, kView, kFlatbed);
        EXPECT_DOUBLE_EQ(got.x, c.expected.x) << c.name;
        EXPECT_DOUBLE_EQ(got.y, c.expected.y) << c.name;
    }
}

TEST(PreviewGeometry, PageSizeIsSharedAndStartsAtTheFlatbed) {
    EXPECT_EQ(previewPageSize(), kFlatbed);
    setPreviewPageSize(kFeederPageInches);
    EXPECT_EQ(previewPageSize(), kFeederPageInches);
    // The size outlives this test, so it must not stay at the feeder's.
    setPreviewPageSize(kFlatbed);
}

TEST(PreviewUnits, NamesIndexesAndTheCornerCounter) {
    EXPECT_EQ(getMeasureUnitIndex("Inches"), 0);
    EXPECT_EQ(getMeasureUnitIndex("Centimeters"), 1);
    EXPECT_EQ(getMeasureUnitIndex("Points"), 2);
    EXPECT_EQ(getMeasureUnitIndex("inches"), kUnknownUnit);
    EXPECT_EQ(getMeasureUnitIndex(""), kUnknownUnit);

    UnitCounter counter;
    std::string letters;
    for (int i = 0; i < 3; ++i) {
        counter.increaseClickCount();
        letters += counter.unitLetter();
    }
    // Counting starts at inches, so the first click gives C and the third wraps round to I.
    EXPECT_EQ(letters, "CPI");
    struct Case {
        const char* name;
        int unit;
    };
    for (const Case& c : {Case{"Centimeters", 1}, Case{"Points", 2}, Case{"Inches", 0}, Case{"Furlongs", 0}}) {
        // The counter is set so that the next click lands on the named unit. Furlongs comes after
        // Inches: were the unknown name ignored, the click would give 1, not 0.
        counter.prepareChangeTo(c.name);
        counter.increaseClickCount();
        EXPECT_EQ(counter.unitIndex(), c.unit) << c.name;
    }
}

}  // namespace
