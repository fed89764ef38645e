/*
 * Derives the display images from the master pixels, builds the tone table and measures local
 * contrast. The bitmap and row conversions share convertRow and differ only in the function
 * applied to each pixel. The table chains brightness, contrast and gamma in that order.
 */
#include "Imager.h"

#include "BlackAndWhite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumetor::scan {

namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kGreyByte = 2;
constexpr int64_t kMaxBrightnessAmount = 255;
constexpr int64_t kMaxContrastAmount = 127;

void toGray(uint8_t* pixel) { pixel[0] = pixel[1] = pixel[kGreyByte]; }

void toBW(uint8_t* pixel) {
    const uint8_t v = imaging::cutToBlackAndWhite(pixel[kGreyByte]);
    pixel[0] = pixel[1] = pixel[2] = v;
}

template <typename Rework>
void convertRow(uint8_t* row, uint64_t width, Rework rework) {
    for (uint64_t x = 0; x < width; ++x) rework(row + x * kBytesPerPixel);
}

template <typename Rework>
void convertBitmap(const BitmapView& destination, const BitmapView& source, Rework rework) {
    if (!destination.data || !source.data) return;
    const int64_t width = std::min(destination.width, source.width);
    const int64_t height = std::min(destination.height, source.height);
    if (width <= 0 || height <= 0) return;
    // Counts pixel bytes only, so any padding at the end of a destination row is left alone.
    const size_t rowBytes = size_t(width) * kBytesPerPixel;
    for (int64_t y = 0; y < height; ++y) {
        uint8_t* out = destination.data + size_t(y) * destination.bytesPerRow;
        // memmove allows both views to share the same memory, so an image can be converted in
        // place.
        std::memmove(out, source.data + size_t(y) * source.bytesPerRow, rowBytes);
        convertRow(out, uint64_t(width), rework);
    }
}

}  // namespace

int32_t clampBrightness(int32_t brightness) { return std::clamp(brightness, kMinBrightness, kMaxBrightness); }
int32_t clampContrast(int32_t contrast) { return std::clamp(contrast, kMinContrast, kMaxContrast); }
// NaN fails every comparison, so std::clamp would pass it through unchanged.
double clampGamma(double gamma) { return std::isnan(gamma) ? 1.0 : std::clamp(gamma, kMinGamma, kMaxGamma); }

void Imager::imageToGray(const BitmapView& destination, const BitmapView& source) {
    convertBitmap(destination, source, toGray);
}

void Imager::imageToBW(const BitmapView& destination, const BitmapView& source) {
    convertBitmap(destination, source, toBW);
}

void Imager::imageToColored(const BitmapView& destination, const BitmapView& source) {
    convertBitmap(destination, source, [](uint8_t*) {});
}

void Imager::dataToGray(uint8_t* row, uint32_t width) {
    if (row) convertRow(row, width, toGray);
}

void Imager::dataToBW(uint8_t* row, uint32_t width) {
    if (row) convertRow(row, width, toBW);
}

void Imager::initGammaLUT(ToneTable& table, double gamma, int32_t brightness, int32_t contrast) {
    gamma = clampGamma(gamma);
    // Scales percent to the byte range and truncates: brightness 50 becomes 127.
    const auto bAmt = int32_t(clampBrightness(brightness) * 2.55);
    const auto cAmt = int32_t(clampContrast(contrast) * 1.27);
    for (int i = 0; i < 256; ++i) {
        const int64_t first = getBrightness(i, bAmt);
        const int32_t second = getContrast(first, cAmt);
        // Gamma above 1 lightens the middle tones: with gamma 2, 64 becomes 127.
        const double t = std::trunc(std::pow(second / 255.0, 1.0 / gamma) * 255.0);
        table[size_t(i)] = uint16_t(std::clamp(t, 0.0, 255.0));
    }
    table[255] = table[254];
}

int64_t Imager::getBrightness(int64_t value, int64_t amount) {
    amount = std::clamp(amount, -kMaxBrightnessAmount, kMaxBrightnessAmount);
    // The clamp keeps amount + 256 at 1 or more, so neither division meets zero. Amount -128
    // halves: 100 gives 25600 / 512 = 50.
    if (amount < 0) return (value * 256) / (65536 / (amount + 256));
    if (amount == 0) return value;
    // Moves the value toward 255 by a share of the remaining distance: 100 with amount 127 gives
    // 100 + 39680 / 516 = 176.
    return value + ((255 - value) * 256) / (65536 / amount);
}

int32_t Imager::getContrast(int64_t value, int64_t amount) {
    amount = std::clamp(amount, -kMaxContrastAmount, kMaxContrastAmount);
    const auto v = int32_t(std::clamp<int64_t>(value, 0, 255));
    if (amount == 0) return v;
    const bool low = v <= 127;
    // The upper half is mirrored onto the lower, so one curve serves both. With amount 63, 64
    // becomes 32 and its mirror 191 becomes 223.
    const int32_t n = low ? v : 255 - v;
    int32_t t;
    if (amount < 0) {
        // At -127 the exponent is 0, so values flatten to 127 or 128.
        t = int32_t(std::trunc(std::pow(n / 127.5, double(amount + 127) / 127.0) * 127.0));
    } else if (amount == kMaxContrastAmount) {
        // Handled apart because the exponent below would divide by zero; 127 and 128 stay, the
        // rest go to 0 or 255.
        t = n < 127 ? 0 : 127;
    } else {
        t = int32_t(std::trunc(std::pow(n / 127.5, 127.0 / double(127 - amount)) * 127.0));
    }
    return low ? t : 255 - t;
}

int32_t Imager::eightQueenCheck(const uint8_t* pixel1, const uint8_t* pixel2, const uint8_t* pixel3) {
    std::array<uint8_t, 9> v{};
    std::memcpy(v.data(), pixel1, 3);
    std::memcpy(v.data() + 3, pixel2, 3);
    std::memcpy(v.data() + 6, pixel3, 3);
    std::sort(v.begin(), v.end());
    // Grey pixels repeat each value three times, so 10, 50 and 200 give 200 - 10 = 190.
    return int32_t(v[6]) - int32_t(v[2]);
}

}  // namespace lumetor::scan
