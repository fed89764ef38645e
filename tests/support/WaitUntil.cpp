/*
 * Polls a condition between sleeps; the steady clock keeps changes of the system time from
 * stretching or cutting the wait.
 */
#include "WaitUntil.h"

#include <thread>

namespace lumetor::testing {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience,
               std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The condition is asked before the deadline is checked, so even zero patience gives it one
    // look.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(interval);
    }
    return true;
}

}  // namespace lumetor::testing
