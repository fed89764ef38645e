#pragma once
// A bounded queue of row bands between the threads of the staged row
// pipeline: producers fill bands and queue them (waiting while the queue is
// full), consumers take them and say when each is done, and a producer can
// wait until everything queued is done. Bands leave in the order queued, or,
// where several workers hand on the bands of an earlier queue, in the order of
// those bands' numbers. Bands are reused, with their buffers, oldest first and
// only once `reuseAfter` others are spare: the next stage has just read the
// newest one, and its rows are still in that core's cache, so that writing
// over them at once would cost the producer the time to take them back (about
// 8 % of the decode at 300 dpi). New bands are made only while no more than
// `reuseAfter` are spare, so the spare ones are never more than the bands in
// use and those.

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace lumetor::scan {

struct RowBandItem {
    enum class Kind {
        Row,
        Canceled,  // the job was cancelled when this row came
        SavedRow,  // first in a band: the row the resolution change saved before it
        Failure,   // the row work failed here: what it threw is the band's `failure`
    };
    Kind kind = Kind::Row;
    uint64_t index = 0;   // row index
    uint64_t offset = 0;  // into the band's bytes
    uint64_t length = 0;
    bool hasBytes = true;  // a row handed over without a buffer has none
};

// Rows a band holds before it is queued (the last band of a page may hold
// fewer). A band is cut where the resolution change needs nothing of the rows
// before it; where that does not come, at kMaxRowsPerBand with the saved row
// copied in.
inline constexpr std::size_t kRowsPerBand = 16;
inline constexpr std::size_t kMaxRowsPerBand = 2 * kRowsPerBand;

// The rows of a band, in one buffer that is kept when the band is reused. A
// row can be written straight into the band: rowSpace hands out the room at
// the band's end, and addRowInSpace adds what was written there, so that the
// decoder's rows reach the next stage without a copy.
class RowBand {
public:
    std::vector<RowBandItem> items;
    bool pageEnd = false;
    int pageResult = 0;
    uint64_t sequence = 0;
    // The resolution change's row counter before the band's first row.
    int32_t zoomResume = 0;
    // Raw rows of the job thread, which are never turned nor cancelled row by row.
    bool rawRows = false;
    // The rows are finished (colour-matched and cut), ready for the page file.
    bool finished = false;
    std::exception_ptr failure;
    // Taken from a queue by the consumer that holds it: until it asks the queue
    // for the next band, that consumer counts as busy.
    bool taken = false;

    // Room for a row of `length` bytes after the band's rows; valid until the
    // band next grows (the next rowSpace or addRow).
    uint8_t* rowSpace(uint64_t length) {
        if (used_ + length > capacity_) grow(length);
        return bytes_.get() + used_;
    }
    bool isRowSpace(const uint8_t* row) const { return row != nullptr && row == bytes_.get() + used_; }
    // Adds the row written into rowSpace.
    void addRowInSpace(uint64_t index, uint64_t length) {
        items.push_back({RowBandItem::Kind::Row, index, used_, length, true});
        used_ += length;
    }
    void addRow(uint64_t index, const uint8_t* row, uint64_t length, RowBandItem::Kind kind = RowBandItem::Kind::Row) {
        if (!row) {
            items.push_back({kind, index, used_, length, false});
            return;
        }
        if (length > 0) std::memcpy(rowSpace(length), row, length);
        addRowInSpace(index, length);
        items.back().kind = kind;
    }
    void add(RowBandItem::Kind kind, uint64_t index) { items.push_back({kind, index, 0, 0, true}); }
    void addFailure(uint64_t index, std::exception_ptr thrown) {
        add(RowBandItem::Kind::Failure, index);
        failure = std::move(thrown);
    }
    const uint8_t* rowBytes(const RowBandItem& item) const {
        return item.hasBytes ? bytes_.get() + item.offset : nullptr;
    }
    // Empties the band, keeping its buffer.
    void clear() {
        items.clear();
        used_ = 0;
        pageEnd = false;
        rawRows = false;
        finished = false;
        failure = nullptr;
    }

private:
    void grow(uint64_t length) {
        // A whole band's worth at once, so that filling a band copies nothing.
        const uint64_t capacity = std::max({capacity_ * 2, used_ + length, length * kRowsPerBand});
        auto bytes = std::make_unique_for_overwrite<uint8_t[]>(capacity);
        if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
        bytes_ = std::move(bytes);
        capacity_ = capacity;
    }

    std::unique_ptr<uint8_t[]> bytes_;
    uint64_t used_ = 0;
    uint64_t capacity_ = 0;
};

class RowBandQueue {
public:
    // How bands leave the queue: in the order they were queued (one producer,
    // any number of consumers), or in the order of the sequence number each
    // producer gives its band (any number of producers, each handing on the
    // work of one band of an earlier queue under that band's number, and one
    // consumer), so that bands finished out of turn are put back in order.
    enum class Order { AsQueued, BySequence };

    // Up to `limit` bands wait in the queue.
    RowBandQueue(std::size_t limit, std::size_t reuseAfter, Order order = Order::AsQueued)
        : limit_(limit), reuseAfter_(reuseAfter), order_(order) {}

    // Producer: queues `band` and hands back an empty one in its place. In
    // sequence order, the band the consumer waits for is never held back, so
    // that a full queue of later bands cannot stop the line.
    void push(RowBand& band) {
        std::unique_lock lock(mutex_);
        const auto mayQueue = [&] { return queued_.size() < limit_ || isNextOut(band); };
        if (!mayQueue()) {
            ++producerWaiting_;
            producerWake_.wait(lock, mayQueue);
            --producerWaiting_;
        }
        ++queuedCount_;
        if (order_ == Order::AsQueued) {
            band.sequence = queuedCount_;
            queued_.push_back(std::move(band));
        } else {
            const auto at = std::find_if(queued_.begin(), queued_.end(),
                                         [&](const RowBand& queued) { return queued.sequence > band.sequence; });
            queued_.insert(at, std::move(band));
        }
        band = RowBand{};
        if (spare_.size() > reuseAfter_) {
            band = std::move(spare_.front());
            spare_.pop_front();
        }
        // One band more wants one consumer, and in sequence order only the one it
        // waits for. A consumer busy with a band takes the next one without a
        // wake-up, so one is woken only for bands the busy ones leave waiting:
        // each wake-up costs the producer a system call.
        const bool wake =
            consumerWaiting_ > 0 && nextReady() && (order_ == Order::BySequence || queued_.size() > consumersBusy_);
        lock.unlock();
        // A consumer busy with an earlier band finds this one without a wake-up.
        if (wake) consumerWake_.notify_one();
    }
    // Producer: waits until every band queued so far is done.
    void waitUntilDone() {
        std::unique_lock lock(mutex_);
        ++producerWaiting_;
        producerWake_.wait(lock, [this] { return doneCount_ == queuedCount_; });
        --producerWaiting_;
    }
    // Consumer: the next band; false once stopped with nothing left to take.
    bool pop(RowBand& band) {
        std::unique_lock lock(mutex_);
        if (band.taken) {
            band.taken = false;
            --consumersBusy_;
        }
        if (!nextReady() && !stopping_) {
            ++consumerWaiting_;
            consumerWake_.wait(lock, [this] { return stopping_ || nextReady(); });
            --consumerWaiting_;
        }
        if (!nextReady()) return false;
        band = std::move(queued_.front());
        queued_.pop_front();
        ++poppedCount_;
        band.taken = true;
        ++consumersBusy_;
        const bool wake = producerWaiting_ > 0;
        lock.unlock();
        if (wake) producerWake_.notify_all();
        return true;
    }
    // Consumer: `band` is done; it goes back for reuse.
    void done(RowBand& band) {
        band.clear();
        std::unique_lock lock(mutex_);
        ++doneCount_;
        spare_.push_back(std::move(band));
        const bool wake = producerWaiting_ > 0 && doneCount_ == queuedCount_;
        lock.unlock();
        if (wake) producerWake_.notify_all();
    }
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        consumerWake_.notify_all();
    }

private:
    // Sequence numbers count from 1, one per band, across pages.
    bool isNextOut(const RowBand& band) const {
        return order_ == Order::BySequence && band.sequence == poppedCount_ + 1;
    }
    bool nextReady() const {
        if (queued_.empty()) return false;
        return order_ == Order::AsQueued || queued_.front().sequence == poppedCount_ + 1;
    }

    const std::size_t limit_;
    const std::size_t reuseAfter_;
    const Order order_;
    std::mutex mutex_;
    // Each side is woken only while it waits: most bands pass without a wake-up.
    std::condition_variable producerWake_;
    std::condition_variable consumerWake_;
    int producerWaiting_ = 0;
    int consumerWaiting_ = 0;
    // Consumers that took a band and have not yet asked for the next.
    std::size_t consumersBusy_ = 0;
    std::deque<RowBand> queued_;
    std::deque<RowBand> spare_;
    uint64_t queuedCount_ = 0;
    uint64_t poppedCount_ = 0;
    uint64_t doneCount_ = 0;
    bool stopping_ = false;
};

}  // namespace lumetor::scan
