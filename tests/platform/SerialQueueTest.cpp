/*
 * Checks a queue that runs jobs one after another: their order and thread, waiting for idle,
 * dropping jobs that still wait, and jobs that throw. Jobs write to locals captured by reference,
 * so each test drains the queue with waitUntilIdle or sync before it reads the results.
 */
#include "SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace lumetor::platform {
namespace {

TEST(SerialQueue, RunsJobsInOrderOnOneThread) {
    SerialQueue queue("order");
    std::vector<int> seen;
    std::atomic<bool> offThread{true};
    for (int i = 0; i < 100; ++i)
        queue.async([&, i] {
            // No lock is needed: jobs do not overlap, and the test reads the vector only after the
            // queue is idle.
            seen.push_back(i);
            if (!queue.isCurrentThread()) offThread = false;
        });
    queue.waitUntilIdle();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_TRUE(offThread);
}

TEST(SerialQueue, WaitUntilIdleIncludesTheRunningJob) {
    SerialQueue queue;
    std::atomic<bool> finished{false};
    std::atomic<bool> started{false};
    queue.async([&] {
        started = true;
        std::this_thread::sleep_for(50ms);
        finished = true;
    });
    while (!started) std::this_thread::yield();
    // The job has already started, so a wait that counted only waiting jobs would return during
    // the sleep.
    queue.waitUntilIdle();
    EXPECT_TRUE(finished);
}

TEST(SerialQueue, CancelPendingDropsWaitingJobsOnly) {
    SerialQueue queue;
    std::atomic<int> ran{0};
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    queue.async([&] {
        started = true;
        while (!release) std::this_thread::sleep_for(1ms);
        ++ran;
    });
    for (int i = 0; i < 5; ++i) queue.async([&] { ++ran; });
    while (!started) std::this_thread::yield();
    // The first job is running and held by release, so exactly the five increments behind it are
    // still waiting.
    queue.cancelPending();
    release = true;
    queue.waitUntilIdle();
    EXPECT_EQ(ran.load(), 1);
}

TEST(SerialQueue, SyncWaitsForTheResult) {
    SerialQueue queue;
    int value = 0;
    queue.sync([&] { value = 42; });
    EXPECT_EQ(value, 42);
}

TEST(SerialQueue, AJobThatThrowsEndsNeitherTheQueueNorTheProgram) {
    SerialQueue queue("throws");
    std::atomic<int> ran{0};
    queue.async([] { throw std::bad_alloc(); });
    // An int has no std::exception base, so a handler for that type alone would miss it.
    queue.async([] { throw 7; });
    queue.async([&] { ++ran; });
    queue.waitUntilIdle();
    EXPECT_EQ(ran.load(), 1);
    // A synchronous job's exception reaches its caller.
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("sync"); }), std::runtime_error);
    queue.sync([&] { ++ran; });
    EXPECT_EQ(ran.load(), 2);
}

}  // namespace
}  // namespace lumetor::platform
