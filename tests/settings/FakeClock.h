#pragma once
// Settings timers on a fake clock, and a worker that runs each exchange at
// once: a test moves the clock on and sees what fired, in order of time.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "MainThread.h"
#include "SettingsLink.h"

namespace lumetor::testing {

class FakeClockTimers final : public settings::SettingsTimers {
public:
    void after(std::chrono::milliseconds wait, Task task) override {
        pending_.push_back({now_ + wait, sequence_++, std::move(task)});
    }
    void stopAll() override { pending_.clear(); }

    // Moves the clock on by `span`, firing what falls due on the way; after
    // each firing `settle` runs (the main thread's queue).
    void advance(std::chrono::milliseconds span, const std::function<void()>& settle = {}) {
        const std::chrono::milliseconds end = now_ + span;
        for (;;) {
            auto next = std::min_element(pending_.begin(), pending_.end(), [](const Entry& a, const Entry& b) {
                return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
            });
            if (next == pending_.end() || next->due > end) break;
            now_ = next->due;
            Task task = std::move(next->task);
            pending_.erase(next);
            task();
            if (settle) settle();
        }
        now_ = end;
    }
    std::chrono::milliseconds now() const { return now_; }
    std::size_t pending() const { return pending_.size(); }

private:
    struct Entry {
        std::chrono::milliseconds due;
        unsigned long sequence;
        Task task;
    };
    std::vector<Entry> pending_;
    std::chrono::milliseconds now_{0};
    unsigned long sequence_ = 0;
};

class InlineWorker final : public settings::SettingsWorker {
public:
    void run(Task task) override { task(); }
};

}  // namespace lumetor::testing
