/*
 * Feeds ImageTransform one row at a time through its three jobs, reducing the resolution,
 * mirroring a row in place and turning a page by 180 degrees, and checks the bytes and row numbers
 * that come out. Output arrives through a callback, which Collector supplies and which copies what
 * it is given. Zoom keeps a counter of output rows and one saved row between calls, and rotation
 * keeps the page so far, so rows go in by ascending index. Most zoom results are checked against a
 * double formula: three neighbouring pixels weighted 0.19, 0.62 and 0.19, truncated, then weighted
 * again with the same sum over the saved row.
 */
#include "ImageTransform.h"

#include "CpuFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace lumetor::imaging {

namespace {

// One output row with its bytes copied out, so that it can still be compared after the transformer
// has gone on to later rows.
struct Emitted {
    uint64_t index;
    std::vector<uint8_t> bytes;
    uint64_t channels;
};

// The callback from block() captures this collector by address, so the collector must stay in
// place and outlive the calls it is handed to. Rows are appended in the order they arrive, which
// lets the tests check the order as well as the content.
struct Collector {
    std::vector<Emitted> rows;
    ImageTransform::RowBlock block() {
        return [this](uint64_t index, const uint8_t* data, uint64_t length, uint64_t channels) {
            rows.push_back({index, std::vector<uint8_t>(data, data + length), channels});
        };
    }
};

std::vector<uint8_t> filledRow(std::size_t length, uint8_t value) { return std::vector<uint8_t>(length, value); }

}  // namespace

TEST(ImageTransformZoom, EqualResolutionsPassRowsThroughUntouched) {
    ImageTransform transform;
    Collector out;
    const std::vector<uint8_t> row = {1, 2, 3, 4, 5, 6};
    for (uint64_t i = 0; i < 3; ++i) transform.zoom(true, i, row.data(), row.size(), 300, 3, 300, out.block());
    ASSERT_EQ(out.rows.size(), 3u);
    for (uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out.rows[i].index, i);
        EXPECT_EQ(out.rows[i].bytes, row);
    }
    // With nothing to reduce, the counter of output rows is not used: the rows leave under their
    // own index and the counter stays at 0.
    EXPECT_EQ(transform.oldYValue(), 0);
}

TEST(ImageTransformZoom, DisabledDoesNothing) {
    ImageTransform transform;
    Collector out;
    const std::vector<uint8_t> row = {1, 2, 3};
    // The enabled call only saves row 0. Row 2 would complete the group of three and give an
    // output row if zoom were on, so the empty result shows that the flag is obeyed in the middle
    // of a page too.
    transform.zoom(true, 0, row.data(), 3, 300, 1, 100, out.block());
    transform.zoom(false, 1, row.data(), 3, 300, 1, 100, out.block());
    transform.zoom(false, 2, row.data(), 3, 300, 1, 100, out.block());
    EXPECT_TRUE(out.rows.empty());
    EXPECT_EQ(transform.oldYValue(), 0);
}

TEST(ImageTransformZoom, ThreeHundredToOneHundredTakesTheLastPixelBlendedWithTheSavedRow) {
    ImageTransform transform;
    Collector out;
    // Row 0 is all zeros so that a stale saved row would show. Row 1 has to replace it: blended
    // with row 0, the result would be trunc(0.19 * 28 + 0) = 5 instead of 52.
    const std::vector<uint8_t> row0 = {0, 0, 0}, row1 = {40, 50, 60}, row2 = {10, 20, 30};
    transform.zoom(true, 0, row0.data(), 3, 300, 1, 100, out.block());
    transform.zoom(true, 1, row1.data(), 3, 300, 1, 100, out.block());
    EXPECT_TRUE(out.rows.empty()) << "rows 0 and 1 are saved";
    transform.zoom(true, 2, row2.data(), 3, 300, 1, 100, out.block());
    ASSERT_EQ(out.rows.size(), 1u);
    EXPECT_EQ(out.rows[0].index, 0u);
    ASSERT_EQ(out.rows[0].bytes.size(), 1u);
    // v = trunc(0.19*20 + 0.62*30 + 0.19*30) = trunc(28.1) = 28;
    // Q over row 1 = 0.19*50 + 0.62*60 + 0.19*60 = 58.1; trunc(0.19*28 + 0.81*58.1).
    const int v = 28;
    const double q = 0.19 * 50 + 0.62 * 60 + 0.19 * 60;
    EXPECT_EQ(out.rows[0].bytes[0], static_cast<int>(0.19 * v + 0.62 * q + 0.19 * q));
    EXPECT_EQ(out.rows[0].bytes[0], 52);
    // The counter has moved on to 1, the number of rows written so far. A source row y is written
    // when trunc((y + 1) * target / source) differs from the counter, and saved when it is equal:
    // here rows 0 and 1 give 0, row 2 gives 1.
    EXPECT_EQ(transform.oldYValue(), 1);
}

TEST(ImageTransformZoom, ThreeHundredToTwoHundredBlendsBothOutputRowsWithTheFirstOfTheGroup) {
    ImageTransform transform;
    Collector out;
    // Pixels 10, 20, 30, 40, 50, 60 (grey); each row adds its index * 3 to every pixel.
    auto row = [](uint8_t add) {
        std::vector<uint8_t> r = {10, 20, 30, 40, 50, 60};
        for (auto& b : r) b = static_cast<uint8_t>(b + add);
        return r;
    };
    const auto r0 = row(0), r1 = row(3), r2 = row(6), r3 = row(9);
    transform.zoom(true, 0, r0.data(), 6, 300, 1, 200, out.block());
    EXPECT_TRUE(out.rows.empty());
    transform.zoom(true, 1, r1.data(), 6, 300, 1, 200, out.block());
    transform.zoom(true, 2, r2.data(), 6, 300, 1, 200, out.block());
    transform.zoom(true, 3, r3.data(), 6, 300, 1, 200, out.block());
    ASSERT_EQ(out.rows.size(), 2u) << "row 3 is saved";
    EXPECT_EQ(out.rows[0].index, 0u);
    EXPECT_EQ(out.rows[1].index, 1u);
    // Six pixels at r = 2/3 give four output bytes: pixels 1, 2, 4, 5 (m = 1, 2, 3, 4).
    // Pixel 1 (hasPrev, hasNext), pixel 2 (hasPrev; (s+2)r = 2.67 differs from 2), ...
    const double r = 200.0 / 300.0;
    // Computes an output row independently of the transformer. A source pixel s is taken when
    // trunc((s + 1) * r) moves past the last value taken, h; for s = 0 to 5 that value is 0, 1, 2,
    // 2, 3, 4, so pixels 0 and 3 are skipped.
    auto expected = [&](const std::vector<uint8_t>& src, const std::vector<uint8_t>& saved) {
        // The small addend keeps a product that lands just under a whole number from losing a byte
        // when it is truncated: 6 * 2/3 must give 4, not 3.
        std::vector<uint8_t> bytes(static_cast<std::size_t>(6 * r + 0.00001), 0);
        int h = 0;
        std::size_t pos = 0;
        for (int s = 0; s < 6; ++s) {
            const int m = static_cast<int>((s + 1) * r + 0.00001);
            if (m == h) continue;
            const bool prev = s >= 1 && s * r + 0.00001 != m;
            // The last pixel has no right neighbour and stands in for it. For the first output
            // row, pixel 5 gives v = trunc(0.19 * 53 + 0.81 * 63) = 61 and q = 0.19 * 50 + 0.81 *
            // 60 = 58.1, so the byte is trunc(58.651) = 58.
            const bool next = s + 1 < 6 && (s + 2) * r + 0.00001 != m;
            if (prev) {
                const double right = next ? src[s + 1] : src[s];
                const int v = static_cast<int>(0.19 * src[s - 1] + 0.62 * src[s] + 0.19 * right);
                const double qr = next ? saved[s + 1] : saved[s];
                const double q = 0.19 * saved[s - 1] + 0.62 * saved[s] + 0.19 * qr;
                bytes[pos] = static_cast<uint8_t>(static_cast<int>(0.19 * v + 0.62 * q + 0.19 * q));
            }
            pos += 1;
            h = m;
        }
        return bytes;
    };
    EXPECT_EQ(out.rows[0].bytes, expected(r1, r0));
    // Row 2 is blended with row 0 and not with row 1, because a row that is written is not saved.
    // Had row 1 been saved, q would be 3 higher and the result about 0.81 * 3 = 2.43 higher,
    // enough to change the bytes.
    EXPECT_EQ(out.rows[1].bytes, expected(r2, r0));
    EXPECT_EQ(out.rows[0].bytes.size(), 4u);
    EXPECT_NE(out.rows[0].bytes[0], 0) << "pixel 1 has a left neighbour";
}

TEST(ImageTransformZoom, ColourRowsFilterEachChannelAndPageRowsRunWithoutGaps) {
    ImageTransform transform;
    Collector out;
    // 300 -> 75: output pixel j from source pixel 4j + 3 of row 4j + 3.
    std::vector<uint8_t> row(3 * 8);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 10);
    const uint64_t rows = 3508;
    for (uint64_t i = 0; i < rows; ++i) transform.zoom(true, i, row.data(), row.size(), 300, 3, 75, out.block());
    // One output row for every four source rows: 3508 / 4 = 877. The index check below then
    // catches a row skipped or written twice anywhere along a full-length page.
    ASSERT_EQ(out.rows.size(), 877u);
    for (std::size_t k = 0; k < out.rows.size(); ++k) ASSERT_EQ(out.rows[k].index, k);
    ASSERT_EQ(out.rows[0].bytes.size(), 6u);
    // Equal rows: the blend of v with Q == v' leaves trunc(v + tiny) per channel.
    for (int k = 0; k < 3; ++k) {
        const int left = 2 * 3 + k, mid = 3 * 3 + k, right = 4 * 3 + k;
        const int v = static_cast<int>(0.19 * row[left] + 0.62 * row[mid] + 0.19 * row[right]);
        const double q = 0.19 * row[left] + 0.62 * row[mid] + 0.19 * row[right];
        EXPECT_EQ(out.rows[0].bytes[k], static_cast<int>(0.19 * v + 0.62 * q + 0.19 * q)) << "channel " << k;
    }
    // A new page restarts the output rows at 0.
    out.rows.clear();
    // Nothing is called between the two pages. Row index 0 alone has to reset the counter, which
    // stands at 877 here; eight more rows then give 8 / 4 = 2 output rows.
    for (uint64_t i = 0; i < 8; ++i) transform.zoom(true, i, row.data(), row.size(), 300, 3, 75, out.block());
    ASSERT_EQ(out.rows.size(), 2u);
    EXPECT_EQ(out.rows[0].index, 0u);
}

TEST(ImageTransformZoom, OutputPixelsAndRowsAreCentredOnTheLastSourceOfTheirGroup) {
    // 300 -> 100: output pixel j from source pixel 3j + 2 of row 3j + 2, blended
    // with row 3j + 1; 300 -> 75: pixel 4j + 3 of row 4j + 3, blended with row 4j + 2.
    struct Case {
        uint64_t dstRes;
        int group;
    };
    for (const Case c : {Case{100, 3}, Case{75, 4}}) {
        const int pixels = 4 * c.group, rows = 3 * c.group;
        // The values run from 20 to 230, so they fit a byte and are never 0, and they vary with
        // both row and column, so that a pixel taken from the wrong place is likely to show.
        auto value = [](int y, int x) { return static_cast<uint8_t>((x * 37 + y * 91) % 211 + 20); };
        std::vector<std::vector<uint8_t>> source(rows, std::vector<uint8_t>(pixels));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < pixels; ++x) source[y][x] = value(y, x);
        ImageTransform transform;
        Collector out;
        for (int y = 0; y < rows; ++y) {
            transform.zoom(true, y, source[y].data(), pixels, 300, 1, c.dstRes, out.block());
        }
        ASSERT_EQ(out.rows.size(), 3u) << c.dstRes;
        for (int j = 0; j < 3; ++j) {
            // For a group of 3 and j = 1 this is source row 5, the last of its group, and the
            // saved row is row 4, the last one before it that gave no output.
            const auto& row = source[c.group * j + c.group - 1];
            const auto& saved = source[c.group * j + c.group - 2];
            ASSERT_EQ(out.rows[j].index, static_cast<uint64_t>(j));
            ASSERT_EQ(out.rows[j].bytes.size(), 4u);
            for (int p = 0; p < 4; ++p) {
                // For a group of 4 and p = 1 this is pixel 7. Its right neighbour, pixel 8,
                // already belongs to the next group, so the filter reaches across the group's
                // edge.
                const int s = c.group * p + c.group - 1;
                const int right = p < 3 ? s + 1 : s;  // the row's last pixel repeats itself
                const int v = static_cast<int>(0.19 * row[s - 1] + 0.62 * row[s] + 0.19 * row[right]);
                const double q = 0.19 * saved[s - 1] + 0.62 * saved[s] + 0.19 * saved[right];
                EXPECT_EQ(out.rows[j].bytes[p], static_cast<int>(0.19 * v + 0.62 * q + 0.19 * q))
                    << c.dstRes << " dpi, row " << j << ", pixel " << p;
            }
        }
    }
}

TEST(ImageTransformZoom, NeverWritesPastTheOutputRow) {
    // Lengths where the pixel walk reaches one pixel more than the byte count allows.
    ImageTransform transform;
    for (uint64_t length = 3; length < 3000; length += 3) {
        std::vector<uint8_t> row(length, 200);
        // Row 0 is saved and rows 1 and 2 are written, so the callback runs twice for a length.
        // Starting again at row 0 lets the same transformer take the next, longer row.
        for (uint64_t i = 0; i < 3; ++i) {
            transform.zoom(true, i, row.data(), length, 300, 3, 200,
                           [&](uint64_t, const uint8_t*, uint64_t n, uint64_t) {
                               // The length follows from the byte count, not from whole pixels: a
                               // row of one colour pixel, 3 bytes, gives 2 bytes. A failed ASSERT
                               // in here leaves just the callback, and the loops go on.
                               ASSERT_EQ(n, static_cast<uint64_t>(length * (2.0 / 3.0) + 0.00001));
                           });
        }
    }
}

// The whole-number path against the double formula it stands for, on every
// reduction the scan window can ask for, grey and colour, over pages that
// reach the places where the two can differ (flat areas make whole-number sums).
TEST(ImageTransformZoom, ExactArithmeticWritesTheDoubleFormulasBytes) {
    if (!hasAvx2()) GTEST_SKIP() << "the exact path needs AVX2; without it both are the double formula";
    struct Page {
        const char* name;
        uint32_t width, height;
        std::function<uint8_t(uint32_t, uint32_t, uint32_t)> value;  // (x, y, channel)
    };
    // A fixed seed gives the same noise in every run, so a mismatch can be reproduced.
    std::mt19937 random(5);
    std::vector<uint8_t> noise(1 << 20);
    for (auto& byte : noise) byte = static_cast<uint8_t>(random());
    const Page pages[] = {
        {"random", 1001, 120,
         [&](uint32_t x, uint32_t y, uint32_t c) { return noise[(y * 3011 + x * 3 + c) % noise.size()]; }},
        // Every flat value, three rows each, so that both rows of a blend are flat too.
        {"flat rows", 257, 3 * 256, [](uint32_t, uint32_t y, uint32_t) { return static_cast<uint8_t>(y / 3); }},
        {"white", 2551, 12, [](uint32_t, uint32_t, uint32_t) { return uint8_t{255}; }},
        {"steps", 640, 48,
         [](uint32_t x, uint32_t y, uint32_t c) { return static_cast<uint8_t>((x / 5) * 7 + (y / 4) * 13 + c * 50); }},
    };
    for (const Page& page : pages) {
        for (uint64_t channels : {1u, 3u}) {
            for (uint64_t target : {200u, 100u, 75u}) {
                // The weights add up to 1, so a flat area of value n should give n on paper, but
                // the double sum can fall just below it and be truncated to n - 1. The exact path
                // has to give that same byte. Both transformers are new for each combination, so
                // no row or counter is left over from another page.
                ImageTransform exact(RowArithmetic::Exact), reference(RowArithmetic::Double);
                Collector exactOut, referenceOut;
                std::vector<uint8_t> row(page.width * channels);
                for (uint32_t y = 0; y < page.height; ++y) {
                    for (uint32_t x = 0; x < page.width; ++x)
                        for (uint32_t c = 0; c < channels; ++c) row[x * channels + c] = page.value(x, y, c);
                    exact.zoom(true, y, row.data(), row.size(), 300, channels, target, exactOut.block());
                    reference.zoom(true, y, row.data(), row.size(), 300, channels, target, referenceOut.block());
                }
                const std::string what = std::string(page.name) + ", " + std::to_string(channels) + " channels, " +
                                         std::to_string(target) + " dpi";
                ASSERT_EQ(exactOut.rows.size(), referenceOut.rows.size()) << what;
                // Without this, two paths that both wrote nothing would pass as equal.
                ASSERT_FALSE(exactOut.rows.empty()) << what;
                for (std::size_t k = 0; k < exactOut.rows.size(); ++k) {
                    ASSERT_EQ(exactOut.rows[k].index, referenceOut.rows[k].index) << what;
                    ASSERT_EQ(exactOut.rows[k].bytes, referenceOut.rows[k].bytes) << what << ", output row " << k;
                }
            }
        }
    }
}

// A page's rows shared out in ranges over several transformers, each range
// resumed from the row counter and the last row saved before it (as the row
// workers take them), give the rows of one transformer that takes them all,
// wherever the ranges are cut, short and long rows and rows without bytes included.
TEST(ImageTransformZoom, RangesResumedFromTheCounterAndTheSavedRowGiveOneTransformersRows) {
    constexpr uint32_t kRows = 90;
    std::mt19937 random(11);
    for (uint64_t channels : {1u, 3u}) {
        for (uint64_t target : {200u, 100u, 75u, 150u, 299u}) {
            // Sizes that do not divide evenly into the groups put the cuts at different places in
            // them: ranges of 5 rows at 300 to 100 start at rows 0, 5 and 10, which are places 0,
            // 2 and 1 of a group of three.
            for (uint32_t rangeRows : {1u, 2u, 5u, 7u, 16u}) {
                ImageTransform whole;
                // The ranges go round three transformers, so a worker coming to its next range
                // still holds the state of one that ended two ranges earlier. It must be resumed
                // before its first row, or it would go on from an old counter and an old saved
                // row.
                ImageTransform workers[3];
                Collector wholeOut, rangesOut;
                int32_t counter = 0;
                std::vector<uint8_t> saved;
                bool haveSaved = false;
                for (uint32_t y = 0; y < kRows; ++y) {
                    // Mostly whole rows, now and then a short one or one without bytes.
                    const uint64_t length = (y % 11 == 5 ? 40 : 61) * channels;
                    std::vector<uint8_t> row(length);
                    for (auto& byte : row) byte = static_cast<uint8_t>(random());
                    const uint8_t* bytes = y % 13 == 12 ? nullptr : row.data();
                    whole.zoom(true, y, bytes, length, 300, channels, target, wholeOut.block());
                    ImageTransform& worker = workers[(y / rangeRows) % 3];
                    if (y % rangeRows == 0) {
                        // Before any row has been saved, as at row 0, there is just the counter to
                        // hand over.
                        if (haveSaved)
                            worker.resumeZoom(counter, saved.data(), saved.size());
                        else
                            worker.resumeZoom(counter);
                    }
                    // Works out from the counter and the row number alone what zoom will do with
                    // this row, so no pixels are needed to prepare a range. It must come after the
                    // resume above, which needs the counter as it stood before this row. At 200
                    // dpi, row 1 takes the counter from 0 to 1; a worker resumed with 1 would save
                    // that row instead of writing it.
                    const auto step = ImageTransform::zoomStep(counter, y, bytes != nullptr, 300, target);
                    if (step.effect == ImageTransform::ZoomEffect::Saved) {
                        // The row is kept at its own length, since a short row may be the saved
                        // one while the row blended with it is longer.
                        saved = row;
                        haveSaved = true;
                    }
                    counter = step.oldYValue;
                    worker.zoom(true, y, bytes, length, 300, channels, target, rangesOut.block());
                }
                const std::string what = std::to_string(channels) + " channels, " + std::to_string(target) +
                                         " dpi, ranges of " + std::to_string(rangeRows);
                ASSERT_EQ(rangesOut.rows.size(), wholeOut.rows.size()) << what;
                ASSERT_FALSE(wholeOut.rows.empty()) << what;
                for (std::size_t k = 0; k < wholeOut.rows.size(); ++k) {
                    ASSERT_EQ(rangesOut.rows[k].index, wholeOut.rows[k].index) << what;
                    ASSERT_EQ(rangesOut.rows[k].bytes, wholeOut.rows[k].bytes) << what << ", output row " << k;
                }
            }
        }
    }
}

TEST(ImageTransformMirror, ReversesPixelsAndKeepsBytesInsideAPixel) {
    struct Case {
        std::vector<uint8_t> in;
        uint8_t channels;
        std::vector<uint8_t> out;
    };
    // Buffers that cannot be mirrored stay as they are: 5 bytes are not a whole number of 3-byte
    // pixels, and two channels are left alone even when the length fits. An odd count of pixels
    // keeps its middle one in place.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 1, {5, 4, 3, 2, 1}},       {{1, 2, 3, 4}, 1, {4, 3, 2, 1}},
        {{1, 2, 3, 4, 5, 6}, 3, {4, 5, 6, 1, 2, 3}}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, {7, 8, 9, 4, 5, 6, 1, 2, 3}},
        {{1, 2, 3, 4, 5}, 3, {1, 2, 3, 4, 5}},       {{1, 2, 3, 4}, 2, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> buffer = c.in;
        ImageTransform::mirrorImageBuffer(buffer.data(), static_cast<uint32_t>(buffer.size()), c.channels);
        EXPECT_EQ(buffer, c.out) << "length " << c.in.size() << " channels " << int(c.channels);
    }
}

TEST(ImageTransformRotate, HandsThePageBackLastRowFirstEachMirrored) {
    ImageTransform transform;
    // The other rotation tests go without this call and expect complete pages too, so it is not a
    // precondition for rotate180.
    transform.reservePageRows(4);
    Collector out;
    const uint64_t n = 4;
    for (uint64_t i = 0; i < n; ++i) {
        const std::vector<uint8_t> row = {uint8_t(i), uint8_t(10 + i), uint8_t(20 + i)};
        // The row vector lives for one turn of the loop while the page comes back at the last
        // call, so the checks hold only if the bytes were copied. Nothing can leave earlier,
        // because the first output row is the last one in.
        transform.rotate180(i, row.data(), row.size(), 1, i + 1 == n, out.block());
        if (i + 1 < n) {
            EXPECT_TRUE(out.rows.empty());
        }
    }
    ASSERT_EQ(out.rows.size(), n);
    for (uint64_t k = 0; k < n; ++k) {
        // For k = 0 the source is row 3, which went in as 3, 13, 23 and must come out as 23, 13,
        // 3.
        const uint64_t source = n - 1 - k;
        EXPECT_EQ(out.rows[k].index, k);
        EXPECT_EQ(out.rows[k].bytes,
                  (std::vector<uint8_t>{uint8_t(20 + source), uint8_t(10 + source), uint8_t(source)}));
    }
    EXPECT_EQ(transform.pageSize(), 0u);
}

TEST(ImageTransformRotate, CancelDropsTheHeldPage) {
    ImageTransform transform;
    Collector out;
    const auto a = filledRow(6, 1);
    transform.rotate180(0, a.data(), 6, 3, false, out.block());
    transform.rotate180(1, a.data(), 6, 3, false, out.block());
    transform.cancel();
    EXPECT_EQ(transform.pageSize(), 0u);
    const auto b = filledRow(6, 2);
    // A page of one row, flagged as the last. If the two rows from before the cancel were still
    // held, three rows would come out here.
    transform.rotate180(0, b.data(), 6, 3, true, out.block());
    ASSERT_EQ(out.rows.size(), 1u);
    EXPECT_EQ(out.rows[0].bytes, b);
}

TEST(ImageTransformRotate, RowsOfUnequalLengthLeaveWithTheirOwnLength) {
    ImageTransform transform;
    Collector out;
    // Each row is filled with one value, so mirroring does not change it and the checks below see
    // just the order and the lengths. The 9-byte row comes out first, so the held page cannot be
    // cut into rows by a single common length.
    const auto shortRow = filledRow(3, 1), longRow = filledRow(9, 2);
    transform.rotate180(0, shortRow.data(), 3, 3, false, out.block());
    transform.rotate180(1, shortRow.data(), 3, 3, false, out.block());
    transform.rotate180(2, longRow.data(), 9, 3, true, out.block());
    ASSERT_EQ(out.rows.size(), 3u);
    EXPECT_EQ(out.rows[0].bytes, longRow);
    EXPECT_EQ(out.rows[1].bytes, shortRow);
    EXPECT_EQ(out.rows[2].bytes, shortRow);
}

TEST(ImageTransformRotate, AShortPageIsHandedBackByFinishPage) {
    ImageTransform transform;
    Collector out;
    transform.finishPage(out.block());
    EXPECT_TRUE(out.rows.empty()) << "nothing held";
    // End flag without a block: the page stays held.
    for (uint8_t i = 0; i < 3; ++i) {
        const auto row = filledRow(2, i);
        transform.rotate180(i, row.data(), 2, 1, i == 2, nullptr);
    }
    // The size counts bytes, not rows: three rows of 2 bytes each.
    EXPECT_EQ(transform.pageSize(), 6u);
    // Does what the last-row flag does when a block is given: the rows come out last first, and
    // the held page is then empty.
    transform.finishPage(out.block());
    ASSERT_EQ(out.rows.size(), 3u);
    EXPECT_EQ(out.rows[0].bytes, filledRow(2, 2));
    EXPECT_EQ(out.rows[2].bytes, filledRow(2, 0));
    EXPECT_EQ(transform.pageSize(), 0u);
}

}  // namespace lumetor::imaging
