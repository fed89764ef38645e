/*
 * Drives PreviewBitmaps through the life of an image: drawImage starts it white and returns its
 * generation, appendImage adds rows under that generation, and a reader takes the display bytes
 * and the range of changed rows. Rows under an older generation are dropped, which keeps a late
 * row of one image out of the next. Pixels reach the display by two routes, row by row while
 * appending and through a rebuild, and the last test runs appends on a second thread.
 */
#include "PreviewBitmaps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using lumetor::scan::BitmapView;
using lumetor::scan::ChangedRows;
using lumetor::scan::Imager;
using lumetor::scan::kPreviewBW;
using lumetor::scan::kPreviewColored;
using lumetor::scan::kPreviewGray;
using lumetor::scan::PreviewBitmaps;
using lumetor::scan::ToneSettings;
using lumetor::scan::ToneTable;

// Copies the pixels inside the callback, where the view is handed out. A view without data leaves
// the result empty, and that is how a cleared image shows up.
std::vector<uint8_t> displayBytes(const PreviewBitmaps& bitmaps) {
    std::vector<uint8_t> out;
    bitmaps.readDisplay([&](const BitmapView& v) {
        if (v.data) out.assign(v.data, v.data + v.bytesPerRow * size_t(v.height));
    });
    return out;
}

std::vector<uint8_t> rowOf(uint32_t pixels, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> row;
    for (uint32_t i = 0; i < pixels; ++i) row.insert(row.end(), {r, g, b});
    return row;
}

TEST(PreviewBitmaps, NewImageIsWhiteAndRowsFillItFromTheTop) {
    PreviewBitmaps bitmaps;
    const auto generation = bitmaps.drawImage(4, 3);
    EXPECT_TRUE(bitmaps.hasImage());
    EXPECT_EQ(bitmaps.masterCopy(), std::vector<uint8_t>(4 * 3 * 3, 255));
    const auto row = rowOf(4, 1, 2, 3);
    EXPECT_EQ(bitmaps.appendImage(generation, row.data(), 12, 1), 1u);
    EXPECT_EQ(bitmaps.rowPointer(), 1u);
    const auto master = bitmaps.masterCopy();
    EXPECT_EQ(std::vector<uint8_t>(master.begin(), master.begin() + 12), row);
    EXPECT_EQ(master[12], 255);
}

TEST(PreviewBitmaps, AppendClampsRowLengthAndRowCount) {
    PreviewBitmaps bitmaps;
    const auto generation = bitmaps.drawImage(2, 2);
    // Rows of 4 pixels into an image 2 wide: each row's first 6 bytes; 3 rows into 2.
    std::vector<uint8_t> rows;
    for (uint8_t i = 0; i < 3; ++i) {
        const auto row = rowOf(4, uint8_t(10 * i), uint8_t(10 * i + 1), uint8_t(10 * i + 2));
        rows.insert(rows.end(), row.begin(), row.end());
    }
    // The stride of 12 steps over whole source rows while only 2 * 3 = 6 bytes of each are kept.
    // The third row, made of 20, 21, 22, finds no room, so the count returned is 2.
    EXPECT_EQ(bitmaps.appendImage(generation, rows.data(), 12, 3), 2u);
    EXPECT_EQ(bitmaps.masterCopy(), (std::vector<uint8_t>{0, 1, 2, 0, 1, 2, 10, 11, 12, 10, 11, 12}));
    EXPECT_EQ(bitmaps.appendImage(generation, rows.data(), 12, 1), 0u);  // full
    // A short row fills only its own bytes.
    const auto next = bitmaps.drawImage(2, 1);
    const uint8_t shortRow[3] = {7, 8, 9};
    EXPECT_EQ(bitmaps.appendImage(next, shortRow, 3, 1), 1u);
    EXPECT_EQ(bitmaps.masterCopy(), (std::vector<uint8_t>{7, 8, 9, 255, 255, 255}));
}

TEST(PreviewBitmaps, RowsOfAnOlderImageAndRowsWithoutAnImageAreDropped) {
    PreviewBitmaps bitmaps;
    const auto first = bitmaps.drawImage(2, 2);
    const auto row = rowOf(2, 0, 0, 0);
    const auto second = bitmaps.drawImage(2, 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(bitmaps.appendImage(first, row.data(), 6, 1), 0u);
    EXPECT_EQ(bitmaps.masterCopy(), std::vector<uint8_t>(12, 255));
    EXPECT_EQ(bitmaps.appendImage(second, nullptr, 6, 1), 0u);
    bitmaps.clearImage();
    EXPECT_FALSE(bitmaps.hasImage());
    EXPECT_EQ(bitmaps.appendImage(second, row.data(), 6, 1), 0u);
    // After clearImage even the current generation is refused, because there is no image to fill.
    EXPECT_EQ(bitmaps.appendImage(bitmaps.generation(), row.data(), 6, 1), 0u);
    EXPECT_TRUE(displayBytes(bitmaps).empty());
}

// The order of toning and grey conversion matters, since grey copies the third byte. Appending
// tones first: blue 200 becomes b200 and is copied to all three bytes. The rebuild converts first
// to 200, 200, 200 and then tones each channel, so red and green get n200 and blue gets b200.
TEST(PreviewBitmaps, GreyRowsAreTonedBeforeConversionAndRebuildsConvertFirst) {
    PreviewBitmaps bitmaps;
    ToneSettings tone;
    tone.gammaB = 2.0;  // red and green neutral, blue lifted
    bitmaps.setToneSettings(tone);
    bitmaps.setColorMode(kPreviewGray);
    const auto generation = bitmaps.drawImage(1, 1);
    const uint8_t pixel[3] = {10, 20, 200};
    bitmaps.appendImage(generation, pixel, 3, 1);
    ToneTable neutral{}, blue{};
    Imager::initGammaLUT(neutral, 1.0, 0, 0);
    Imager::initGammaLUT(blue, 2.0, 0, 0);
    // Stops the test if the two tables agree at 200, as the two orders could not then be told
    // apart.
    ASSERT_NE(neutral[200], blue[200]);
    const uint8_t b200 = uint8_t(blue[200]), n200 = uint8_t(neutral[200]);
    EXPECT_EQ(displayBytes(bitmaps), (std::vector<uint8_t>{b200, b200, b200}));

    bitmaps.updateImageRepBuffer();
    EXPECT_EQ(displayBytes(bitmaps), (std::vector<uint8_t>{n200, n200, b200}));
}

TEST(PreviewBitmaps, EachModeShowsItsOwnImageAfterTheFullRebuild) {
    PreviewBitmaps bitmaps;
    const auto generation = bitmaps.drawImage(1, 1);
    const uint8_t pixel[3] = {10, 20, 130};
    bitmaps.appendImage(generation, pixel, 3, 1);
    // Prepares the images of all three modes, so that setColorMode alone is enough to switch what
    // is displayed below.
    bitmaps.updateImageRepBufferAndBufferAll();
    struct Case {
        int32_t mode;
        std::vector<uint8_t> shown;
    };
    const Case cases[] = {
        {kPreviewColored, {10, 20, 130}}, {kPreviewGray, {130, 130, 130}}, {kPreviewBW, {255, 255, 255}}};
    for (const auto& c : cases) {
        bitmaps.setColorMode(c.mode);
        EXPECT_EQ(displayBytes(bitmaps), c.shown) << c.mode;
    }
    EXPECT_EQ(bitmaps.grayCopy(), (std::vector<uint8_t>{130, 130, 130}));
}

TEST(PreviewBitmaps, ToneSettingsAreKeptWithinTheFormulasRanges) {
    PreviewBitmaps bitmaps;
    // The values are brightness, contrast and the gammas for red, green and blue, each outside its
    // range.
    bitmaps.setToneSettings({500, -500, 0.0, -2.0, 100.0});
    const ToneSettings kept = bitmaps.toneSettings();
    EXPECT_EQ(kept.brightness, lumetor::scan::kMaxBrightness);
    EXPECT_EQ(kept.contrast, lumetor::scan::kMinContrast);
    EXPECT_EQ(kept.gammaR, lumetor::scan::kMinGamma);
    EXPECT_EQ(kept.gammaG, lumetor::scan::kMinGamma);
    EXPECT_EQ(kept.gammaB, lumetor::scan::kMaxGamma);
}

TEST(PreviewBitmaps, ThePainterLearnsWhichRowsChanged) {
    PreviewBitmaps bitmaps;
    const auto generation = bitmaps.drawImage(2, 5);
    ChangedRows all = bitmaps.takeChangedRows();
    EXPECT_EQ(all.from, 0);
    EXPECT_EQ(all.to, 5);
    // Taking the range also resets it, so a second call without new rows is empty. The range is
    // half-open: 0 to 5 covers rows 0 to 4.
    EXPECT_TRUE(bitmaps.takeChangedRows().empty());
    const auto rows = rowOf(4, 1, 1, 1);
    bitmaps.appendImage(generation, rows.data(), 6, 2);
    const ChangedRows two = bitmaps.takeChangedRows();
    EXPECT_EQ(two.from, 0);
    EXPECT_EQ(two.to, 2);
    bitmaps.appendImage(generation, rows.data(), 6, 1);
    bitmaps.appendImage(generation, rows.data(), 6, 1);
    // Two appends between reads merge into one range, rows 2 and 3.
    const ChangedRows coalesced = bitmaps.takeChangedRows();
    EXPECT_EQ(coalesced.from, 2);
    EXPECT_EQ(coalesced.to, 4);
}

// Rows from the decoding thread while the main thread starts, rebuilds, reads and
// clears images: no torn state, and no row of an older image lands in a newer one.
TEST(PreviewBitmaps, AppendsFromAnotherThreadRaceWithNothing) {
    PreviewBitmaps bitmaps;
    constexpr int64_t kWidth = 64, kHeight = 48;
    constexpr int kImages = 50;
    std::atomic<uint64_t> target{bitmaps.drawImage(kWidth, kHeight)};
    std::atomic<bool> stop{false};
    // Black rows make a wrong landing visible, since a new image is white.
    const auto black = rowOf(kWidth, 0, 0, 0);
    std::thread decoder([&] {
        while (!stop.load()) bitmaps.appendImage(target.load(), black.data(), uint32_t(black.size()), 1);
    });
    for (int i = 0; i < kImages; ++i) {
        const uint64_t stale = target.load();
        bitmaps.clearImage();
        // From here the decoder's rows carry a stale generation until the new one is published.
        const uint64_t fresh = bitmaps.drawImage(kWidth, kHeight);
        bitmaps.appendImage(stale, black.data(), uint32_t(black.size()), 1);
        EXPECT_EQ(bitmaps.masterCopy()[0], 255) << "a stale row landed in image " << i;
        // Published only after the check: once the decoder has this generation, its black rows may
        // rightly fill row 0, and the check would fail.
        target.store(fresh);
        bitmaps.updateImageRepBufferAndBufferAll();
        (void)displayBytes(bitmaps);
        (void)bitmaps.takeChangedRows();
    }
    stop.store(true);
    // The thread uses bitmaps, target and stop by reference, so it has to end before they go out
    // of scope.
    decoder.join();
}

}  // namespace
