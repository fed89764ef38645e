/*
 * Runs jobs one at a time on a worker thread, with mutex_ guarding the queue and both flags.
 * async() queues a job and wakes run(), which releases the mutex while the job executes. sync() is
 * built on async() and a promise. idle_ signals the waiters when the last job ends, when pending
 * ones are cancelled with none running, or when the worker stops.
 */
#include "SerialQueue.h"

#include <cstdio>
#include <exception>
#include <future>

namespace lumetor::platform {

// The thread starts at once and uses the other members, so worker_ must stay declared last.
SerialQueue::SerialQueue(std::string name) : name_(std::move(name)), worker_([this] { run(); }) {}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void SerialQueue::async(Job job) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SerialQueue::sync(Job job) {
    std::promise<void> done;
    auto finished = done.get_future();
    async([&] {
        // Caught here so that the exception reaches the caller; otherwise runCatchingFaults()
        // would just log it and the wait would not end.
        try {
            job();
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    finished.get();  // what the job threw is thrown here, on the caller's thread
}

void SerialQueue::waitUntilIdle() {
    std::unique_lock<std::mutex> guard(mutex_);
    idle_.wait(guard, [&] { return (jobs_.empty() && !running_) || stopping_; });
}

void SerialQueue::cancelPending() {
    std::lock_guard<std::mutex> guard(mutex_);
    jobs_.clear();
    // With a job still running, run() does the signalling once that job ends and finds the queue
    // empty.
    if (!running_) idle_.notify_all();
}

bool SerialQueue::isIdle() {
    std::lock_guard<std::mutex> guard(mutex_);
    return jobs_.empty() && !running_;
}

// Leaves out the running job: with one running and two queued it answers 2.
std::size_t SerialQueue::pendingCount() {
    std::lock_guard<std::mutex> guard(mutex_);
    return jobs_.size();
}

bool SerialQueue::isCurrentThread() const { return std::this_thread::get_id() == worker_.get_id(); }

void SerialQueue::runCatchingFaults(const Job& job) const {
    // The last guard of the queue's thread: a job's owner catches what it can
    // report; anything else is written down here instead of ending the program.
    try {
        job();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: a job failed: %s\n", name_.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: a job failed\n", name_.c_str());
    }
}

void SerialQueue::run() {
    std::unique_lock<std::mutex> guard(mutex_);
    for (;;) {
        wake_.wait(guard, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before the mutex is released, so waitUntilIdle() cannot see an empty queue and take
        // a job in progress for idleness.
        running_ = true;
        guard.unlock();
        runCatchingFaults(job);
        guard.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace lumetor::platform
