// How a page's decode ended, as the job needs to know it: a page whose data
// was damaged is not a complete page even when libjpeg filled in every row;
// and blocks are not kept once the decoder is past them.
#include "JpegDecoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <random>
#include <vector>

#include "JpegTestImages.h"

namespace lumetor::imaging {
namespace {

using namespace std::chrono_literals;
using lumetor::testing::encodeJpeg;
using lumetor::testing::makeTestPage;
using lumetor::testing::splitIntoBlocks;

constexpr JpegDecoderTiming kSteadyTiming{5ms, 30000ms};
constexpr std::size_t kBlockSize = 1024;
constexpr uint32_t kRandomSeed = 15;

std::vector<uint8_t> randomBytes(std::size_t size) {
    std::mt19937 generator(kRandomSeed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(byte(generator));
    return bytes;
}

// Decodes the blocks as one page; answers how the page's decode ended.
JpegPageResult decodePage(JpegDecoder& decoder, const std::vector<std::vector<uint8_t>>& blocks, uint32_t& rows) {
    std::promise<JpegPageResult> ended;
    rows = 0;
    const JpegRowHandler countRows = [&rows](uint32_t, const uint8_t*, uint64_t, uint32_t) { ++rows; };
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        decoder.decodeBlockData(i, blocks[i].data(), blocks[i].size(), i + 1 == blocks.size(), 1, countRows, {},
                                [&ended](JpegPageResult result) { ended.set_value(result); });
    }
    return ended.get_future().get();
}

TEST(JpegDecoderDamageTest, DamagedDataMakesThePageDamagedAndHarmlessWarningsDoNot) {
    const auto image = makeTestPage(320, 240, 3);
    const auto jpeg = encodeJpeg(image);
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> blocks;
        bool complete;
    };
    auto noisyThird = splitIntoBlocks(jpeg, kBlockSize);
    ASSERT_GT(noisyThird.size(), 4u);
    noisyThird[2] = randomBytes(noisyThird[2].size());
    // Bytes of no use between the entropy data and the end marker: a warning only.
    auto extraneous = jpeg;
    extraneous.insert(extraneous.end() - 2, {0x00, 0x11, 0x22, 0x33});
    auto cutShort = splitIntoBlocks(jpeg, kBlockSize);
    cutShort.resize(cutShort.size() / 2);
    const Case cases[] = {
        {"Whole", splitIntoBlocks(jpeg, kBlockSize), true},
        {"RandomBytesInABlock", noisyThird, false},
        {"ExtraneousBytesBeforeTheEndMarker", splitIntoBlocks(extraneous, kBlockSize), true},
        {"CutShort", cutShort, false},
    };
    for (const auto& c : cases) {
        JpegDecoder decoder(kSteadyTiming);
        uint32_t rows = 0;
        const JpegPageResult result = decodePage(decoder, c.blocks, rows);
        EXPECT_EQ(result == JpegPageResult::Complete, c.complete) << c.name;
        // libjpeg hands out every row of a damaged page, filled with grey: the rows alone do not tell.
        if (c.complete) {
            EXPECT_EQ(rows, image.height) << c.name;
        }
    }
}

TEST(JpegDecoderDamageTest, ARowHandlerThatThrowsFailsThePageOnly) {
    const auto jpeg = encodeJpeg(makeTestPage(64, 48, 1));
    JpegDecoder decoder(kSteadyTiming);
    std::promise<JpegPageResult> ended;
    decoder.decodeBlockData(
        0, jpeg.data(), jpeg.size(), true, 1,
        [](uint32_t, const uint8_t*, uint64_t, uint32_t) { throw std::bad_alloc(); }, {},
        [&ended](JpegPageResult result) { ended.set_value(result); });
    EXPECT_EQ(ended.get_future().get(), JpegPageResult::OutOfMemory);
    // The decoder's thread lives on: the next page decodes.
    uint32_t rows = 0;
    EXPECT_EQ(decodePage(decoder, splitIntoBlocks(jpeg, kBlockSize), rows), JpegPageResult::Complete);
    EXPECT_EQ(rows, 48u);
}

TEST(JpegDecoderDamageTest, BlocksAreNotKeptOnceTheDecoderIsPastThem) {
    const auto jpeg = encodeJpeg(makeTestPage(320, 240, 3));
    const auto blocks = splitIntoBlocks(jpeg, kBlockSize);
    JpegDecoder decoder(kSteadyTiming);
    std::promise<JpegPageResult> ended;
    auto endedFuture = ended.get_future();
    const JpegRowHandler ignoreRows = [](uint32_t, const uint8_t*, uint64_t, uint32_t) {};
    // The whole image, its last block not flagged: the decode ends at the image's end marker.
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        decoder.decodeBlockData(i, blocks[i].data(), blocks[i].size(), false, 1, ignoreRows, {},
                                [&ended](JpegPageResult result) { ended.set_value(result); });
    }
    ASSERT_EQ(endedFuture.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(endedFuture.get(), JpegPageResult::Complete);
    EXPECT_EQ(decoder.storedBytes(), 0u);
    // A scanner that goes on sending: nothing more is held for a page already decoded.
    const std::vector<uint8_t> filler(64 * 1024, 0xA5);
    for (std::size_t i = blocks.size(); i < blocks.size() + 100; ++i)
        decoder.decodeBlockData(i, filler.data(), filler.size(), false, 1, ignoreRows);
    EXPECT_LT(decoder.storedBytes(), filler.size());
}

}  // namespace
}  // namespace lumetor::imaging
