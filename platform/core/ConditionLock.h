#pragma once
// A mutex with an integer condition: lockWhenCondition() waits until the
// condition has the wanted value, unlockWithCondition() sets it and wakes
// every waiter. The condition is read and changed only with the mutex held.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace lumetor::platform {

class ConditionLock {
public:
    explicit ConditionLock(int condition = 0) : condition_(condition) {}
    ConditionLock(const ConditionLock&) = delete;
    ConditionLock& operator=(const ConditionLock&) = delete;

    void lock();
    void unlock();
    bool tryLock();
    void lockWhenCondition(int condition);
    // Gives up after `timeout`; answers whether the lock is now held.
    bool lockWhenCondition(int condition, std::chrono::milliseconds timeout);
    bool tryLockWhenCondition(int condition);
    void unlockWithCondition(int condition);
    // The condition at the time of the call (takes the mutex briefly).
    int condition();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int condition_;
};

}  // namespace lumetor::platform
