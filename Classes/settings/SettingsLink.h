#pragma once
// What the settings window needs of the printer link, and the two services
// its flow runs on: a worker for the link exchanges (never the main thread)
// and timers on the main thread.

#include <chrono>
#include <functional>
#include <string>

#include "SettingsTab.h"

namespace lumetor::settings {

class SettingsLink {
public:
    virtual ~SettingsLink() = default;
    // Worker thread. Reads the tab's blocks into the status model, then has
    // "updateConfigureTabs" posted with the tab's number, whether or not the read worked.
    virtual void receiveDataFor(TabId tab) = 0;
    // Worker thread. The printer's PDL menu (0: none) and machine type.
    virtual int checkPCLMenu() = 0;
    virtual int MachineType() = 0;
    // Worker thread. Builds the tab's setting record from `record` and writes
    // it; false when the write failed.
    virtual bool sendDataOf(TabId tab, const Record& record) = 0;
    // Worker thread. Writes one command record (test sheets, factory
    // defaults); false when the write failed.
    virtual bool sendCommand(int command) = 0;
    // Worker thread. Reads the access-code blocks into the status model
    // again; true when the printer reported the administrator code of `sent`.
    virtual bool getAccessCodeShowing(const Record& sent) = 0;
    // Main thread. The status model's latest record (zeros without one).
    virtual Record printerData() = 0;
};

// Runs link exchanges off the main thread, one after another.
class SettingsWorker {
public:
    using Task = std::function<void()>;
    virtual ~SettingsWorker() = default;
    virtual void run(Task task) = 0;
};

// One-shot timers on the main thread.
class SettingsTimers {
public:
    using Task = std::function<void()>;
    virtual ~SettingsTimers() = default;
    virtual void after(std::chrono::milliseconds wait, Task task) = 0;
    // Stops every timer that has not fired yet.
    virtual void stopAll() = 0;
};

}  // namespace lumetor::settings
