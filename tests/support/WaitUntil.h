#pragma once
// Waits for something another thread or process does, for tests that run no
// event loop (a Qt test waits with processEventsUntil, QtTestApplication.h).

#include <chrono>
#include <functional>

namespace lumetor::testing {

// Between two looks at the condition.
inline constexpr std::chrono::milliseconds kPollInterval{5};

// Looks at `done` every `interval` until it answers true (then true) or
// `patience` has passed (then false).
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience,
               std::chrono::milliseconds interval = kPollInterval);

}  // namespace lumetor::testing
