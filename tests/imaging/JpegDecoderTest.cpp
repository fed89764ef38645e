/*
 * Feeds encoded test pages to JpegDecoder in numbered blocks and checks the rows that come back
 * through a callback. A call that carries the last-block flag returns after the page has ended, so
 * tests read the row count right behind it. Index 0 starts the next page on the same decoder,
 * whether the one before finished, failed, timed out or was cancelled. RowLog records rows under a
 * lock, since they can arrive while the test is still sending blocks.
 */
#include "JpegDecoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "JpegTestImages.h"

namespace lumetor::imaging {

using namespace lumetor::testing;
using namespace std::chrono_literals;

namespace {

// Short waits so the time-out case runs in a fraction of a second.
constexpr JpegDecoderTiming kFastTiming{5ms, 300ms};
// For pages that end with their last block: a time-out far beyond any stall of
// a loaded machine between two blocks, so it never cuts such a page short.
constexpr JpegDecoderTiming kSteadyTiming{5ms, 30000ms};

// Record of delivered rows, shared by the test and whichever thread delivers them. Tests read the
// vectors without the lock only once the page has ended. length and components hold the values of
// the most recent row.
struct RowLog {
    std::mutex mutex;
    std::vector<uint32_t> indices;
    std::vector<std::vector<uint8_t>> rows;
    uint64_t length = 0;
    uint32_t components = 0;
    // Turned off for a large page where only the row count and length are checked; rows then stays
    // empty.
    bool keepRows = true;

    JpegRowHandler handler() {
        return [this](uint32_t index, const uint8_t* data, uint64_t len, uint32_t comps) {
            std::lock_guard<std::mutex> guard(mutex);
            indices.push_back(index);
            if (keepRows) rows.emplace_back(data, data + len);
            length = len;
            components = comps;
        };
    }
    std::size_t count() {
        std::lock_guard<std::mutex> guard(mutex);
        return indices.size();
    }
};

// Sends the blocks as one page from index 0 and flags the last, so the page has ended when this
// returns. With an empty list no call is made and no page starts.
void feed(JpegDecoder& decoder, const std::vector<std::vector<uint8_t>>& blocks, RowLog& log,
          JpegPageGeometry expected = {}, uint64_t scale = 1) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        decoder.decodeBlockData(i, blocks[i].data(), blocks[i].size(), i + 1 == blocks.size(), scale, log.handler(),
                                expected);
    }
}

class JpegDecoderTest : public ::testing::Test {
protected:
    // Members initialise in this order and each later one is built from the one before it.
    // Expected pixels come from reference_ and not from page_ because JPEG encoding is lossy. A
    // row is 120 * 3 = 360 bytes.
    TestImage page_ = makeTestPage(120, 80, 3);
    std::vector<uint8_t> jpeg_ = encodeJpeg(page_);
    TestImage reference_ = decodeJpeg(jpeg_);
};

}  // namespace

TEST_F(JpegDecoderTest, OneBlockPageDeliversEveryRowBeforeTheCallReturns) {
    JpegDecoder decoder(kSteadyTiming);
    RowLog log;
    feed(decoder, {jpeg_}, log);
    ASSERT_EQ(log.count(), 80u);
    for (uint32_t i = 0; i < 80; ++i) EXPECT_EQ(log.indices[i], i);
    EXPECT_EQ(log.length, 360u);
    EXPECT_EQ(log.components, 3u);
    for (uint32_t i = 0; i < 80; ++i) {
        const auto* expected = reference_.pixels.data() + i * 360;
        ASSERT_TRUE(std::equal(log.rows[i].begin(), log.rows[i].end(), expected)) << "row " << i;
    }
}

TEST_F(JpegDecoderTest, ManySmallBlocksDecodeLikeOne) {
    JpegDecoder decoder(kSteadyTiming);
    RowLog log;
    // Cuts every 97 bytes take no notice of JPEG segment borders, so the decoder has to be able to
    // stop and resume inside one.
    feed(decoder, splitIntoBlocks(jpeg_, 97), log);
    ASSERT_EQ(log.count(), 80u);
    // Entropy-coded data is read in sequence and DC values are stored as differences, so a slip at
    // an earlier block border would tend to carry on into the last row.
    EXPECT_EQ(log.rows.back(), std::vector<uint8_t>(reference_.pixels.end() - 360, reference_.pixels.end()));
}

TEST_F(JpegDecoderTest, RowsGoWhereTheRowBufferSaysAndTheHandlerGetsThemThere) {
    // Every second row into memory of the caller's; the others into the decoder's own.
    JpegDecoder decoder(kSteadyTiming);
    RowLog log;
    std::vector<uint8_t> caller(80 * 360, 0);
    std::vector<bool> inCallerMemory(80, false);
    JpegRowBuffer buffer = [&](uint32_t index, uint64_t length) -> uint8_t* {
        EXPECT_EQ(length, 360u);
        // nullptr leaves the row to the decoder's own memory. The others are packed by index, so
        // row 2 starts at byte 720.
        return index % 2 == 0 ? caller.data() + index * length : nullptr;
    };
    JpegRowHandler handler = [&](uint32_t index, const uint8_t* row, uint64_t length, uint32_t components) {
        // Compares addresses, not pixels: a row handed over from other memory does not count, even
        // with the same content.
        inCallerMemory[index] = row == caller.data() + index * length;
        log.handler()(index, row, length, components);
    };
    const auto blocks = splitIntoBlocks(jpeg_, 97);
    for (std::size_t i = 0; i < blocks.size(); ++i)
        decoder.decodeBlockData(i, blocks[i].data(), blocks[i].size(), i + 1 == blocks.size(), 1, handler, {}, {},
                                buffer);
    ASSERT_EQ(log.count(), 80u);
    for (uint32_t i = 0; i < 80; ++i) {
        EXPECT_EQ(inCallerMemory[i], i % 2 == 0) << "row " << i;
        const auto* expected = reference_.pixels.data() + i * 360;
        ASSERT_TRUE(std::equal(log.rows[i].begin(), log.rows[i].end(), expected)) << "row " << i;
        if (i % 2 == 0) {
            // The pixels must still be in the caller's buffer after the page has ended, not only
            // during the callback.
            EXPECT_TRUE(std::equal(log.rows[i].begin(), log.rows[i].end(), caller.data() + i * 360));
        }
    }
}

TEST_F(JpegDecoderTest, WaitsForLateBlocksAndResumes) {
    JpegDecoder decoder(kSteadyTiming);
    RowLog log;
    // The added 1 keeps a remainder from making a fourth block: 3001 bytes cut at 1000 would leave
    // one byte over, while cut at 1001 they give 1001, 1001 and 999.
    const auto blocks = splitIntoBlocks(jpeg_, jpeg_.size() / 3 + 1);
    ASSERT_EQ(blocks.size(), 3u);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The pause gives the decoder time to use up its input and run dry, yet stays far below
        // the 30-second time-out.
        if (i > 0) std::this_thread::sleep_for(100ms);
        decoder.decodeBlockData(i, blocks[i].data(), blocks[i].size(), i + 1 == blocks.size(), log.handler());
    }
    EXPECT_EQ(log.count(), 80u);
}

TEST_F(JpegDecoderTest, NoFurtherBlockEndsThePageAfterTheTimeOut) {
    JpegDecoder decoder(kFastTiming);
    RowLog log;
    const auto blocks = splitIntoBlocks(jpeg_, jpeg_.size() / 2 + 1);
    std::atomic<bool> ended{false};
    std::atomic<std::chrono::steady_clock::duration> endedAfter{};
    // Taken before the block is sent, so the measured time includes the whole wait for input and
    // the lower bound below holds on a slow machine too.
    const auto started = std::chrono::steady_clock::now();
    decoder.decodeBlockData(0, blocks[0].data(), blocks[0].size(), false, 1, log.handler(), {}, [&](JpegPageResult) {
        // Stored before ended is set, so the time is already there once the waiting loop sees the
        // flag.
        endedAfter = std::chrono::steady_clock::now() - started;
        ended = true;
    });
    // The last block never comes: the page must end by itself, and not before the time-out.
    while (std::chrono::steady_clock::now() - started < 30s && !ended) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(ended.load()) << "the page did not end without its last block";
    EXPECT_GE(endedAfter.load(), kFastTiming.inputTimeout);
    const std::size_t partial = log.count();
    // Rows decoded from the first half are delivered, and the missing rest is not filled in as
    // rows.
    EXPECT_GT(partial, 0u);
    EXPECT_LT(partial, 80u);
    RowLog next;
    // The new page starts at index 0 although the one before never got its last-block flag.
    feed(decoder, {jpeg_}, next);
    EXPECT_EQ(next.count(), 80u);
}

TEST_F(JpegDecoderTest, TruncatedAndCorruptPagesEndEarlyWithoutWaiting) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        bool someRows;
    };
    std::vector<uint8_t> truncated(jpeg_.begin(), jpeg_.begin() + static_cast<std::ptrdiff_t>(jpeg_.size() / 2));
    std::vector<uint8_t> corrupt = jpeg_;
    for (std::size_t i = corrupt.size() / 3; i < corrupt.size() / 3 + 64; ++i) corrupt[i] = 0xFF;
    std::vector<uint8_t> headerOnly(jpeg_.begin(), jpeg_.begin() + 20);
    std::vector<uint8_t> garbage(500, 0x5A);
    // A sample precision the library refuses: a fatal error while reading the header.
    std::vector<uint8_t> badPrecision = jpeg_;
    for (std::size_t i = 0; i + 4 < badPrecision.size(); ++i) {
        // In a baseline frame header the marker FF C0 is followed by a two-byte length and then
        // the sample precision, which puts the precision four bytes after the start of the marker.
        if (badPrecision[i] == 0xFF && badPrecision[i + 1] == 0xC0) {
            badPrecision[i + 4] = 9;
            break;
        }
    }
    const Case cases[] = {
        {"truncated", truncated, true},         {"corrupt", corrupt, false},
        {"header only", headerOnly, false},     {"not a JPEG", garbage, false},
        {"bad precision", badPrecision, false},
    };
    for (const Case& c : cases) {
        // The time-out is 60 seconds and the limit checked below is 5, so a page that passes
        // cannot have ended by timing out.
        JpegDecoder decoder(JpegDecoderTiming{5ms, 60000ms});
        RowLog log;
        std::atomic<int> pageEnds{0};
        const auto started = std::chrono::steady_clock::now();
        const auto blocks = splitIntoBlocks(c.data, 400);
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // The page-end callback goes along with each block but must run once for the page. The
            // 500 bytes of garbage arrive as 400 and 100, so a second block follows even if the
            // first already proved unreadable.
            decoder.decodeBlockData(i, blocks[i].data(), blocks[i].size(), i + 1 == blocks.size(), 1, log.handler(), {},
                                    [&](JpegPageResult) { ++pageEnds; });
        }
        EXPECT_EQ(pageEnds.load(), 1) << c.name << ": the page end comes however the page ended";
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << c.name;
        EXPECT_LE(log.count(), 80u) << c.name;
        // A false someRows asks for nothing; it does not demand zero rows.
        if (c.someRows) {
            EXPECT_GT(log.count(), 0u) << c.name;
        }
        if (std::string(c.name) == "bad precision") {
            EXPECT_EQ(log.count(), 0u);
        }
        // The decoder stays usable.
        RowLog next;
        feed(decoder, {jpeg_}, next);
        EXPECT_EQ(next.count(), 80u) << c.name;
    }
}

TEST_F(JpegDecoderTest, APageThatDiffersFromTheRequestDeliversNoRow) {
    const TestImage grey = makeTestPage(120, 80, 1);
    const auto greyJpeg = encodeJpeg(grey);
    const auto narrow = encodeJpeg(makeTestPage(100, 80, 3));
    struct Case {
        const char* name;
        const std::vector<uint8_t>* data;
        JpegPageGeometry expected;
        std::size_t rows;
    };
    // A mismatch has to be found before the first row goes out, which is why the count is 0 and
    // not part of a page. A height of 0 leaves the height unchecked while width and components
    // still apply.
    const Case cases[] = {
        {"grey page in a colour job", &greyJpeg, {120, 80, 3}, 0},
        {"narrower page", &narrow, {120, 80, 3}, 0},
        {"shorter page", &jpeg_, {120, 96, 3}, 0},
        {"matching page", &jpeg_, {120, 80, 3}, 80},
        {"unchecked height", &jpeg_, {120, 0, 3}, 80},
    };
    for (const Case& c : cases) {
        JpegDecoder decoder(kSteadyTiming);
        RowLog log;
        feed(decoder, {*c.data}, log, c.expected);
        EXPECT_EQ(log.count(), c.rows) << c.name;
    }
}

TEST(JpegDecoderScale, PreviewScaleFourOnAFullPage) {
    const auto jpeg = encodeJpeg(makeTestPage(2556, 3512, 3), 75);
    JpegDecoder decoder(kSteadyTiming);
    RowLog log;
    log.keepRows = false;
    // The expected geometry is the size before scaling. Scale 4 divides it evenly: 3512 / 4 = 878
    // rows of 2556 / 4 = 639 pixels.
    feed(decoder, splitIntoBlocks(jpeg, 65536), log, {2556, 3512, 3}, 4);
    EXPECT_EQ(log.count(), 878u);
    EXPECT_EQ(log.length, 639u * 3);
}

TEST_F(JpegDecoderTest, CancelStopsThePageAndTheNextPageDecodes) {
    JpegDecoder decoder(kSteadyTiming);
    RowLog log;
    std::atomic<int> delivered{0};
    JpegDecoder* self = &decoder;
    const auto blocks = splitIntoBlocks(jpeg_, 200);
    auto handler = [&](uint32_t, const uint8_t*, uint64_t, uint32_t) {
        // Cancels from inside the row callback, so cancelDecode must not wait there for the page
        // to end. No further row may follow the tenth.
        if (++delivered == 10) self->cancelDecode();
    };
    // Blocks of the cancelled page keep arriving and must neither revive it nor deliver more rows.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        decoder.decodeBlockData(i, blocks[i].data(), blocks[i].size(), i + 1 == blocks.size(), handler);
    }
    EXPECT_EQ(delivered.load(), 10);
    feed(decoder, {jpeg_}, log);
    EXPECT_EQ(log.count(), 80u);
}

TEST_F(JpegDecoderTest, BlocksBeyondThePageOrAlreadyPassedAreNotStored) {
    JpegDecoder decoder(kSteadyTiming);
    RowLog log;
    const auto blocks = splitIntoBlocks(jpeg_, jpeg_.size() / 2 + 1);
    EXPECT_TRUE(decoder.decodeBlockData(0, blocks[0].data(), blocks[0].size(), false, log.handler()));
    // A skipped index leaves an empty slot that hands over nothing.
    EXPECT_TRUE(decoder.decodeBlockData(2, blocks[1].data(), blocks[1].size(), false, log.handler()));
    // Index 1 lies behind index 2, which has already been accepted, so it is refused although
    // nothing was ever sent under it.
    EXPECT_FALSE(decoder.decodeBlockData(1, blocks[1].data(), blocks[1].size(), false, log.handler()));
    // An index equal to kMaxPageBlocks is already out of range. The block is refused but carries
    // the last-block flag, and the full count read right after relies on this call letting the
    // page finish.
    EXPECT_FALSE(decoder.decodeBlockData(kMaxPageBlocks, blocks[1].data(), blocks[1].size(), true, log.handler()));
    EXPECT_EQ(log.count(), 80u);
}

TEST_F(JpegDecoderTest, WholeImageInMemory) {
    RowLog log;
    // The static call needs no decoder object and takes the image in one piece, with the rows
    // delivered by the time it returns.
    EXPECT_TRUE(JpegDecoder::decodeImageData(jpeg_.data(), jpeg_.size(), log.handler()));
    EXPECT_EQ(log.count(), 80u);
    RowLog none;
    const std::vector<uint8_t> garbage(300, 0x11);
    EXPECT_FALSE(JpegDecoder::decodeImageData(garbage.data(), garbage.size(), none.handler()));
    EXPECT_EQ(none.count(), 0u);
    // A length of zero is refused even though the pointer leads to a valid image.
    EXPECT_FALSE(JpegDecoder::decodeImageData(jpeg_.data(), 0, none.handler()));
}

TEST(JpegDecoderTablesOnly, AStreamWithoutAnImageEndsThePage) {
    // Start and end of image with nothing between: the library reads it as tables only.
    const std::vector<uint8_t> tablesOnly = {0xFF, 0xD8, 0xFF, 0xD9};
    JpegDecoder decoder(kSteadyTiming);
    RowLog log;
    std::atomic<bool> ended{false};
    // Runs on another thread because a decoder stuck on this input would never return. The test
    // can then notice that after 30 seconds and cancel it.
    auto job = std::async(std::launch::async, [&] {
        decoder.decodeBlockData(0, tablesOnly.data(), tablesOnly.size(), true, 1, log.handler(), {},
                                [&](JpegPageResult) { ended = true; });
    });
    const bool returned = job.wait_for(30s) == std::future_status::ready;
    if (!returned) decoder.cancelDecode();  // let the decoder go so the test can end
    // The job refers to locals of this test, so it has to be over before they go out of scope.
    job.wait();
    EXPECT_TRUE(returned) << "the decoder kept reading the same tables";
    EXPECT_TRUE(ended.load());
    EXPECT_EQ(log.count(), 0u);
}

}  // namespace lumetor::imaging
