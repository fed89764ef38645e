/*
 * Records what an engine reports to its window and runs that engine against an emulated scanner. A
 * test starts the scanner, submits requests, and then reads the recorded statuses, progress and
 * preview rows, or the command words the scanner received. Callbacks write the records under one
 * mutex, which the waiting and copying readers share.
 */
#include "EngineTestSupport.h"

#include "ScanRequestBuilder.h"
#include "ScannerTestSupport.h"

#include <algorithm>

namespace lumetor::testing {

namespace {
constexpr uint32_t kTestTimeoutBeforeScanSeconds = 3;
constexpr uint32_t kTestTimeoutDuringScanSeconds = 3;
constexpr auto kTestDecoderInputTimeout = std::chrono::milliseconds(3'000);
constexpr auto kTestDecoderPoll = std::chrono::milliseconds(5);
constexpr uint32_t kJobDoneCommand = 13;
constexpr auto kScannerCommandWait = std::chrono::seconds(2);
}  // namespace

void RecordingWindow::imageScanStatus(int statusCode) {
    // The hook runs before the lock is taken, because the mutex is not recursive and a hook that
    // reads the recorded statuses would otherwise deadlock.
    if (onStatus) onStatus(statusCode);
    std::lock_guard lock(mutex_);
    statuses_.push_back(statusCode);
    statusThreads_.push_back(std::this_thread::get_id());
    changed_.notify_all();
}

void RecordingWindow::imageScanProgress(uint64_t percentage) {
    if (onProgress) onProgress(percentage);
    std::lock_guard lock(mutex_);
    progress_.push_back(percentage);
}

void RecordingWindow::imageScanPreviewData(uint64_t row, const uint8_t* data, uint64_t length) {
    if (onPreviewRow) onPreviewRow(row);
    std::lock_guard lock(mutex_);
    ++previewRows_;
    lastPreviewRow_.assign(data, data + length);
}

// Looks through the whole history, so an end that came before the call returns true at once. A
// cancel alone does not count, and the wait then runs to the timeout and gives false.
bool RecordingWindow::waitForEnd(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        return std::any_of(statuses_.begin(), statuses_.end(), [](int s) {
            return s == scan::scan_status::JobDone || (s < 0 && s != scan::scan_status::Cancelled);
        });
    });
}

scan::ImageScanDeviceSettings quickSettings() {
    scan::ImageScanDeviceSettings settings;
    settings.deviceWaits = quickDeviceWaits();
    settings.timeoutBeforeScan = kTestTimeoutBeforeScanSeconds;
    settings.timeoutDuringScan = kTestTimeoutDuringScanSeconds;
    settings.decoderTiming.inputTimeout = kTestDecoderInputTimeout;
    settings.decoderTiming.pollInterval = kTestDecoderPoll;
    return settings;
}

scan::ImageScanInfo smallScanRequest(int paperSource, int colorMode, int saveFormat, const std::string& folder,
                                     uint64_t dpi) {
    // At the default 100 dpi, 1 x 0.8 inches comes to about 100 x 80 pixels.
    return ScanRequestBuilder()
        .paperSource(paperSource)
        .colorMode(colorMode)
        .resolution(dpi)
        .areaInHundredths(100, 80)
        .saveTo(folder, saveFormat)
        .build();
}

void EngineFixture::TearDown() {
    // The engine goes first, so that jobs still finishing have a scanner to talk to.
    finishEngine();
    if (peer_) peer_->stop();
}

void EngineFixture::startScanner(const char* address, emulator::ScannerPeerFaults faults) {
    address_ = address;
    scan::setScannerTransportWaits(quickTransportWaits());
    peer_ = std::make_unique<emulator::ScannerPeer>(faults);
    ASSERT_TRUE(peer_->start(address));
}

void EngineFixture::makeEngine(scan::ImageScanDeviceSettings settings) {
    // The port is overwritten whatever the caller passed, while a temporary folder already set is
    // kept.
    settings.port = emulator::kScannerPeerPort;
    if (settings.temporaryFolder.empty()) settings.temporaryFolder = temporaryFolder_.path().string();
    engine_ = std::make_unique<scan::ImageScanDevice>(inlineMain_, preferences_, bundle_, std::move(settings));
    engine_->setDelegate(&window_);
}

void EngineFixture::submit(const scan::ImageScanInfo& request) {
    // A test that needs its own settings calls makeEngine before the first submit.
    if (!engine_) makeEngine();
    engine_->doScanImageWithURL(address_, request, [this] { ++pagesStarted_; });
}

void EngineFixture::runJob(const scan::ImageScanInfo& request) {
    submit(request);
    finishEngine();
}

void EngineFixture::finishEngine() { engine_.reset(); }

std::vector<uint32_t> EngineFixture::scannerCommands() const {
    return peer_ ? peer_->commandWords() : std::vector<uint32_t>{};
}

std::vector<uint32_t> EngineFixture::scannerCommandsAfterJobDone() const {
    // The wait's result is dropped: after two seconds without the command, the caller gets
    // whatever has arrived.
    if (peer_) peer_->waitForCommand(kJobDoneCommand, kScannerCommandWait);
    return scannerCommands();
}

}  // namespace lumetor::testing
