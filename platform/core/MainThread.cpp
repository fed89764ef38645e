/*
 * A task queue that its creating thread empties by hand. post() adds under the mutex and signals
 * queued_; runPending() takes tasks out in order, and runUntil() alternates between that and short
 * waits. runSync() from another thread returns only after the owner has drained the queue.
 */
#include "MainThread.h"

#include <algorithm>
#include <future>

namespace lumetor::platform {

namespace {
// `done` may turn true on another thread without a task being queued, so
// runUntil() looks again at least this often.
constexpr std::chrono::milliseconds kRunUntilPollInterval{5};
}  // namespace

ManualMainThread::ManualMainThread() : owner_(std::this_thread::get_id()) {}

void ManualMainThread::post(Task task) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        tasks_.push_back(std::move(task));
    }
    queued_.notify_all();
}

void ManualMainThread::runSync(Task task) {
    // Queuing here would make the owner wait for a task only it can run.
    if (isMainThread()) {
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    // Capturing by reference works because the caller's frame stays until the task has finished.
    post([&] {
        task();
        done.set_value();
    });
    finished.wait();
}

bool ManualMainThread::isMainThread() const { return std::this_thread::get_id() == owner_; }

int ManualMainThread::runPending() {
    int ran = 0;
    for (;;) {
        Task task;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (tasks_.empty()) return ran;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Run without the mutex, so a task can post further ones.
        task();
        ++ran;
    }
}

bool ManualMainThread::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Comes before the deadline check, so even a zero timeout runs what is queued.
        runPending();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::unique_lock<std::mutex> guard(mutex_);
        const auto wakeAt = std::min(deadline, std::chrono::steady_clock::now() + kRunUntilPollInterval);
        queued_.wait_until(guard, wakeAt, [&] { return !tasks_.empty(); });
    }
}

}  // namespace lumetor::platform
