/*
 * Runs each job on its own thread, paired with a shared flag that the thread sets last. start and
 * runningCount join the flagged threads under the mutex without waiting for running jobs, while
 * joinAll waits for every thread it finds.
 */
#include "WorkerThreads.h"

#include <algorithm>

namespace lumetor::link {

WorkerThreads::~WorkerThreads() { joinAll(); }

void WorkerThreads::start(std::function<void()> job) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard<std::mutex> guard(mutex_);
    joinFinishedLocked();
    workers_.push_back({std::thread([job = std::move(job), finished] {
                            job();
                            finished->store(true, std::memory_order_release);
                        }),
                        finished});
}

void WorkerThreads::joinAll() {
    // The list is swapped out so that the joins run without the mutex; otherwise a job calling
    // start or runningCount meanwhile would deadlock with its joiner.
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        workers.swap(workers_);
    }
    for (Worker& worker : workers) {
        worker.thread.join();
    }
}

std::size_t WorkerThreads::runningCount() {
    std::lock_guard<std::mutex> guard(mutex_);
    joinFinishedLocked();
    return workers_.size();
}

void WorkerThreads::joinFinishedLocked() {
    auto finished = std::stable_partition(workers_.begin(), workers_.end(), [](const Worker& worker) {
        return !worker.finished->load(std::memory_order_acquire);
    });
    for (auto it = finished; it != workers_.end(); ++it) {
        it->thread.join();
    }
    workers_.erase(finished, workers_.end());
}

}  // namespace lumetor::link
