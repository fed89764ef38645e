#pragma once
// One exchange with the printer at a time. The condition of IOThreadLock is 1
// (busy) from the open of an exchange to its close, so that no other thread
// opens, reads, writes or closes the library's one link meanwhile.

#include "ConditionLock.h"

namespace lumetor::link {

class ExchangeLock {
public:
    // Waits until no exchange runs, then marks the link busy.
    void acquire();
    // Marks the link busy only when it is idle now; answers whether it did.
    bool tryAcquire();
    void release();
    bool isBusy();

private:
    static constexpr int kIdle = 0;
    static constexpr int kBusy = 1;
    platform::ConditionLock IOThreadLock_{kIdle};
};

// Holds the link busy for its lifetime (when it got it).
class Exchange {
public:
    enum class Mode { Wait, GiveUpWhenBusy };
    Exchange(ExchangeLock& lock, Mode mode);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    explicit operator bool() const { return held_; }

private:
    ExchangeLock& lock_;
    bool held_;
};

}  // namespace lumetor::link
