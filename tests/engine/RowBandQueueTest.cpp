// The row bands of the staged row pipeline and the bounded queue that takes
// them from one stage's thread to the next.
#include "RowBandQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace lumetor::scan {
namespace {

// Long enough for a producer that should be held back to have run on.
constexpr std::chrono::milliseconds kHeldBackWait{50};
// How long a producer dawdles over some bands, so that later ones overtake them.
constexpr std::chrono::microseconds kSlowBandDelay{300};

TEST(RowBandTest, RowsWrittenInPlaceAndCopiedKeepTheirBytesAsTheBandGrows) {
    // Rows of 5 bytes: the first band's worth fits without growing, the rest
    // make the band move its bytes.
    constexpr uint64_t kRow = 5;
    RowBand band;
    std::vector<std::vector<uint8_t>> expected;
    for (uint64_t i = 0; i < 3 * kRowsPerBand; ++i) {
        std::vector<uint8_t> row(kRow, static_cast<uint8_t>(i + 1));
        if (i % 3 == 0) {
            band.addRow(i, row.data(), kRow);
        } else {
            uint8_t* space = band.rowSpace(kRow);
            ASSERT_TRUE(band.isRowSpace(space));
            std::copy(row.begin(), row.end(), space);
            band.addRowInSpace(i, kRow);
        }
        // Room handed out and not added is not a row, and the next one takes its place.
        std::fill_n(band.rowSpace(kRow), kRow, 0xEE);
        expected.push_back(row);
    }
    ASSERT_EQ(band.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RowBandItem& item = band.items[i];
        EXPECT_EQ(item.index, i);
        ASSERT_EQ(item.length, kRow);
        EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(), band.rowBytes(item))) << "row " << i;
    }
    EXPECT_FALSE(band.isRowSpace(nullptr));
    band.clear();
    EXPECT_TRUE(band.items.empty());
    EXPECT_TRUE(band.isRowSpace(band.rowSpace(kRow))) << "a cleared band starts at its beginning";
}

TEST(RowBandQueueTest, BandsArriveInOrderAndTheProducerWaitsUntilAllAreDone) {
    constexpr uint64_t kBands = 200;
    constexpr uint64_t kRow = 3;
    RowBandQueue queue(4, 2);
    std::vector<uint64_t> seen;
    std::atomic<uint64_t> done{0};
    std::thread consumer([&] {
        RowBand band;
        while (queue.pop(band)) {
            for (const RowBandItem& item : band.items) {
                seen.push_back(item.index);
                EXPECT_EQ(band.rowBytes(item)[0], static_cast<uint8_t>(item.index)) << "row " << item.index;
            }
            // A slow stage now and then, so that the queue fills up too.
            if (band.items.front().index % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // Counted before the band is handed back: done() may let waitUntilDone() return at once.
            done.fetch_add(1);
            queue.done(band);
        }
    });
    RowBand band;
    for (uint64_t i = 0; i < kBands; ++i) {
        const uint8_t row[kRow] = {static_cast<uint8_t>(i), 1, 2};
        band.addRow(i, row, kRow);
        queue.push(band);
        EXPECT_TRUE(band.items.empty()) << "push hands back an empty band";
        if (i % 37 == 0) {
            queue.waitUntilDone();
            EXPECT_EQ(done.load(), i + 1);
        }
    }
    queue.waitUntilDone();
    EXPECT_EQ(done.load(), kBands);
    queue.stop();
    consumer.join();
    std::vector<uint64_t> expected(kBands);
    for (uint64_t i = 0; i < kBands; ++i) expected[i] = i;
    EXPECT_EQ(seen, expected);
}

TEST(RowBandQueueTest, AFullQueueHoldsTheProducerBackUntilABandIsTaken) {
    RowBandQueue queue(2, 0);
    std::atomic<int> pushed{0};
    std::thread producer([&] {
        RowBand band;
        for (int i = 0; i < 3; ++i) {
            band.add(RowBandItem::Kind::Canceled, static_cast<uint64_t>(i));
            queue.push(band);
            pushed.fetch_add(1);
        }
    });
    while (pushed.load() < 2) std::this_thread::yield();
    std::this_thread::sleep_for(kHeldBackWait);
    EXPECT_EQ(pushed.load(), 2) << "the third band waits for room";
    RowBand band;
    ASSERT_TRUE(queue.pop(band));
    EXPECT_EQ(band.items.front().index, 0u);
    producer.join();
    EXPECT_EQ(pushed.load(), 3);
    // After a stop the bands still queued come out, then nothing.
    queue.stop();
    for (uint64_t expected : {1u, 2u}) {
        ASSERT_TRUE(queue.pop(band));
        EXPECT_EQ(band.items.front().index, expected);
    }
    EXPECT_FALSE(queue.pop(band));
}

TEST(RowBandQueueTest, ABandIsReusedOldestFirstOnceEnoughOthersAreSpare) {
    constexpr uint64_t kRow = 8;
    constexpr std::size_t kReuseAfter = 2;
    RowBandQueue queue(8, kReuseAfter);
    RowBand band;
    std::vector<const uint8_t*> buffers;
    // Each band through the queue and back; a band's buffer tells it apart.
    const auto cycle = [&] {
        buffers.push_back(band.rowSpace(kRow));
        band.addRowInSpace(0, kRow);
        queue.push(band);
        RowBand taken;
        EXPECT_TRUE(queue.pop(taken));
        queue.done(taken);
    };
    for (std::size_t i = 0; i <= kReuseAfter; ++i) {
        cycle();
        EXPECT_EQ(std::count(buffers.begin(), buffers.end(), band.rowSpace(kRow)), 0)
            << "with " << i << " spare at the push, a new band";
    }
    cycle();
    EXPECT_EQ(band.rowSpace(kRow), buffers[0]) << "the oldest spare band comes back, with its buffer";
    EXPECT_TRUE(band.items.empty());
}

// Bands finished out of turn by several producers come out in the order of
// their numbers; a full queue of later bands lets the one the consumer waits
// for in, so that the line never stops.
TEST(RowBandQueueTest, InSequenceOrderBandsFromSeveralProducersComeOutByTheirNumbers) {
    constexpr uint64_t kBands = 300;
    constexpr int kProducers = 4;
    RowBandQueue queue(2, 0, RowBandQueue::Order::BySequence);
    std::atomic<uint64_t> next{1};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            RowBand band;
            for (uint64_t sequence = next.fetch_add(1); sequence <= kBands; sequence = next.fetch_add(1)) {
                // Some bands take longer, so that later ones overtake them.
                if (sequence % 7 == static_cast<uint64_t>(p)) std::this_thread::sleep_for(kSlowBandDelay);
                band.add(RowBandItem::Kind::Canceled, sequence);
                band.sequence = sequence;
                queue.push(band);
            }
        });
    }
    std::vector<uint64_t> seen;
    RowBand band;
    while (seen.size() < kBands && queue.pop(band)) {
        seen.push_back(band.items.front().index);
        queue.done(band);
    }
    for (std::thread& producer : producers) producer.join();
    queue.waitUntilDone();
    std::vector<uint64_t> expected(kBands);
    for (uint64_t i = 0; i < kBands; ++i) expected[i] = i + 1;
    EXPECT_EQ(seen, expected);
}

// Several consumers take the bands of one producer; each is taken once, and
// waitUntilDone waits for the last of them, whichever consumer has it.
TEST(RowBandQueueTest, SeveralConsumersTakeEachBandOnce) {
    constexpr uint64_t kBands = 400;
    constexpr int kConsumers = 4;
    RowBandQueue queue(3, 1);
    std::vector<std::atomic<int>> taken(kBands);
    std::atomic<uint64_t> done{0};
    std::vector<std::thread> consumers;
    for (int c = 0; c < kConsumers; ++c) {
        consumers.emplace_back([&] {
            RowBand band;
            while (queue.pop(band)) {
                taken[band.items.front().index].fetch_add(1);
                done.fetch_add(1);
                queue.done(band);
            }
        });
    }
    RowBand band;
    for (uint64_t i = 0; i < kBands; ++i) {
        band.add(RowBandItem::Kind::Canceled, i);
        queue.push(band);
        if (i % 53 == 0) {
            queue.waitUntilDone();
            EXPECT_EQ(done.load(), i + 1);
        }
    }
    queue.waitUntilDone();
    EXPECT_EQ(done.load(), kBands);
    queue.stop();
    for (std::thread& consumer : consumers) consumer.join();
    for (uint64_t i = 0; i < kBands; ++i) EXPECT_EQ(taken[i].load(), 1) << "band " << i;
}

}  // namespace
}  // namespace lumetor::scan
