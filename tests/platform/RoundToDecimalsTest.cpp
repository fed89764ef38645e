#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RoundToDecimals.h"

namespace lumetor::platform {

TEST(RoundToDecimals, HalfAwayFromZero) {
    struct Case {
        int decimals;
        double x;
        double expected;
    };
    const Case cases[] = {
        {2, 0.125, 0.13},
        {1, -1.25, -1.3},
        {0, 2.5, 3.0},
        {0, -2.5, -3.0},
        {0, 0.0, 0.0},
        {-3, 2.4, 2.0},
        {2, 8.5, 8.5},
        {3, 11.6929, 11.693},
        // Beyond a 32-bit integer once scaled: still rounded, no overflow.
        {2, 30000000.126, 30000000.13},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.decimals, c.x), c.expected) << c.decimals << " " << c.x;
    }
}

TEST(RoundToDecimals, NonFiniteAndHugeInputsStayHarmless) {
    EXPECT_TRUE(std::isnan(RoundToDecimals(2, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(RoundToDecimals(2, 1e307), 1e307);
    EXPECT_EQ(RoundToDecimals(2, -std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(RoundToDecimals(1000000000, 1.5), 1.5);
}

// Tiny sizes compared at many places: every place asked for is rounded, also
// past the 17 significant digits of a double.
TEST(RoundToDecimals, RoundsAtEighteenAndTwentyPlaces) {
    struct Case {
        int decimals;
        double x;
        double expected;
    };
    const Case cases[] = {
        {18, 1.6e-18, 2e-18},    {18, -1.6e-18, -2e-18}, {18, 1.4e-18, 1e-18}, {18, 4e-19, 0.0},
        {20, 1.26e-19, 1.3e-19}, {20, 3.4e-20, 3e-20},   {20, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.decimals, c.x), c.expected) << c.decimals << " " << c.x;
    }
}

}  // namespace lumetor::platform
