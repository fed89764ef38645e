#pragma once
// One QApplication for a test program, offscreen unless a platform is chosen.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace lumetor::testing {

QApplication& qtApplication();

// Runs the event loop until `done` answers true or `timeoutMs` passes.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace lumetor::testing
