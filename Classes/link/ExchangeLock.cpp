#include "ExchangeLock.h"

namespace lumetor::link {

void ExchangeLock::acquire() {
    IOThreadLock.lockWhenCondition(kIdle);
    IOThreadLock.unlockWithCondition(kBusy);
}

bool ExchangeLock::tryAcquire() {
    if (!IOThreadLock.tryLockWhenCondition(kIdle)) {
        return false;
    }
    IOThreadLock.unlockWithCondition(kBusy);
    return true;
}

void ExchangeLock::release() {
    IOThreadLock.lock();
    IOThreadLock.unlockWithCondition(kIdle);
}

bool ExchangeLock::isBusy() { return IOThreadLock.condition() == kBusy; }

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
