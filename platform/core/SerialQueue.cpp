#include "SerialQueue.h"

#include <future>

namespace lumetor::platform {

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
        job();
        done.set_value();
    });
    finished.wait();
}

void SerialQueue::waitUntilIdle() {
    std::unique_lock<std::mutex> guard(mutex_);
    idle_.wait(guard, [&] { return (jobs_.empty() && !running_) || stopping_; });
}

void SerialQueue::cancelPending() {
    std::lock_guard<std::mutex> guard(mutex_);
    jobs_.clear();
    if (!running_) idle_.notify_all();
}

bool SerialQueue::isIdle() {
    std::lock_guard<std::mutex> guard(mutex_);
    return jobs_.empty() && !running_;
}

std::size_t SerialQueue::pendingCount() {
    std::lock_guard<std::mutex> guard(mutex_);
    return jobs_.size();
}

bool SerialQueue::isCurrentThread() const { return std::this_thread::get_id() == worker_.get_id(); }

void SerialQueue::run() {
    std::unique_lock<std::mutex> guard(mutex_);
    for (;;) {
        wake_.wait(guard, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) break;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        guard.unlock();
        job();
        guard.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace lumetor::platform
