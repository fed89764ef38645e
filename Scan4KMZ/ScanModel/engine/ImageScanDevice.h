#pragma once
// The scan engine between the scan window and the scanner. Each preview or
// scan request runs as one job on the engine's serial job queue: the scanner's
// attribute query, a connection through a new ScanDevice, the save-folder,
// disk-space and readiness checks, the flatbed page or the feeder's page loop,
// and the end of the job with the scanner. Status codes reach the delegate on
// the main thread; progress and preview rows come on the worker threads.

#include "Bundle.h"
#include "ColorTables.h"
#include "FreeSpace.h"
#include "ImageScanDeviceDelegate.h"
#include "ImageScanInfo.h"
#include "IntegerPreferences.h"
#include "JpegDecoder.h"
#include "MainThread.h"
#include "ScanDevice.h"
#include "ScannerTransport.h"
#include "ScanFileNames.h"
#include "SerialQueue.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lumetor::scan {

struct ScanJobContext;
struct ScanJobControl;

constexpr char kPreviewFileName[] = "ScanPreview.raw";

// Everything a job needs besides its request; tests shorten the waits.
struct ImageScanDeviceSettings {
    uint16_t port = kScannerPort;
    ScanDeviceWaits deviceWaits;
    // When set, replace the limits that connect() sets by transport.
    std::optional<uint32_t> timeoutBeforeScan;
    std::optional<uint32_t> timeoutDuringScan;
    imaging::JpegDecoderTiming decoderTiming;
    // false: every page's row work on the decoder's thread (the serial reference
    // the staged row pipeline is measured against).
    bool stagedRows = true;
    FreeSpaceSource freeSpace = freeSpaceStorageInMegas;
    ScanFileNamer* namer = nullptr;  // nullptr: the process's namer
    std::string temporaryFolder;     // empty: the process's private folder
};

// Where a job finds the window; shared with the status tasks queued on the
// main thread, which may run after the engine is gone and then find none.
using ImageScanDelegateSlot = std::atomic<ImageScanDeviceDelegate*>;

// What the attribute query tells the caller (all 0 when no answer came).
using ScannerAttributeHandler =
    std::function<void(int scannerType, int scannerStatus, int deviceCurrentStatus, uint32_t networkId)>;

class ImageScanDevice {
public:
    using ScanStartedHandler = std::function<void()>;

    ImageScanDevice(platform::MainThreadExecutor& mainThread, imaging::IntegerPreferences& preferences,
                    const platform::Bundle& bundle, ImageScanDeviceSettings settings = {});
    // Waits for every job submitted to end.
    ~ImageScanDevice();
    ImageScanDevice(const ImageScanDevice&) = delete;
    ImageScanDevice& operator=(const ImageScanDevice&) = delete;

    const ImageScanInfo& getPreviewScanInfo() const { return previewScanInfo_; }
    // Submits a job and returns at once; `scanStarted` runs on the job thread
    // each time the scanner has accepted the start of a page. A request of no
    // width or no height is refused: the window hears the failure at once.
    void doScanImageWithURL(const std::string& address, const ImageScanInfo& info, ScanStartedHandler scanStarted);
    // Cancels every job submitted so far: their data reads and decoding stop at
    // the next step, and each ends with the scanner's cancel command.
    void cancelScan();

    // The scanner-type query over an information-only connection; the handler
    // runs exactly once. True for a valid answer from a scanner without errors
    // and not busy. Once `*stop` is set, a query still waiting gives up as one
    // that got no answer.
    static bool checkScannerInfo(const std::string& address, const ScannerAttributeHandler& handler,
                                 uint16_t port = kScannerPort, const ScanDeviceWaits& waits = {},
                                 const std::atomic<bool>* stop = nullptr);
    // The same query as a task on the job queue, so that it never shares the
    // scanner link with a job; the handler runs on the queue's thread. A query
    // still waiting when the engine goes gives up at once.
    void queueScannerInfoQuery(const std::string& address, ScannerAttributeHandler handler,
                               uint16_t port = kScannerPort, const ScanDeviceWaits& waits = {});

    void setLandScapePaperSize(bool landscape) { landscape_.store(landscape); }
    bool landScapePaperSize() const { return landscape_.load(); }
    ImageScanDeviceDelegate* delegate() const { return delegateSlot_->load(); }
    void setDelegate(ImageScanDeviceDelegate* delegate) { delegateSlot_->store(delegate); }
    std::string networkID() const;
    void setNetworkID(const std::string& id);
    const std::string& previewDataPath() const { return previewDataPath_; }
    // Whether the latest job submitted has been cancelled.
    bool isCanceled() const;
    // The request of the job running now (or of the last one).
    ImageScanInfo currentScanInfo() const;

private:
    // What each job is handed of the engine.
    ScanJobContext jobContext();
    void postStatus(int code);
    void jobStarted(const ImageScanInfo& request);
    void jobEnded(const std::shared_ptr<ScanJobControl>& control);

    platform::MainThreadExecutor& mainThread_;
    imaging::IntegerPreferences& preferences_;
    ImageScanDeviceSettings settings_;
    ColorTables tables_;
    ImageScanInfo previewScanInfo_;
    std::string temporaryFolder_;
    std::string previewDataPath_;
    std::atomic<bool> landscape_{false};
    std::atomic<bool> stopQueries_{false};
    std::shared_ptr<ImageScanDelegateSlot> delegateSlot_;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ScanJobControl>> unfinished_;  // submitted, not yet ended
    std::shared_ptr<ScanJobControl> latest_;
    ImageScanInfo currentScanInfo_;
    std::string networkID_;

    platform::SerialQueue scanjobQueue_;  // last: its thread goes before the state it uses
};

}  // namespace lumetor::scan
