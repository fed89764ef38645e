#pragma once
// The controller's worker threads (refresh, link check, job log): each is
// tracked so that shutdown can join it; finished ones are joined as new ones
// start, so the list does not grow.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lumetor::link {

class WorkerThreads {
public:
    WorkerThreads() = default;
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    void start(std::function<void()> job);
    // Waits for every started thread to end.
    void joinAll();
    std::size_t runningCount();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void joinFinishedLocked();

    std::mutex mutex_;
    std::vector<Worker> workers_;
};

}  // namespace lumetor::link
