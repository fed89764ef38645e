#pragma once
// A DeviceController wired to a fake printer, a recording status model and
// delegate, and a test main thread (the test's own thread). The fakes' records
// live in the fixture, so a test may destroy the controller (joining its
// workers) and still look at what happened.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DeviceController.h"
#include "NotificationCenter.h"
#include "StatusBlockFiling.h"
#include "FakePrinterLink.h"
#include "MainThread.h"

// Watches the status model from outside: its localizer counts the table
// rebuilds, and its notification centre's executor counts deliveries queued
// from other threads (the model posts "device changed" at once when it files
// on the main thread, queued when it files anywhere else).
struct ModelLog {
    int mainRebuilds = 0;    // each rebuild labels the toner row once
    int jobLogRebuilds = 0;  // each rebuild labels the job-log fixture's one row once
    std::atomic<int> offMainThread{0};
    int deviceChanges = 0;
};

class CountingExecutor final : public lumetor::platform::MainThreadExecutor {
public:
    CountingExecutor(lumetor::platform::MainThreadExecutor& main, ModelLog& log) : main_(main), log_(log) {}
    void post(Task task) override {
        if (!main_.isMainThread()) {
            ++log_.offMainThread;
        }
        main_.post(std::move(task));
    }
    void runSync(Task task) override { main_.runSync(std::move(task)); }
    bool isMainThread() const override { return main_.isMainThread(); }

private:
    lumetor::platform::MainThreadExecutor& main_;
    ModelLog& log_;
};

// The record members' code bytes say which blocks were filed into a zeroed record.
inline std::vector<std::uint8_t> filedCodes(const lumetor::record::PrintSettingInfo& record,
                                            const std::vector<std::uint8_t>& candidates) {
    std::vector<std::uint8_t> filed;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    for (const std::uint8_t code : candidates) {
        const auto slot = lumetor::record::blockSlotForCode(static_cast<std::int8_t>(code));
        if (slot && bytes[slot->recordOffset + 4] == code) {
            filed.push_back(code);
        }
    }
    return filed;
}

class ForwardingLink final : public lumetor::link::PrinterLink {
public:
    explicit ForwardingLink(lumetor::link::PrinterLink& target) : target_(target) {}
    int open(const char* uri) override { return target_.open(uri); }
    bool read(std::uint8_t* block, std::int64_t length, std::int64_t* got) override {
        return target_.read(block, length, got);
    }
    bool write(const std::uint8_t* record, std::int64_t length, std::int64_t* out) override {
        return target_.write(record, length, out);
    }
    int close() override { return target_.close(); }

private:
    lumetor::link::PrinterLink& target_;
};

class RecordingDelegate final : public lumetor::link::DeviceControllerDelegate {
public:
    void linkDeviceSuccessed() override { reports.push_back("linkDeviceSuccessed"); }
    void linkDeviceFailed() override { reports.push_back("linkDeviceFailed"); }
    void updateMainData(std::int32_t list) override {
        reports.push_back("updateMainData");
        mainDataLists.push_back(list);
    }
    void updateMainDataError(const std::string& which) override { reports.push_back("updateMainDataError " + which); }
    void updateJobLog() override { reports.push_back("updateJobLog"); }
    std::vector<std::string> reports;
    std::vector<std::int32_t> mainDataLists;  // the list of each updateMainData
};

class ControllerTest : public ::testing::Test {
protected:
    static constexpr std::chrono::seconds kPatience{10};

    void SetUp() override { makeController({"LM-1000"}); }

    void makeController(std::vector<std::string> supportedModels) {
        controller.reset();
        lumetor::status::StatusModelEnvironment environment;
        environment.localizer = [this](const std::string& key) {
            if (!main.isMainThread()) {
                ++model.offMainThread;
            }
            if (key == "IDS_LV_BLACK") {
                ++model.mainRebuilds;
            } else if (key == "IDS_COMPLETED") {
                ++model.jobLogRebuilds;
            }
            return key;
        };
        environment.notifications = &center;
        lumetor::link::DeviceController::Services services;
        services.mainThread = &main;
        services.statusModel = std::make_unique<lumetor::status::QAVPJLData>(environment);
        services.link = std::make_unique<ForwardingLink>(fake);
        services.postNotification = [this](const std::string& name, const std::string& object) {
            notifications.emplace_back(name, object);
        };
        services.applicationId = "org.lumetor.Lumetor";
        services.supportedModels = std::move(supportedModels);
        controller = std::make_unique<lumetor::link::DeviceController>(std::move(services));
        controller->setDelegate(&delegate);
        controller->setupDeviceURI("lpd://127.0.5.1", lumetor::link::kConnectionNetwork);
    }

    std::vector<std::uint8_t> filed(const std::vector<std::uint8_t>& candidates) {
        return filedCodes(controller->mQAVPJLData().printerData(), candidates);
    }

    // Runs the main thread until `count` reports have arrived.
    bool waitForReports(std::size_t count) {
        return main.runUntil([&] { return delegate.reports.size() >= count; }, kPatience);
    }

    void TearDown() override {
        fake.release();  // a test that failed while a read was held must not leave it held
        main.runPending();
        controller.reset();
        EXPECT_EQ(model.offMainThread.load(), 0) << "the status model was used off the main thread";
        EXPECT_EQ(fake.overlappingCalls(), 0) << "two threads were inside the link at once";
    }

    lumetor::platform::ManualMainThread main;
    FakePrinterLink fake;
    ModelLog model;
    CountingExecutor centerThread{main, model};
    lumetor::platform::NotificationCenter center{centerThread};
    lumetor::platform::NotificationCenter::Token deviceChanged =
        center.addObserver(lumetor::status::kDeviceChangedNotification,
                           [this](const lumetor::platform::Notification&) { ++model.deviceChanges; });
    RecordingDelegate delegate;
    std::vector<std::pair<std::string, std::string>> notifications;
    std::unique_ptr<lumetor::link::DeviceController> controller;
};
