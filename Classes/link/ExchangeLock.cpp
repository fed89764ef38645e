/*
 * The busy state lives in the lock's condition value, not in a held mutex: acquiring turns idle to
 * busy and unlocks at once, and Exchange sets it back only when it got the link.
 */
#include "ExchangeLock.h"

namespace lumetor::link {

void ExchangeLock::acquire() {
    IOThreadLock_.lockWhenCondition(kIdle);
    IOThreadLock_.unlockWithCondition(kBusy);
}

bool ExchangeLock::tryAcquire() {
    if (!IOThreadLock_.tryLockWhenCondition(kIdle)) {
        return false;
    }
    IOThreadLock_.unlockWithCondition(kBusy);
    return true;
}

void ExchangeLock::release() {
    // Locks whatever the condition is, so only the holder may call this; a stray call would mark a
    // running exchange idle.
    IOThreadLock_.lock();
    IOThreadLock_.unlockWithCondition(kIdle);
}

bool ExchangeLock::isBusy() { return IOThreadLock_.condition() == kBusy; }

Exchange::Exchange(ExchangeLock& lock, Mode mode) : lock_(lock) {
    if (mode == Mode::Wait) {
        lock_.acquire();
        held_ = true;
    } else {
        held_ = lock_.tryAcquire();
    }
}

Exchange::~Exchange() {
    if (held_) {
        lock_.release();
    }
}

}  // namespace lumetor::link
