/*
 * Checks the hand-driven main thread: posted tasks queue up until the test drains them, while
 * runSync blocks a worker until its task has run and runs it directly when called on the main
 * thread.
 */
#include "MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace lumetor::platform {
namespace {

TEST(ManualMainThread, PostedTasksRunOnlyWhenDrained) {
    ManualMainThread main;
    int ran = 0;
    main.post([&] { ++ran; });
    main.post([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(main.runPending(), 2);
    EXPECT_EQ(ran, 2);
}

TEST(ManualMainThread, RunSyncFromAWorkerWaitsForTheMainThread) {
    ManualMainThread main;
    std::atomic<bool> onMain{false};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        main.runSync([&] { onMain = main.isMainThread(); });
        returned = true;
    });
    // Draining comes before the join: the worker sits in runSync until this thread runs its task,
    // so joining first would deadlock.
    EXPECT_TRUE(main.runUntil([&] { return returned.load(); }, 2000ms));
    worker.join();
    EXPECT_TRUE(onMain);
}

TEST(ManualMainThread, RunSyncOnTheMainThreadRunsInline) {
    ManualMainThread main;
    bool ran = false;
    main.runSync([&] { ran = true; });
    EXPECT_TRUE(ran);
    // Zero shows the inline task was not queued as well.
    EXPECT_EQ(main.runPending(), 0);
}

}  // namespace
}  // namespace lumetor::platform
