#pragma once
// Fakes of the settings frame's view, link, worker and timers for headless
// tests: the worker and the main thread run only when the test lets them.

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MainThread.h"
#include "SettingsFrame.h"

namespace lumetor::testing {

using settings::Record;
using settings::SettingsFrame;
using settings::SettingsLink;
using settings::SettingsTimers;
using settings::SettingsWorker;
using settings::TabId;

class FakeView final : public settings::FrameView {
public:
    void insertTab(int index, TabId id) override { tabs.insert(tabs.begin() + index, id); }
    void removeTab(TabId id) override {
        tabs.erase(std::remove(tabs.begin(), tabs.end(), id), tabs.end());
        if (selected == id) selected = tabs.front();
    }
    std::optional<TabId> selectedTab() const override { return selected; }
    void setApplyEnabled(bool enabled) override { apply = enabled; }
    void showProgress() override { ++progressShown; }
    void endProgress() override { ++progressEnded; }
    void showAlert(const std::string& key, std::function<void()> done) override {
        alerts.push_back(key);
        pendingAlert = std::move(done);
    }
    void endWindowSheets() override { ++windowEnded; }
    bool isKeyWindow() const override { return key; }
    void openHelp() override { ++help; }

    void pressAlertButton() {
        auto done = std::move(pendingAlert);
        pendingAlert = {};
        if (done) done();
    }

    std::vector<TabId> tabs{TabId::PaperInput};
    TabId selected = TabId::PaperInput;
    bool apply = true;
    bool key = true;
    int progressShown = 0, progressEnded = 0, windowEnded = 0, help = 0;
    std::vector<std::string> alerts;
    std::function<void()> pendingAlert;
};

// The link answers at once on the worker; its notification reaches the
// frame through the main thread, as the real one's does.
class FakeLink final : public SettingsLink {
public:
    explicit FakeLink(lumetor::platform::ManualMainThread& main) : main_(main) {}
    void receiveDataFor(TabId tab) override {
        const std::string tabId = tabIdentifier(tab);
        reads.push_back(tabId);
        main_.post([this, tabId] {
            if (frame) frame->updateTabData(tabId);
        });
    }
    int checkPCLMenu() override {
        ++singleReads;
        return pclMenu;
    }
    int MachineType() override {
        ++singleReads;
        return machineType;
    }
    bool sendDataOf(TabId tab, const Record& record) override {
        sent.emplace_back(tabIdentifier(tab), record);
        return writeWorks;
    }
    bool sendCommand(int command) override {
        commands.push_back(command);
        return writeWorks;
    }
    bool getAccessCodeShowing(const Record&) override {
        ++accessCodeReads;
        return accessCodeReads > accessCodeReadsBeforeNewCode;
    }
    Record printerData() override { return printer; }

    SettingsFrame* frame = nullptr;
    int pclMenu = 1, machineType = 1, singleReads = 0;
    bool writeWorks = true;
    Record printer{};
    std::vector<std::string> reads;
    std::vector<std::pair<std::string, Record>> sent;
    std::vector<int> commands;
    int accessCodeReads = 0;
    // Reads that still answer the old code, as a printer slow to take the new one.
    int accessCodeReadsBeforeNewCode = 0;

private:
    lumetor::platform::ManualMainThread& main_;
};

// Runs each task when the test says so, as a worker thread would later.
class QueuedWorker final : public SettingsWorker {
public:
    void run(Task task) override { tasks.push_back(std::move(task)); }
    std::deque<Task> tasks;
};

class FakeTimers final : public SettingsTimers {
public:
    void after(std::chrono::milliseconds wait, Task task) override { pending.emplace_back(wait, std::move(task)); }
    void stopAll() override {
        ++stops;
        pending.clear();
    }
    void fire() {
        auto due = std::move(pending);
        pending.clear();
        for (auto& [wait, task] : due) task();
    }
    std::vector<std::pair<std::chrono::milliseconds, Task>> pending;
    int stops = 0;
};

// The frame over the fakes above, its log lines kept.
struct FrameHarness {
    FrameHarness()
        : link(main),
          frame(std::make_unique<SettingsFrame>(
              view, SettingsFrame::Services{&link, &worker, &timers, &main,
                                            [this](const std::string& line) { logged.push_back(line); }})) {
        link.frame = frame.get();
    }
    // Lets the worker and the main thread run until both are idle.
    void settle() {
        while (!worker.tasks.empty() || main.runPending() > 0) {
            while (!worker.tasks.empty()) {
                auto task = std::move(worker.tasks.front());
                worker.tasks.pop_front();
                task();
            }
        }
    }

    platform::ManualMainThread main;
    FakeView view;
    FakeLink link;
    QueuedWorker worker;
    FakeTimers timers;
    std::vector<std::string> logged;
    std::unique_ptr<SettingsFrame> frame;
};

}  // namespace lumetor::testing
