#pragma once
// Carries what the scan engine reports from its worker threads (progress, the
// rows of a preview, the start of a page) to the main thread, in the order it
// came. Each entry carries the generation of the job the window followed when
// it was reported; the main thread hands on only the entries of the job it
// still follows, so that the late reports of a job it no longer follows (one
// that ended, a cancelled preview) are dropped in this one place.

#include "MainThread.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace lumetor::scan {

struct ScanJobEvent {
    enum class Kind { Progress, PreviewRow, PageStarted };
    Kind kind = Kind::Progress;
    uint64_t generation = 0;
    uint64_t percentage = 0;   // Progress
    std::vector<uint8_t> row;  // PreviewRow
};

class ScanJobEventQueue {
public:
    using Generation = uint64_t;
    using Handler = std::function<void(const ScanJobEvent&)>;

    // `handler` runs on the main thread, for the followed job's entries only.
    ScanJobEventQueue(platform::MainThreadExecutor& mainThread, Handler handler);
    // On the main thread; a hand-over already posted then finds nothing to do.
    ~ScanJobEventQueue();
    ScanJobEventQueue(const ScanJobEventQueue&) = delete;
    ScanJobEventQueue& operator=(const ScanJobEventQueue&) = delete;

    // Main thread: a new job, whose reports from now on are handed on.
    Generation follow();
    // Main thread: the followed job's later reports, and those still queued, are dropped.
    void stopFollowing();
    // Main thread: hands on what is queued now, in order.
    void handOver();

    // Any thread.
    void pushProgress(uint64_t percentage);
    void pushPreviewRow(const uint8_t* data, uint64_t length);
    void pushPageStarted();

private:
    static constexpr Generation kNoJob = 0;

    // Shared with the hand-overs posted to the main thread, which may run after the queue is gone.
    struct Shared {
        std::mutex mutex;
        std::deque<ScanJobEvent> entries;
        bool handOverPosted = false;
        ScanJobEventQueue* owner = nullptr;  // main thread only; null once the queue is gone
    };

    void push(ScanJobEvent event);

    platform::MainThreadExecutor& mainThread_;
    Handler handler_;
    std::shared_ptr<Shared> shared_;
    std::atomic<Generation> followed_{kNoJob};
    Generation lastGeneration_ = kNoJob;
};

}  // namespace lumetor::scan
