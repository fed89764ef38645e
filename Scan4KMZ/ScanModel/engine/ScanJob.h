#pragma once
// One preview or scan job of the engine, run start to end on the job queue's
// thread: the attribute query with the job body inside its answer, the
// connection, the checks, the flatbed page or the feeder's page loop, and the
// end with the scanner. It receives the ScanDevice's status codes and routes
// them to the page-file writer and, on the main thread, to the window.

#include "HardwareRequest.h"
#include "ImageFormatConverter.h"
#include "ImageScanDevice.h"
#include "ScanDevice.h"
#include "ScanRowPipeline.h"

#include <atomic>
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

class ScanJob final : public ScanDeviceDelegate, public imaging::ImageFormatConverterDelegate {
public:
    ScanJob(ImageScanDevice& engine, std::shared_ptr<ScanJobControl> control, std::string address,
            ImageScanInfo request, bool landscape, ImageScanDevice::ScanStartedHandler scanStarted);
    ~ScanJob() override;
    ScanJob(const ScanJob&) = delete;
    ScanJob& operator=(const ScanJob&) = delete;

    void run();

    void scanDeviceStatus(int statusCode) override;
    void scanImageRow(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd) override;
    void formatConvertCompeleted(const std::string& path, int format) override;

private:
    void attributeAnswer(int scannerType, int scannerStatus, int deviceCurrentStatus, uint32_t networkId);
    void body();
    // The body with anything it throws caught: the job ends with its error status.
    void bodyCatchingFaults();
    void endAfterFault(int failure);
    // The flatbed page, or the feeder's sheets.
    void scanPages();
    bool isReadyScan();
    // Room for kPagesOfFreeSpace pages in the temporary and the save folder; -11 when not.
    bool hasRoomForPages();
    // Parameters, start and data of one page; true when the page came whole.
    bool scanPage();
    void endJob();
    void ensureEndReported();

    // Status routing. `passOn` forces a code through that would otherwise be
    // held back (a feeder state during a flatbed job that did end the job).
    void routeStatus(int code, bool passOn = false);
    // Routing without the log line (for a status logged when it was raised).
    void deliverStatus(int code, bool passOn);
    void routeFileFailure();
    void makeWriter();
    void endWriterJob(int code);
    void dropWriter();
    void reportIfSilent(uint64_t negativesBefore, int code);
    void postScanProgress(uint64_t value);

    bool canceled() const { return control_->canceled.load(); }
    bool isPreview() const { return request_.scanMode == 0; }
    bool isFlatbed() const { return request_.paperSource == scan_paper_source::Flatbed; }

    ImageScanDevice& engine_;
    std::shared_ptr<ScanJobControl> control_;
    std::string address_;
    ImageScanInfo request_;
    HardwareRequest hardware_;
    bool landscape_;
    ImageScanDevice::ScanStartedHandler scanStarted_;
    ScanFileNamer& namer_;

    std::unique_ptr<ScanDevice> device_;
    std::unique_ptr<imaging::ImageFormatConverter> writer_;
    std::unique_ptr<ScanRowPipeline> pipeline_;  // after the writer: goes first, with its decoder
    uint64_t adfPageCount_ = 0;
    std::atomic<uint64_t> scanProgress_{kNoProgressYet};

    bool endReported_ = false;  // 5, or a failure that ends the window's job, went out
    bool cancelReported_ = false;
    uint64_t negativesPosted_ = 0;
    int heldBack_ = 0;     // the last code not passed on
    int fileFailure_ = 0;  // a finished file that could not be saved
    bool holdJobDone_ = false;
    bool jobDoneHeld_ = false;
    bool jobEnded_ = false;  // endJob ran: the scanner was told the job is over

    static constexpr uint64_t kNoProgressYet = 255;
};

}  // namespace lumetor::scan
