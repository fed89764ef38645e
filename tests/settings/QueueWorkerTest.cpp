// The settings window's worker: tasks run off the calling thread, in order;
// going away lets the running task end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "QueueWorker.h"

namespace {

using lumetor::settings::QueueWorker;

// Bounds a wait that normally ends at once: wait_for returns as soon as its predicate holds, so
// the ten seconds pass only if a task never runs.
constexpr std::chrono::seconds kPatience{10};

TEST(QueueWorker, RunsTasksInOrderOffTheCallingThread) {
    std::mutex mutex;
    std::condition_variable done;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    {
        QueueWorker worker("settings-test");
        for (int n = 0; n < 5; ++n) {
            // n is captured by value because the loop moves on before the task runs; the rest is
            // shared by reference and guarded by mutex.
            worker.run([&, n] {
                std::lock_guard lock(mutex);
                order.push_back(n);
                threads.push_back(std::this_thread::get_id());
                done.notify_all();
            });
        }
        // Declared after worker, so leaving the block releases the mutex before the worker goes
        // away, also when the ASSERT returns early.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(done.wait_for(lock, kPatience, [&] { return order.size() == 5; }));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (const auto& id : threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(QueueWorker, GoingAwayWaitsForTheRunningTask) {
    std::atomic<bool> started{false}, release{false}, finished{false};
    std::thread releaser;
    {
        QueueWorker worker("settings-test");
        worker.run([&] {
            started = true;
            while (!release) std::this_thread::yield();
            finished = true;
        });
        while (!started) std::this_thread::yield();
        // Started last, so the release races with the worker's destructor; finished is certain
        // only if that destructor waits.
        releaser = std::thread([&] { release = true; });
    }
    EXPECT_TRUE(finished);
    releaser.join();
}

}  // namespace
