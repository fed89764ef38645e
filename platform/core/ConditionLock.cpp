/*
 * Lets threads hand work over by number: one blocks in lockWhenCondition(1) until another calls
 * unlockWithCondition(1). A successful lock call returns with the mutex held, so an unlock call
 * must follow.
 */
#include "ConditionLock.h"

namespace lumetor::platform {

void ConditionLock::lock() { mutex_.lock(); }

void ConditionLock::unlock() {
    mutex_.unlock();
    changed_.notify_all();
}

bool ConditionLock::tryLock() { return mutex_.try_lock(); }

void ConditionLock::lockWhenCondition(int condition) {
    std::unique_lock<std::mutex> guard(mutex_);
    changed_.wait(guard, [&] { return condition_ == condition; });
    // Detaches the guard without unlocking, so the mutex stays held for the caller.
    guard.release();
}

bool ConditionLock::lockWhenCondition(int condition, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(mutex_);
    if (!changed_.wait_for(guard, timeout, [&] { return condition_ == condition; })) return false;
    guard.release();
    return true;
}

bool ConditionLock::tryLockWhenCondition(int condition) {
    if (!mutex_.try_lock()) return false;
    if (condition_ != condition) {
        mutex_.unlock();
        return false;
    }
    return true;
}

void ConditionLock::unlockWithCondition(int condition) {
    condition_ = condition;
    mutex_.unlock();
    // Waiters may want different values; waking just one could pick the wrong one.
    changed_.notify_all();
}

// Must not be called while holding the lock, since std::mutex is not recursive.
int ConditionLock::condition() {
    std::lock_guard<std::mutex> guard(mutex_);
    return condition_;
}

}  // namespace lumetor::platform
