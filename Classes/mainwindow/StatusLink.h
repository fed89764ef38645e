#pragma once
// What the main window needs of the printer link (DeviceController), and the
// reports it takes from it. Plain C++, so the window is tested with a fake.

#include <cstdint>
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
    // Read and write on the calling thread.
    virtual int checkPCLMenu() = 0;
    virtual void sendCommand(int command) = 0;
    virtual bool getAccessCode() = 0;
    // The status model; null when there is none.
    virtual const status::QAVPJLData* statusModel() = 0;
    virtual status::QAVPJLData* mutableStatusModel() = 0;
};

// The link's reports, on the main thread.
class StatusReports {
public:
    virtual ~StatusReports() = default;
    virtual void updateMainData() = 0;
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
    int checkPCLMenu() override { return 0; }
    void sendCommand(int) override {}
    bool getAccessCode() override { return false; }
    const status::QAVPJLData* statusModel() override { return nullptr; }
    status::QAVPJLData* mutableStatusModel() override { return nullptr; }
};

}  // namespace lumetor::mainwindow
