#pragma once
// One preview or scan job of the engine, run start to end on the job queue's
// thread as a walk through ScanJobState: the attribute query with the rest of
// the job inside its answer, the connection, the checks, the flatbed page or
// the feeder's sheets, and the end with the scanner. The page loop drives the
// page-file writer itself; the ScanDevice's status codes are only routed to
// the window (on the main thread).

#include "HardwareRequest.h"
#include "ImageFormatConverter.h"
#include "ImageScanDevice.h"
#include "ScanDevice.h"
#include "ScanJobState.h"
#include "ScanRowPipeline.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace lumetor::scan {

// What the main thread may touch of a job: its own cancel flag, which the job
// never clears, and the objects a cancel must reach at once.
struct ScanJobControl {
    std::atomic<bool> canceled{false};

    void cancel();
    void attachDevice(ScanDevice* device);
    void attachDecoder(imaging::JpegDecoder* decoder);

private:
    std::mutex mutex_;
    ScanDevice* device_ = nullptr;
    imaging::JpegDecoder* decoder_ = nullptr;
};

// What the engine gives each job: its settings and shared tables, where the
// files go, and how statuses and rows reach the window.
struct ScanJobContext {
    const ImageScanDeviceSettings& settings;
    const ColorTables& tables;
    imaging::IntegerPreferences& preferences;
    const std::string& temporaryFolder;
    const std::string& previewDataPath;
    ScanFileNamer& namer;
    // Read on the worker threads; empty once the window has gone.
    std::shared_ptr<ImageScanDelegateSlot> delegateSlot;
    std::function<void(int)> postStatus;  // to the window, on the main thread
    std::function<void(const std::string&)> setNetworkID;
};

class ScanJob final : public ScanDeviceDelegate, public imaging::ImageFormatConverterDelegate {
public:
    ScanJob(ScanJobContext context, std::shared_ptr<ScanJobControl> control, std::string address, ImageScanInfo request,
            bool landscape, ImageScanDevice::ScanStartedHandler scanStarted);
    ~ScanJob() override;
    ScanJob(const ScanJob&) = delete;
    ScanJob& operator=(const ScanJob&) = delete;

    void run();
    ScanJobState state() const { return state_; }

    void scanDeviceStatus(int statusCode) override;
    void scanImageRow(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd) override;
    void formatConvertCompeleted(const std::string& path, int format) override;

private:
    // What the window has heard of this job, which decides what it still must hear.
    struct WindowReport {
        bool ended = false;      // 5, or a failure that ends the window's job
        bool cancelled = false;  // -9
        uint64_t failures = 0;   // negative codes passed on
        int heldBack = 0;        // the last code not passed on
    };

    void attributeAnswer(int scannerType, int scannerStatus, int deviceCurrentStatus, uint32_t networkId);
    // Performs the steps from Connecting to Ended; anything thrown ends the job
    // with its error status (caught inside the query's answer, so that the
    // query's disconnect still closes the link).
    void walk();
    ScanJobOutcome perform(ScanJobState state);
    ScanJobOutcome connectJob();
    ScanJobOutcome checkReadiness();
    ScanJobOutcome askForJob();
    ScanJobOutcome scanPage();
    ScanJobOutcome savePage();
    ScanJobOutcome nextSheet();
    void endJob();
    void endAfterFault(int failure);
    void ensureEndReported();

    // Room for kPagesOfFreeSpace pages in the temporary and the save folder; -11 when not.
    bool hasRoomForPages();
    void makeWriter();
    // Ends the writer's job: the pages of a cancelled job are finished and then
    // deleted, those of a failed one kept, the document of a whole one saved.
    void closeWriter();
    void stopImagePath();

    // `passOn` forces a code through that would otherwise be held back (a
    // feeder state during a flatbed job that did end the job).
    void routeStatus(int code, bool passOn = false);
    void deliverStatus(int code, bool passOn);
    void routeFileFailure();
    void reportIfSilent(uint64_t failuresBefore, int code);
    void postScanProgress(uint64_t value);

    bool canceled() const { return control_->canceled.load(); }
    bool isPreview() const { return request_.scanMode == 0; }
    bool isFlatbed() const { return request_.paperSource == scan_paper_source::Flatbed; }
    ScanJobOutcome unlessCanceled(bool succeeded) const;
    // The one place the job's state changes; each move goes to the debug log.
    void enterState(ScanJobState next);

    ScanJobContext context_;
    std::shared_ptr<ScanJobControl> control_;
    std::string address_;
    ImageScanInfo request_;
    HardwareRequest hardware_;
    bool landscape_;
    ImageScanDevice::ScanStartedHandler scanStarted_;

    ScanJobState state_ = ScanJobState::Querying;
    std::string networkId_;  // as the attribute query reported it
    std::unique_ptr<ScanDevice> device_;
    std::unique_ptr<imaging::ImageFormatConverter> writer_;
    std::unique_ptr<ScanRowPipeline> pipeline_;  // after the writer: goes first, with its decoder
    uint64_t adfPageCount_ = 0;
    std::atomic<uint64_t> scanProgress_{kNoProgressYet};
    WindowReport report_;
    int fileFailure_ = 0;  // set by formatConvertCompeleted: a finished file that could not be saved

    static constexpr uint64_t kNoProgressYet = 255;
};

}  // namespace lumetor::scan
