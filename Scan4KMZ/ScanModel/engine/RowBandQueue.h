#pragma once
// A bounded queue of row bands between two threads of the staged row
// pipeline: the producer fills a band and queues it (waiting while the queue
// is full), the consumer takes bands in order and says when each is done, and
// the producer can wait until everything it queued is done. Bands are reused,
// with their buffers, oldest first and only once `reuseAfter` others are
// spare: the next stage has just read the newest one, and its rows are still
// in that core's cache, so that writing over them at once would cost the
// producer the time to take them back (about 8 % of the decode at 300 dpi).

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace lumetor::scan {

struct RowBandItem {
    enum class Kind { Row, Canceled, Failure };
    Kind kind = Kind::Row;
    uint64_t index = 0;   // row index
    uint64_t offset = 0;  // into the band's bytes
    uint64_t length = 0;
    int failure = 0;  // Kind::Failure: the scan status to note
};

// Rows a band holds before it is queued (the last band of a page may hold fewer).
inline constexpr std::size_t kRowsPerBand = 16;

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

    // Room for a row of `length` bytes after the band's rows; valid until the
    // band next grows (the next rowSpace or addRow).
    uint8_t* rowSpace(uint64_t length) {
        if (used_ + length > capacity_) grow(length);
        return bytes_.get() + used_;
    }
    bool isRowSpace(const uint8_t* row) const { return row != nullptr && row == bytes_.get() + used_; }
    // Adds the row written into rowSpace.
    void addRowInSpace(uint64_t index, uint64_t length) {
        items.push_back({RowBandItem::Kind::Row, index, used_, length, 0});
        used_ += length;
    }
    void addRow(uint64_t index, const uint8_t* row, uint64_t length) {
        if (length > 0) std::memcpy(rowSpace(length), row, length);
        addRowInSpace(index, length);
    }
    void add(RowBandItem::Kind kind, uint64_t index, int failure = 0) { items.push_back({kind, index, 0, 0, failure}); }
    const uint8_t* rowBytes(const RowBandItem& item) const { return bytes_.get() + item.offset; }
    // Empties the band, keeping its buffer.
    void clear() {
        items.clear();
        used_ = 0;
        pageEnd = false;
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
    // Up to `limit` bands wait in the queue.
    RowBandQueue(std::size_t limit, std::size_t reuseAfter) : limit_(limit), reuseAfter_(reuseAfter) {}

    // Producer: queues `band` and hands back an empty one in its place.
    void push(RowBand& band) {
        std::unique_lock lock(mutex_);
        if (queued_.size() >= limit_) {
            ++producerWaiting_;
            producerWake_.wait(lock, [this] { return queued_.size() < limit_; });
            --producerWaiting_;
        }
        band.sequence = ++queuedSequence_;
        queued_.push_back(std::move(band));
        band = RowBand{};
        if (spare_.size() > reuseAfter_) {
            band = std::move(spare_.front());
            spare_.pop_front();
        }
        const bool wake = consumerWaiting_;
        lock.unlock();
        // A consumer busy with an earlier band finds this one without a wake-up.
        if (wake) consumerWake_.notify_one();
    }
    // Producer: waits until every band queued so far is done.
    void waitUntilDone() {
        std::unique_lock lock(mutex_);
        ++producerWaiting_;
        producerWake_.wait(lock, [this] { return doneSequence_ == queuedSequence_; });
        --producerWaiting_;
    }
    // Consumer: the next band; false once stopped with nothing left.
    bool pop(RowBand& band) {
        std::unique_lock lock(mutex_);
        if (queued_.empty() && !stopping_) {
            consumerWaiting_ = true;
            consumerWake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
            consumerWaiting_ = false;
        }
        if (queued_.empty()) return false;
        band = std::move(queued_.front());
        queued_.pop_front();
        const bool wake = producerWaiting_ > 0;
        lock.unlock();
        if (wake) producerWake_.notify_all();
        return true;
    }
    // Consumer: `band` is done; it goes back for reuse.
    void done(RowBand& band) {
        band.clear();
        std::unique_lock lock(mutex_);
        doneSequence_ = band.sequence;
        if (spare_.size() <= limit_ + reuseAfter_) spare_.push_back(std::move(band));
        const bool wake = producerWaiting_ > 0 && doneSequence_ == queuedSequence_;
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
    const std::size_t limit_;
    const std::size_t reuseAfter_;
    std::mutex mutex_;
    // Each side is woken only while it waits: most bands pass without a wake-up.
    std::condition_variable producerWake_;
    std::condition_variable consumerWake_;
    int producerWaiting_ = 0;
    bool consumerWaiting_ = false;
    std::deque<RowBand> queued_;
    std::deque<RowBand> spare_;
    uint64_t queuedSequence_ = 0;
    uint64_t doneSequence_ = 0;
    bool stopping_ = false;
};

}  // namespace lumetor::scan
