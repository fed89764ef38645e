#pragma once
// One QApplication for a test program, offscreen unless a platform is chosen,
// made before the first test and gone after the last; and waits on its event
// loop. A program that links lumetor_test_support_qt gets the application and
// must not make one of its own.
#include <QApplication>

#include <chrono>
#include <functional>

namespace lumetor::testing {

QApplication& qtApplication();

// How long a test waits for the event loop to bring something about.
inline constexpr std::chrono::milliseconds kEventLoopPatience{5000};

// Runs the event loop until `done` answers true (then true) or `patience` has
// passed (then false).
bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = kEventLoopPatience);

}  // namespace lumetor::testing
