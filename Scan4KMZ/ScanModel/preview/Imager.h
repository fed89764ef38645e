#pragma once
// Pixel operations of the preview: the black-and-white, grey and colour display
// images derived from the master image, the same conversions on single rows, the
// 256-entry tone table from gamma, brightness and contrast, and the local contrast
// that the automatic crop uses to find a document's edges.
//
// Every image is red-green-blue, 3 bytes a pixel. A grey pixel's value is its third
// byte (not a weighted luminance), as the scanner's grey data puts it there.

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumetor::scan {

// A bitmap's pixel bytes, not owned: rows of `bytesPerRow` bytes, 3 x `width` of
// them pixels.
struct BitmapView {
    uint8_t* data = nullptr;
    int64_t width = 0;
    int64_t height = 0;
    size_t bytesPerRow = 0;
};

// Indexed by the input value; users take the low byte of an entry.
using ToneTable = std::array<uint16_t, 256>;

// The ranges in which the tone formulas are defined: brightness and contrast keep
// their amounts within -255..255 and -127..127 (no division by zero), and the gamma
// stays positive and finite (no infinite power).
constexpr int32_t kMinBrightness = -100;
constexpr int32_t kMaxBrightness = 100;
constexpr int32_t kMinContrast = -100;
constexpr int32_t kMaxContrast = 100;
constexpr double kMinGamma = 0.1;
constexpr double kMaxGamma = 10.0;

int32_t clampBrightness(int32_t brightness);
int32_t clampContrast(int32_t contrast);
// NaN becomes the neutral 1.0.
double clampGamma(double gamma);

class Imager {
public:
    Imager() = delete;

    // Over the common top-left area of the two bitmaps: copy each source row, then
    // rework its pixels (grey: bytes 0 and 1 take byte 2; black and white: all three
    // 255 when byte 2 is 128 or more, else 0; colour: nothing more).
    static void imageToGray(const BitmapView& destination, const BitmapView& source);
    static void imageToBW(const BitmapView& destination, const BitmapView& source);
    static void imageToColored(const BitmapView& destination, const BitmapView& source);

    // The same in place on one row of `width` pixels.
    static void dataToGray(uint8_t* row, uint32_t width);
    static void dataToBW(uint8_t* row, uint32_t width);

    // Brightness and contrast are clamped to their ranges and the gamma to
    // kMinGamma..kMaxGamma before the table is built.
    static void initGammaLUT(ToneTable& table, double gamma, int32_t brightness, int32_t contrast);

    // The amount is clamped to -255..255.
    static int64_t getBrightness(int64_t value, int64_t amount);
    // The amount is clamped to -127..127.
    static int32_t getContrast(int64_t value, int64_t amount);

    // Bytes 0 to 2 of each of the three pixels, sorted: the seventh smallest minus the
    // third smallest. On three grey pixels, the largest minus the smallest value.
    static int32_t eightQueenCheck(const uint8_t* pixel1, const uint8_t* pixel2, const uint8_t* pixel3);
};

}  // namespace lumetor::scan
