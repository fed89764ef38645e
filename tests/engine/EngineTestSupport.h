#pragma once
// A scan window stand-in and a fixture that
// runs one engine against one emulated scanner on its own loopback address.

#include "EngineDoubles.h"
#include "ImageScanDevice.h"
#include "ScanStatusCodes.h"
#include "ScannerPeer.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <Bundle.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumetor::testing {

class RecordingWindow : public scan::ImageScanDeviceDelegate {
public:
    void imageScanStatus(int statusCode) override;
    void imageScanProgress(uint64_t percentage) override;
    void imageScanPreviewData(uint64_t row, const uint8_t* data, uint64_t length) override;

    std::vector<int> statuses() const { return copyOf(statuses_); }
    std::vector<uint64_t> progress() const { return copyOf(progress_); }
    uint64_t previewRows() const { return copyOf(previewRows_); }
    std::vector<std::thread::id> statusThreads() const { return copyOf(statusThreads_); }
    // Waits until a status arrives that ends the job for the window: 5, or a
    // failure other than the cancel.
    bool waitForEnd(std::chrono::milliseconds timeout) const;

    std::function<void(int)> onStatus;  // runs on the status thread, before the status is kept
    std::function<void(uint64_t)> onProgress;
    std::function<void(uint64_t row)> onPreviewRow;  // runs on the decoding thread

private:
    // The engine records from its own threads: the tests read copies.
    template <class T>
    T copyOf(const T& recorded) const {
        std::lock_guard lock(mutex_);
        return recorded;
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<int> statuses_;
    std::vector<std::thread::id> statusThreads_;
    std::vector<uint64_t> progress_;
    uint64_t previewRows_ = 0;
    std::vector<uint8_t> lastPreviewRow_;
};

scan::ImageScanDeviceSettings quickSettings();

// A request of about 1 x 0.8 inches.
scan::ImageScanInfo smallScanRequest(int paperSource, int colorMode, int saveFormat, const std::string& folder,
                                     uint64_t dpi = 100);

class EngineFixture : public ::testing::Test {
protected:
    void TearDown() override;

    void startScanner(const char* address, lumetor::emulator::ScannerPeerFaults faults = {});
    // An engine whose statuses run inline on the job thread.
    void makeEngine(scan::ImageScanDeviceSettings settings = quickSettings());
    // Submits the request and waits for every job to end (the engine goes).
    void runJob(const scan::ImageScanInfo& request);
    void submit(const scan::ImageScanInfo& request);
    void finishEngine();
    std::vector<uint32_t> scannerCommands() const;
    // The commands once the scanner has taken the job-done command (it reads them on its own thread).
    std::vector<uint32_t> scannerCommandsAfterJobDone() const;

    std::string address_;
    std::unique_ptr<lumetor::emulator::ScannerPeer> peer_;
    InlineMainThread inlineMain_;
    MemoryPreferences preferences_;
    lumetor::platform::Bundle bundle_{LUMETOR_TEST_SHARE_DIR};
    RecordingWindow window_;
    ScratchFolder saveFolder_;
    ScratchFolder temporaryFolder_;
    std::unique_ptr<scan::ImageScanDevice> engine_;
    std::atomic<int> pagesStarted_{0};
};

}  // namespace lumetor::testing
