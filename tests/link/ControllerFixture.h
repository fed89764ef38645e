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
#include "FakePrinterLink.h"
#include "MainThread.h"

struct ModelLog {
    std::vector<std::uint8_t> parsed;
    int mainRebuilds = 0;
    int jobLogRebuilds = 0;
    std::atomic<int> offMainThread{0};
    PrintSettingInfo record{};
};

class RecordingStatusModel final : public link_controller::StatusModel {
public:
    RecordingStatusModel(platform::MainThreadExecutor& main, ModelLog& log) : main_(main), log_(log) {}
    bool parseUDPData(const std::uint8_t* block) override {
        noteThread();
        log_.parsed.push_back(block[4]);
        return true;
    }
    PrintSettingInfo printerData() const override { return log_.record; }
    void prepareMainUIData() override {
        noteThread();
        ++log_.mainRebuilds;
    }
    void prepareJobLogUIData() override {
        noteThread();
        ++log_.jobLogRebuilds;
    }

private:
    void noteThread() const {
        if (!main_.isMainThread()) {
            ++log_.offMainThread;
        }
    }
    platform::MainThreadExecutor& main_;
    ModelLog& log_;
};

class ForwardingLink final : public link_controller::PrinterLink {
public:
    explicit ForwardingLink(link_controller::PrinterLink& target) : target_(target) {}
    int open(const char* uri) override { return target_.open(uri); }
    bool read(std::uint8_t* block, std::int64_t length, std::int64_t* got) override {
        return target_.read(block, length, got);
    }
    bool write(const std::uint8_t* record, std::int64_t length, std::int64_t* out) override {
        return target_.write(record, length, out);
    }
    int close() override { return target_.close(); }

private:
    link_controller::PrinterLink& target_;
};

class RecordingDelegate final : public link_controller::DeviceControllerDelegate {
public:
    void linkDeviceSuccessed() override { reports.push_back("linkDeviceSuccessed"); }
    void linkDeviceFailed() override { reports.push_back("linkDeviceFailed"); }
    void updateMainData() override { reports.push_back("updateMainData"); }
    void updateMainDataError(const std::string& which) override { reports.push_back("updateMainDataError " + which); }
    void updateJobLog() override { reports.push_back("updateJobLog"); }
    std::vector<std::string> reports;
};

class ControllerTest : public ::testing::Test {
protected:
    static constexpr std::chrono::seconds kPatience{10};

    void SetUp() override { makeController({"LM-1000"}); }

    void makeController(std::vector<std::string> supportedModels) {
        controller.reset();
        link_controller::DeviceController::Services services;
        services.mainThread = &main;
        services.statusModel = std::make_unique<RecordingStatusModel>(main, model);
        services.link = std::make_unique<ForwardingLink>(fake);
        services.postNotification = [this](const std::string& name, const std::string& object) {
            notifications.emplace_back(name, object);
        };
        services.applicationId = "org.lumetor.Lumetor";
        services.supportedModels = std::move(supportedModels);
        controller = std::make_unique<link_controller::DeviceController>(std::move(services));
        controller->setDelegate(&delegate);
        controller->setupDeviceURI("lpd://127.0.5.1", link_controller::kConnectionNetwork);
    }

    // Runs the main thread until `count` reports have arrived.
    bool waitForReports(std::size_t count) {
        return main.runUntil([&] { return delegate.reports.size() >= count; }, kPatience);
    }

    void TearDown() override {
        main.runPending();
        controller.reset();
        EXPECT_EQ(model.offMainThread.load(), 0) << "the status model was used off the main thread";
        EXPECT_EQ(fake.overlappingCalls(), 0) << "two threads were inside the link at once";
    }

    platform::ManualMainThread main;
    FakePrinterLink fake;
    ModelLog model;
    RecordingDelegate delegate;
    std::vector<std::pair<std::string, std::string>> notifications;
    std::unique_ptr<link_controller::DeviceController> controller;
};
