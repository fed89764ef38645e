/*
 * Gives each waiting task its own QTimer, listed from after() until it fires or stopAll() drops
 * it.
 */
#include "QtSettingsTimers.h"

#include <algorithm>

namespace lumetor::settings {

void QtSettingsTimers::after(std::chrono::milliseconds wait, Task task) {
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timers_.push_back(timer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, task = std::move(task)] {
        // Off the list before the task runs, so a stopAll() inside the task does not touch this
        // timer.
        timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
        timer->deleteLater();
        task();
    });
    timer->start(wait);
}

void QtSettingsTimers::stopAll() {
    for (QTimer* timer : timers_) {
        timer->stop();
        timer->deleteLater();
    }
    timers_.clear();
}

}  // namespace lumetor::settings
