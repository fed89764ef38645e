/*
 * Checks a mutex that carries an integer: a thread asks for the lock together with a value and
 * gets it when the stored value matches, and the thread that unlocks stores the next one. One test
 * hands the lock between two threads, the other drives the non-blocking and timed forms.
 */
#include "ConditionLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace lumetor::platform {
namespace {

TEST(ConditionLock, LockWhenConditionWaitsForTheValue) {
    ConditionLock lock(0);
    std::atomic<bool> entered{false};
    std::thread waiter([&] {
        lock.lockWhenCondition(1);
        entered = true;
        lock.unlockWithCondition(0);
    });
    std::this_thread::sleep_for(30ms);
    // The stored value is still 0, so the waiter, which asks for 1, must not have got in.
    EXPECT_FALSE(entered);
    lock.lock();
    lock.unlockWithCondition(1);
    waiter.join();
    EXPECT_TRUE(entered);
    EXPECT_EQ(lock.condition(), 0);
}

TEST(ConditionLock, TryAndTimedForms) {
    ConditionLock lock(1);
    EXPECT_FALSE(lock.tryLockWhenCondition(0));
    ASSERT_TRUE(lock.tryLockWhenCondition(1));
    lock.unlockWithCondition(0);
    EXPECT_FALSE(lock.lockWhenCondition(1, 20ms));
    EXPECT_TRUE(lock.lockWhenCondition(0, 20ms));
    // Another thread has to try, because this one already holds the lock from the timed call
    // above.
    std::thread other([&] { EXPECT_FALSE(lock.tryLock()); });
    other.join();
    lock.unlock();
}

}  // namespace
}  // namespace lumetor::platform
