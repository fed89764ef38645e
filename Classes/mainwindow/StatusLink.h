#pragma once
// What the main window needs of the printer link (DeviceController), and the
// reports it takes from it. Plain C++, so the window is tested with a fake.

#include <cstdint>
#include <functional>
#include <string>

namespace lumetor::status {
class QAVPJLData;
}

namespace lumetor::mainwindow {

class StatusLink {
public:
    virtual ~StatusLink() = default;
    // Returns at once; the pass ends with updateMainData or updateMainDataError
    // (or with no report when a block read fails).
    virtual void receiveMainData(std::int32_t code) = 0;
    // Returns at once; ends with updateJobLog.
    virtual void receiveJobLog() = 0;
    virtual bool isRunning() = 0;
    // Return at once: the exchange runs on a worker thread, and an answer
    // comes back later on the main thread.
    virtual void receivePCLMenu(std::function<void(int pdlMenu)> answer) = 0;
    virtual void receiveAccessCode(std::function<void(bool read)> answer) = 0;
    virtual void sendCommand(int command) = 0;
    // The status model; null when there is none.
    virtual const status::QAVPJLData* statusModel() = 0;
    virtual status::QAVPJLData* mutableStatusModel() = 0;
};

// The link's reports, on the main thread.
class StatusReports {
public:
    virtual ~StatusReports() = default;
    // `code` is the refresh code the pass was asked with.
    virtual void updateMainData(std::int32_t code) = 0;
    virtual void updateMainDataError(const std::string& which) = 0;
    virtual void updateJobLog() = 0;
};

}  // namespace lumetor::mainwindow

namespace lumetor::mainwindow {

// A link without status passes: asks nothing, answers nothing.
class NoStatusLink final : public StatusLink {
public:
    void receiveMainData(std::int32_t) override {}
    void receiveJobLog() override {}
    bool isRunning() override { return false; }
    void receivePCLMenu(std::function<void(int)>) override {}
    void receiveAccessCode(std::function<void(bool)>) override {}
    void sendCommand(int) override {}
    const status::QAVPJLData* statusModel() override { return nullptr; }
    status::QAVPJLData* mutableStatusModel() override { return nullptr; }
};

}  // namespace lumetor::mainwindow
