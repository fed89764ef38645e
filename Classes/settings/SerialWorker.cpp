/*
 * Feeds one thread from a mutex-guarded queue, so run() returns without waiting for the task.
 */
#include "SerialWorker.h"

namespace lumetor::settings {

SerialWorker::SerialWorker() : thread_([this] { loop(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the thread cannot miss it between testing the condition and
        // going to sleep.
        stopping_ = true;
        tasks_.clear();
    }
    queued_.notify_all();
    thread_.join();
}

void SerialWorker::run(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    queued_.notify_one();
}

void SerialWorker::loop() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_) {
                return;
            }
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Runs unlocked, so a task can call run() itself.
        task();
    }
}

}  // namespace lumetor::settings
