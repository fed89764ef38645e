#pragma once
// The window tests' application and event-loop helper.
#include <functional>

namespace lumetor::mainwindow::testing {

// Runs the event loop until `done` answers true or `timeoutMs` passes.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace lumetor::mainwindow::testing
