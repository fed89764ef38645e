/*
 * Pins down the pixel arithmetic behind the preview: grey and black-and-white conversion, copying
 * between bitmaps of different shape, the tone table with its brightness and contrast formulas,
 * and the local contrast measure. Many inputs sit at the edges of a formula, where integer
 * division and clamping show. The tests share no state, and the Imager functions are called
 * statically on buffers that the tests own.
 */
#include "Imager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using lumetor::scan::BitmapView;
using lumetor::scan::Imager;
using lumetor::scan::ToneTable;

struct Pixel {
    uint8_t r, g, b;
};

// Only the third byte counts: {200, 200, 127} turns black although its other two bytes are bright,
// while {0, 0, 128} turns white.
TEST(Imager, GreyTakesTheThirdByteAndBlackAndWhiteSplitsAt128) {
    struct Case {
        Pixel in, gray, bw;
    };
    const Case cases[] = {
        {{10, 20, 200}, {200, 200, 200}, {255, 255, 255}},
        {{200, 200, 127}, {127, 127, 127}, {0, 0, 0}},
        {{0, 0, 128}, {128, 128, 128}, {255, 255, 255}},
        {{255, 255, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        uint8_t gray[3] = {c.in.r, c.in.g, c.in.b};
        uint8_t bw[3] = {c.in.r, c.in.g, c.in.b};
        Imager::dataToGray(gray, 1);
        Imager::dataToBW(bw, 1);
        EXPECT_EQ(gray[0], c.gray.r);
        EXPECT_EQ(gray[1], c.gray.g);
        EXPECT_EQ(gray[2], c.gray.b);
        EXPECT_EQ(bw[0], c.bw.r);
        EXPECT_EQ(bw[1], c.bw.g);
        EXPECT_EQ(bw[2], c.bw.b);
    }
}

TEST(Imager, RowConversionTouchesOnlyTheGivenPixels) {
    uint8_t row[6] = {1, 2, 3, 4, 5, 6};
    // The second argument counts pixels, not bytes: 1 covers the first three bytes and leaves 4,
    // 5, 6.
    Imager::dataToGray(row, 1);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 6), (std::vector<uint8_t>{3, 3, 3, 4, 5, 6}));
}

TEST(Imager, BitmapConversionCoversOnlyTheCommonTopLeftArea) {
    // Source 2 x 3 pixels, destination 3 x 2 with a padded row: only 2 x 2 pixels change.
    std::vector<uint8_t> source(2 * 3 * 3);
    // Bytes run from 10 to 27, so a value tells its position: source row 1 starts at offset 6 with
    // 16, 17, 18, and its first grey value is 18.
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(10 + i);
    const size_t destinationStride = 3 * 3 + 2;
    std::vector<uint8_t> destination(destinationStride * 2, 0xEE);
    const BitmapView s{source.data(), 2, 3, 6};
    const BitmapView d{destination.data(), 3, 2, destinationStride};
    Imager::imageToGray(d, s);
    // Row 0: pixels (10,11,12) and (13,14,15) in grey; the third pixel and the padding untouched.
    const std::vector<uint8_t> row0(destination.begin(), destination.begin() + destinationStride);
    EXPECT_EQ(row0, (std::vector<uint8_t>{12, 12, 12, 15, 15, 15, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(destination[destinationStride + 0], 18);  // source row 1 pixel 0 byte 2
    EXPECT_EQ(destination[destinationStride + 6], 0xEE);

    std::vector<uint8_t> colored(destination.size(), 0xEE);
    Imager::imageToColored({colored.data(), 3, 2, destinationStride}, s);
    EXPECT_EQ(colored[0], 10);
    EXPECT_EQ(colored[5], 15);
    EXPECT_EQ(colored[6], 0xEE);
}

// The identity stops at 254: an input of 255 also gives 254, so pure white comes out one step
// darker even with neutral settings.
TEST(Imager, NeutralToneTableIsTheIdentityExceptItsLastEntry) {
    ToneTable table{};
    Imager::initGammaLUT(table, 1.0, 0, 0);
    for (int i = 0; i <= 254; ++i) EXPECT_EQ(table[size_t(i)], i) << i;
    EXPECT_EQ(table[255], 254);
}

TEST(Imager, BrightnessAndContrastFormulasAtTheirEdges) {
    EXPECT_EQ(Imager::getBrightness(100, 128), 177);
    EXPECT_EQ(Imager::getBrightness(100, -128), 50);
    EXPECT_EQ(Imager::getBrightness(100, 0), 100);
    // Integer division makes 65536 / 255 equal 257, and 65280 / 257 equal 254, so full brightness
    // lifts black to 254 rather than 255.
    EXPECT_EQ(Imager::getBrightness(0, 255), 255 * 256 / (65536 / 255));

    struct Case {
        int64_t value, amount;
        int32_t expected;
    };
    const Case cases[] = {
        {126, 127, 0},  {127, 127, 127},  {128, 127, 128}, {129, 127, 255},  // the hard step at 127
        {77, 0, 77},    {-5, 0, 0},       {300, 0, 255},                     // clamped values
        {0, -127, 127}, {255, -127, 128},                                    // flat contrast
    };
    for (const auto& c : cases)
        EXPECT_EQ(Imager::getContrast(c.value, c.amount), c.expected) << c.value << " " << c.amount;
}

TEST(Imager, AmountsOutsideTheFormulasRangesAreClamped) {
    // -256 would divide by zero; it acts as -255.
    EXPECT_EQ(Imager::getBrightness(100, -256), Imager::getBrightness(100, -255));
    EXPECT_EQ(Imager::getBrightness(100, 100000), Imager::getBrightness(100, 255));
    EXPECT_EQ(Imager::getContrast(100, 500), Imager::getContrast(100, 127));
    EXPECT_EQ(Imager::getContrast(100, -500), Imager::getContrast(100, -127));
}

// Out-of-range settings must build the same table as the nearest allowed ones, and NaN acts as
// gamma 1.0. Brightness and contrast stop at 100 either way here, tighter than the limits inside
// getBrightness and getContrast.
TEST(Imager, ToneTableClampsGammaBrightnessAndContrast) {
    struct Case {
        double gamma;
        int32_t brightness, contrast;
        double sameGamma;
        int32_t sameBrightness, sameContrast;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, 0, 0, lumetor::scan::kMinGamma, 0, 0},   // 1 / 0 would be an infinite power
        {-3.0, 0, 0, lumetor::scan::kMinGamma, 0, 0},  // a negative power of 0 is infinite
        {inf, 0, 0, lumetor::scan::kMaxGamma, 0, 0},  {std::nan(""), 0, 0, 1.0, 0, 0}, {1.0, 1000, 0, 1.0, 100, 0},
        {1.0, -1000, -1000, 1.0, -100, -100},         {1.0, 0, 1000, 1.0, 0, 100},
    };
    for (const auto& c : cases) {
        ToneTable table{}, same{};
        Imager::initGammaLUT(table, c.gamma, c.brightness, c.contrast);
        Imager::initGammaLUT(same, c.sameGamma, c.sameBrightness, c.sameContrast);
        EXPECT_EQ(table, same) << c.gamma << " " << c.brightness << " " << c.contrast;
        // Entries are 16 bits wide but have to fit a byte, because they replace 8-bit channel
        // values.
        for (uint16_t entry : table) EXPECT_LE(entry, 255);
    }
    ToneTable bright{};
    Imager::initGammaLUT(bright, 1.0, 100, 0);
    EXPECT_GT(bright[0], 200);  // full brightness lifts black close to white
}

TEST(Imager, LocalContrastIsTheSpreadOfThreeGreyPixels) {
    const uint8_t a[3] = {10, 10, 10}, b[3] = {50, 50, 50}, c[3] = {200, 200, 200};
    // Sorted, the nine bytes are three 10s, three 50s and three 200s; the seventh minus the third
    // is 200 - 10 = 190. The next call passes the same pixels in another order and expects the
    // same spread.
    EXPECT_EQ(Imager::eightQueenCheck(a, b, c), 190);
    EXPECT_EQ(Imager::eightQueenCheck(c, a, b), 190);
    // On colour pixels: the seventh smallest minus the third smallest of the nine bytes.
    const uint8_t p[3] = {1, 2, 3}, q[3] = {4, 5, 6}, r[3] = {7, 8, 9};
    EXPECT_EQ(Imager::eightQueenCheck(p, q, r), 7 - 3);
}

}  // namespace
