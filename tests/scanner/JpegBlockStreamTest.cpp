/*
 * Feeds JpegBlockStream from a scripted byte source and checks which blocks of a page reach the
 * sink and how the read ends. A block is a 20-byte header followed by its data; readPage pulls
 * both through the reader callback and hands blocks on until the last flag, a fault or a stop.
 * ScriptedSource stands in for the connection and can fail a chosen read, while Delivered records
 * what came out. Both must outlive the callbacks they give out, which hold pointers to them.
 */
#include "JpegBlockStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

namespace lumetor::scan {
namespace {

// The size is at bytes 8 to 11 and the index at 14 and 15, low byte first: index 768 is 0x0300,
// stored as 0x00 and then 0x03. Bytes not set here stay 0.
std::vector<uint8_t> header(uint32_t size, bool last, uint16_t index) {
    std::vector<uint8_t> h(20, 0);
    std::memcpy(h.data(), "TWAINJPG", 8);
    h[8] = uint8_t(size);
    h[9] = uint8_t(size >> 8);
    h[10] = uint8_t(size >> 16);
    h[11] = uint8_t(size >> 24);
    h[12] = last ? 1 : 0;
    h[14] = uint8_t(index);
    h[15] = uint8_t(index >> 8);
    return h;
}

// A byte source with planned failures: each entry is either bytes to serve or
// a failed read.
struct ScriptedSource {
    std::vector<uint8_t> bytes;
    size_t position = 0;
    std::deque<size_t> failAtReadNumber;  // read numbers (from 0) that fail without consuming
    size_t reads = 0;

    void add(const std::vector<uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
    void addBlock(uint16_t index, bool last, size_t size, uint8_t fill) {
        add(header(uint32_t(size), last, index));
        add(std::vector<uint8_t>(size, fill));
    }

    JpegBlockStream::ReadExactly reader() {
        return [this](uint8_t* out, uint32_t length) {
            const size_t n = reads++;
            // Compares the front entry alone, so the numbers must be listed in rising order. A
            // failed read is counted too, so the retry gets the next number.
            if (!failAtReadNumber.empty() && failAtReadNumber.front() == n) {
                failAtReadNumber.pop_front();
                return false;
            }
            // Too few bytes left makes the read fail with position unchanged; nothing is served in
            // part.
            if (bytes.size() - position < length) return false;
            std::memcpy(out, bytes.data() + position, length);
            position += length;
            return true;
        };
    }
};

// Appends across calls, so a page read in two attempts shows up as one list. The data pointer is
// dropped, because these tests compare index, length and end flag.
struct Delivered {
    std::vector<uint16_t> indices;
    std::vector<uint64_t> lengths;
    std::vector<bool> ends;
    JpegBlockStream::BlockSink sink() {
        return [this](uint16_t index, const uint8_t*, uint64_t length, bool end) {
            indices.push_back(index);
            lengths.push_back(length);
            ends.push_back(end);
        };
    }
};

const std::atomic<bool> kNoStop{false};

TEST(JpegBlockStream, DeliversTheBlocksOfAPageUntilTheLast) {
    struct Block {
        uint16_t index;
        bool last;
        size_t size;
    };
    struct Case {
        const char* name;
        std::vector<Block> sent;
        std::vector<uint16_t> indices;
        std::vector<uint64_t> lengths;
        std::vector<bool> ends;
    };
    const Case cases[] = {
        {"in order", {{0, false, 100}, {1, false, 50}, {2, true, 10}}, {0, 1, 2}, {100, 50, 10}, {false, false, true}},
        {"empty blocks are skipped but an empty last ends the page",
         {{0, false, 0}, {1, false, 20}, {2, true, 0}},
         {1, 2},
         {20, 0},
         {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSource source;
        for (const Block& block : c.sent)
            source.addBlock(block.index, block.last, block.size, uint8_t(block.index + 1));
        JpegBlockStream stream(source.reader());
        Delivered got;
        EXPECT_EQ(stream.readPage(got.sink(), kNoStop), JpegBlockStream::Result::PageComplete);
        EXPECT_EQ(got.indices, c.indices);
        EXPECT_EQ(got.lengths, c.lengths);
        EXPECT_EQ(got.ends, c.ends);
    }
}

TEST(JpegBlockStream, FailedDataReadResumesWithTheSameHeader) {
    ScriptedSource source;
    source.addBlock(0, false, 100, 1);
    source.addBlock(1, true, 10, 2);
    // Read 0 takes the header of block 0. After the failure the source still stands at the data,
    // so a second readPage that looked for a new header would meet fill bytes instead of the
    // magic.
    source.failAtReadNumber = {1};  // the data read of block 0
    JpegBlockStream stream(source.reader());
    Delivered got;
    EXPECT_EQ(stream.readPage(got.sink(), kNoStop), JpegBlockStream::Result::ReadFailed);
    EXPECT_TRUE(got.indices.empty());
    EXPECT_EQ(stream.readPage(got.sink(), kNoStop), JpegBlockStream::Result::PageComplete);
    EXPECT_EQ(got.indices, (std::vector<uint16_t>{0, 1}));
}

TEST(JpegBlockStream, RejectsIndicesAndSizesThePageCannotHold) {
    struct Case {
        const char* name;
        uint16_t secondIndex;
        uint32_t secondSize;
        JpegBlockStream::Result want;
    };
    const Case cases[] = {
        {"skipped index", 2, 10, JpegBlockStream::Result::BadBlockIndex},
        {"repeated index", 0, 10, JpegBlockStream::Result::BadBlockIndex},
        {"index 768", 768, 10, JpegBlockStream::Result::BadBlockIndex},
        {"size over the cap", 1, kMaxJpegBlockDataSize + 1, JpegBlockStream::Result::BlockTooLarge},
        {"size of 4 GiB less one", 1, 0xFFFFFFFF, JpegBlockStream::Result::BlockTooLarge},
    };
    for (const auto& c : cases) {
        ScriptedSource source;
        source.addBlock(0, false, 10, 1);
        // Sends a header without data, so the refusal has to come from the header: trying to read
        // the data would run out of bytes and give ReadFailed.
        source.add(header(c.secondSize, true, c.secondIndex));
        JpegBlockStream stream(source.reader());
        Delivered got;
        EXPECT_EQ(stream.readPage(got.sink(), kNoStop), c.want) << c.name;
        EXPECT_EQ(got.indices.size(), 1u) << c.name;
    }
}

TEST(JpegBlockStream, PageEndsOnceItsDataPassesThePageLimit) {
    SCAN_SETPARAMETER page{};
    page.WidthPixels = 96;
    page.HeightPixels = 64;
    page.BitsPerPixel = 24;
    const uint64_t limit = maxPageDataSize(page);
    // The raw page is 96 * 64 * 3 = 18432 bytes; the limit multiplies that by the ratio and adds
    // the headroom.
    EXPECT_EQ(limit, 96u * 64 * 3 * kMaxCompressedToRawRatio + kCompressedPageHeadroom);
    ScriptedSource source;
    const size_t blockSize = 16 * 1024;
    const size_t blocksWithin = limit / blockSize;
    // Adds one block more than fits, and none carries the last flag, so the limit is what has to
    // end the page.
    for (size_t i = 0; i <= blocksWithin; ++i) source.addBlock(uint16_t(i), false, blockSize, 0x11);
    JpegBlockStream stream(source.reader());
    stream.startPage(limit);
    Delivered got;
    EXPECT_EQ(stream.readPage(got.sink(), kNoStop), JpegBlockStream::Result::PageTooLarge);
    // Every block within the limit came; the one that would pass it did not.
    EXPECT_EQ(got.indices.size(), blocksWithin);
}

TEST(JpegBlockStream, IndexCheckHoldsUpToTheLastAllowedBlock) {
    // 767 blocks before it: index 767 is the last one a page can hold.
    ScriptedSource source;
    for (uint16_t i = 0; i < 767; ++i) source.addBlock(i, false, 1, 0);
    // The last flag lets the page close at the highest index; the test of refused indices covers
    // 768.
    source.addBlock(767, true, 1, 0);
    JpegBlockStream stream(source.reader());
    Delivered got;
    EXPECT_EQ(stream.readPage(got.sink(), kNoStop), JpegBlockStream::Result::PageComplete);
    EXPECT_EQ(got.indices.back(), 767);
}

TEST(JpegBlockStream, BadMagicAndStopEndTheRead) {
    ScriptedSource bad;
    // A full 20 bytes, so the header read succeeds and the magic is what fails.
    bad.add(std::vector<uint8_t>(20, 'x'));
    JpegBlockStream badStream(bad.reader());
    Delivered none;
    EXPECT_EQ(badStream.readPage(none.sink(), kNoStop), JpegBlockStream::Result::BadHeader);

    ScriptedSource source;
    source.addBlock(0, false, 5, 1);
    source.addBlock(1, true, 5, 1);
    JpegBlockStream stream(source.reader());
    // Set before the read starts, yet one block is expected: the stop takes effect after block 0
    // has been delivered.
    std::atomic<bool> stop{true};
    Delivered got;
    EXPECT_EQ(stream.readPage(got.sink(), stop), JpegBlockStream::Result::Stopped);
    EXPECT_EQ(got.indices.size(), 1u);
}

}  // namespace
}  // namespace lumetor::scan
