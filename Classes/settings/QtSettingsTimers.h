#pragma once
// SettingsTimers on the Qt event loop: single-shot timers owned here, so that
// stopping them all is deleting them.

#include <QObject>
#include <QTimer>

#include <vector>

#include "SettingsLink.h"

namespace lumetor::settings {

class QtSettingsTimers final : public SettingsTimers {
public:
    void after(std::chrono::milliseconds wait, Task task) override;
    void stopAll() override;
    ~QtSettingsTimers() override { stopAll(); }

private:
    std::vector<QTimer*> timers_;
};

}  // namespace lumetor::settings
