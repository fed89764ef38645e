/*
 * Worker threads append stamped events to a locked deque, and the first append after a drain posts
 * one task to the main thread. That task swaps the whole deque out and calls the handler for the
 * entries whose stamp still matches the followed job. The lock covers the deque and the posted
 * flag only, so handlers run without it.
 */
#include "ScanJobEventQueue.h"

namespace lumetor::scan {

ScanJobEventQueue::ScanJobEventQueue(platform::MainThreadExecutor& mainThread, Handler handler)
    : mainThread_(mainThread), handler_(std::move(handler)), shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

ScanJobEventQueue::~ScanJobEventQueue() {
    std::lock_guard lock(shared_->mutex);
    shared_->owner = nullptr;
    shared_->entries.clear();
}

ScanJobEventQueue::Generation ScanJobEventQueue::follow() {
    followed_.store(++lastGeneration_);
    return lastGeneration_;
}

void ScanJobEventQueue::stopFollowing() { followed_.store(kNoJob); }

void ScanJobEventQueue::handOver() {
    std::deque<ScanJobEvent> entries;
    {
        // Clearing the flag under the lock that empties the deque lets an event pushed while
        // handlers run post a fresh hand-over instead of being stranded.
        std::lock_guard lock(shared_->mutex);
        entries.swap(shared_->entries);
        shared_->handOverPosted = false;
    }
    for (const ScanJobEvent& entry : entries) {
        // Read for each entry: a handler may stop following the job.
        if (entry.generation == followed_.load()) handler_(entry);
    }
}

void ScanJobEventQueue::pushProgress(uint64_t percentage) {
    ScanJobEvent event;
    event.kind = ScanJobEvent::Kind::Progress;
    event.percentage = percentage;
    push(std::move(event));
}

void ScanJobEventQueue::pushPreviewRow(const uint8_t* data, uint64_t length) {
    ScanJobEvent event;
    event.kind = ScanJobEvent::Kind::PreviewRow;
    if (data) event.row.assign(data, data + length);
    push(std::move(event));
}

void ScanJobEventQueue::pushPageStarted() {
    ScanJobEvent event;
    event.kind = ScanJobEvent::Kind::PageStarted;
    push(std::move(event));
}

void ScanJobEventQueue::push(ScanJobEvent event) {
    event.generation = followed_.load();
    if (event.generation == kNoJob) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->entries.push_back(std::move(event));
        // One posted task drains all that gathers before it runs: 200 rows pushed while the main
        // thread is busy cost one post.
        if (shared_->handOverPosted) return;
        shared_->handOverPosted = true;
    }
    mainThread_.post([shared = shared_] {
        // On the main thread, as the queue's destructor: the owner cannot go meanwhile.
        if (ScanJobEventQueue* owner = shared->owner) owner->handOver();
    });
}

}  // namespace lumetor::scan
