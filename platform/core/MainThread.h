#pragma once
// Hand-off to the main (interface) thread. Model code receives a
// MainThreadExecutor and never knows whether Qt or a test queue is behind it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace lumetor::platform {

class MainThreadExecutor {
public:
    using Task = std::function<void()>;
    virtual ~MainThreadExecutor() = default;
    // Queues `task` to run later on the main thread; never runs it inline.
    virtual void post(Task task) = 0;
    // Runs `task` on the main thread and waits for it; inline when already there.
    virtual void runSync(Task task) = 0;
    virtual bool isMainThread() const = 0;
};

// A main thread for tests and tools: tasks queue up until the owning thread
// (the one that created the executor) drains them with runPending().
class ManualMainThread final : public MainThreadExecutor {
public:
    ManualMainThread();
    void post(Task task) override;
    void runSync(Task task) override;
    bool isMainThread() const override;
    // Runs the queued tasks (also those queued meanwhile); answers how many ran.
    int runPending();
    // Runs tasks as they come until `done` answers true or `timeout` passes.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    std::thread::id owner_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<Task> tasks_;
};

}  // namespace lumetor::platform
