#pragma once
// One worker thread that runs jobs in the order they were added (the
// replacement for a serial operation queue). waitUntilIdle() returns once no
// job is queued and none is running. The destructor drops queued jobs, lets the
// running one finish and joins the thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lumetor::platform {

class SerialQueue {
public:
    using Job = std::function<void()>;

    explicit SerialQueue(std::string name = {});
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Job job);
    // Runs `job` on the queue and waits for it; what it throws is thrown here.
    // Must not be called from the queue's own thread.
    void sync(Job job);
    void waitUntilIdle();
    // Drops the jobs that have not started; the running one goes on.
    void cancelPending();
    bool isIdle();
    std::size_t pendingCount();
    bool isCurrentThread() const;
    const std::string& name() const { return name_; }

private:
    void run();
    void runCatchingFaults(const Job& job) const;

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace lumetor::platform
