/*
 * Queues scan jobs and scanner queries for the job thread and reports how jobs fare to the main
 * thread as status codes. Each accepted request gets a control record, which cancelScan can mark
 * while the job waits or runs and which leaves the unfinished list when the job ends. The mutex
 * guards that list, the latest control, the network id and the current request, since callers and
 * the job thread share them.
 */
#include "ImageScanDevice.h"

#include "HardwareRequest.h"
#include "ImagingLog.h"
#include "ScanJob.h"
#include "ScanStatusCodes.h"
#include "ScannerShared.h"
#include "TemporaryFolder.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>

namespace lumetor::scan {

namespace {

constexpr char kQueryNetworkId[] = "NETD";

void imagingLineToDebugLog(const char* line) { writeDebugLog("%s", line); }

std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

// The folder is read from settings_, and the preview path is built from the folder, so the class
// has to declare these members in that order.
ImageScanDevice::ImageScanDevice(lumetor::platform::MainThreadExecutor& mainThread,
                                 imaging::IntegerPreferences& preferences, const lumetor::platform::Bundle& bundle,
                                 ImageScanDeviceSettings settings)
    : mainThread_(mainThread),
      preferences_(preferences),
      settings_(std::move(settings)),
      tables_(bundle),
      previewScanInfo_(previewScanInfo()),
      temporaryFolder_(withTrailingSlash(settings_.temporaryFolder.empty() ? imaging::privateTemporaryFolder()
                                                                           : settings_.temporaryFolder)),
      previewDataPath_(temporaryFolder_ + kPreviewFileName),
      delegateSlot_(std::make_shared<ImageScanDelegateSlot>(nullptr)),
      scanjobQueue_("scanjobQueue") {
    imaging::setDebugLogSink(imagingLineToDebugLog);
    // Filled in before a job can be queued, because each job is handed these settings.
    if (!settings_.freeSpace) settings_.freeSpace = freeSpaceStorageInMegas;
}

// Queued tasks use this object, so it has to outlive them. The flag is raised before the wait, or
// the wait would last as long as the queries do.
ImageScanDevice::~ImageScanDevice() {
    stopQueries_.store(true);
    scanjobQueue_.waitUntilIdle();
    // Status tasks still queued on the main thread find no window any more.
    delegateSlot_->store(nullptr);
}

void ImageScanDevice::doScanImageWithURL(const std::string& address, const ImageScanInfo& info,
                                         ScanStartedHandler scanStarted) {
    if (info.widthPixels == 0 || info.heightPixels == 0) {
        // No scanner has a page of no area to give: asked for one, it leaves the job waiting in the page read.
        writeDebugLog("scan request refused: %lu x %lu pixels", static_cast<unsigned long>(info.widthPixels),
                      static_cast<unsigned long>(info.heightPixels));
        // The refusal is posted like any other status. No control is made and nothing is queued,
        // so there is nothing to cancel and scanStarted is not called.
        postStatus(scan_status::TimeoutOrSendFailure);
        return;
    }
    auto control = std::make_shared<ScanJobControl>();
    {
        // Listed before it is queued, so that cancelScan also reaches a job that has not begun.
        std::lock_guard lock(mutex_);
        unfinished_.push_back(control);
        latest_ = control;
    }
    if (info.scanMode == 0) {
        // Created or emptied now; the job writes it once the scanner is connected.
        if (FILE* file = std::fopen(previewDataPath_.c_str(), "wb")) std::fclose(file);
    }
    // Address, request and landscape flag are copied here: the caller's objects may be gone when
    // the job runs, and a later change of the flag does not touch this job.
    scanjobQueue_.async(
        [this, control, address, info, scanStarted = std::move(scanStarted), landscape = landscape_.load()] {
            jobStarted(info);
            // The last guard of the job thread: nothing thrown may end the program.
            try {
                // The job is destroyed at the end of this block, also when it throws, so it is
                // gone before the preview file is removed.
                ScanJob job(jobContext(), control, address, info, landscape, scanStarted);
                job.run();
            } catch (const std::bad_alloc&) {
                writeDebugLog("scan job failed: out of memory");
                postStatus(scan_status::OutOfMemory);
            } catch (const std::exception& error) {
                writeDebugLog("scan job failed: %s", error.what());
                postStatus(scan_status::TimeoutOrSendFailure);
            } catch (...) {
                writeDebugLog("scan job failed");
                postStatus(scan_status::TimeoutOrSendFailure);
            }
            // The preview's rows went to the window as they came; nothing reads the file after the job.
            if (info.scanMode == 0) std::remove(previewDataPath_.c_str());
            // Reached after a failure too; otherwise the control would stay listed and be
            // cancelled along with later jobs.
            jobEnded(control);
        });
}

// Marks the running job and those still waiting, not just the newest.
void ImageScanDevice::cancelScan() {
    std::lock_guard lock(mutex_);
    for (const auto& control : unfinished_) control->cancel();
}

// Runs on the calling thread over a link of its own and returns what the attribute check returns.
// The handler is called within that check, before the link is closed.
bool ImageScanDevice::checkScannerInfo(const std::string& address, const ScannerAttributeHandler& handler,
                                       uint16_t port, const ScanDeviceWaits& waits, const std::atomic<bool>* stop) {
    std::optional<ScopedScannerReadLimit> limit;
    // With a stop flag, the reads have no deadline of their own and the flag can end them. The
    // limit holds until this method returns.
    if (stop) limit.emplace(ScannerReadLimit{std::chrono::steady_clock::time_point::max(), stop, true});
    ScanDevice query(kQueryNetworkId);
    query.setPort(port);
    query.setWaits(waits);
    query.connect(address, true);
    return query.checkScannerAttributeBlcok([&](const tagResponseDeviceInfo& info) {
        if (handler)
            handler(info.ScannerType(), info.ScannerStatus(), info.DeviceCurrentStatus(), info.networkIdWord());
        // Closes whatever link is open now: the job's, when a job ran inside the handler.
        query.disconnect();
    });
}

void ImageScanDevice::queueScannerInfoQuery(const std::string& address, ScannerAttributeHandler handler, uint16_t port,
                                            const ScanDeviceWaits& waits) {
    scanjobQueue_.async([this, address, handler = std::move(handler), port, waits] {
        // The result is dropped, so the handler is the only way the answer gets out. The stop flag
        // lets the destructor cut the query short.
        checkScannerInfo(address, handler, port, waits, &stopQueries_);
    });
}

std::string ImageScanDevice::networkID() const {
    std::lock_guard lock(mutex_);
    return networkID_;
}

void ImageScanDevice::setNetworkID(const std::string& id) {
    std::lock_guard lock(mutex_);
    networkID_ = id;
}

// Answers for the job requested last, even after it has ended, and is false before the first one.
bool ImageScanDevice::isCanceled() const {
    std::lock_guard lock(mutex_);
    return latest_ && latest_->canceled.load();
}

ImageScanInfo ImageScanDevice::currentScanInfo() const {
    std::lock_guard lock(mutex_);
    return currentScanInfo_;
}

// Set when a job begins, not when it is requested: with two jobs queued, currentScanInfo gives the
// first until the second starts.
void ImageScanDevice::jobStarted(const ImageScanInfo& request) {
    std::lock_guard lock(mutex_);
    currentScanInfo_ = request;
}

void ImageScanDevice::jobEnded(const std::shared_ptr<ScanJobControl>& control) {
    std::lock_guard lock(mutex_);
    // Compares pointers, so two jobs with equal requests stay apart.
    unfinished_.erase(std::remove(unfinished_.begin(), unfinished_.end(), control), unfinished_.end());
}

// The callbacks capture this engine, so a context must not outlive it. Without a namer in the
// settings, the shared one is used.
ScanJobContext ImageScanDevice::jobContext() {
    return ScanJobContext{settings_,
                          tables_,
                          preferences_,
                          temporaryFolder_,
                          previewDataPath_,
                          settings_.namer ? *settings_.namer : ScanFileNamer::shared(),
                          delegateSlot_,
                          [this](int code) { postStatus(code); },
                          [this](const std::string& id) { setNetworkID(id); }};
}

void ImageScanDevice::postStatus(int code) {
    // The task holds the slot and not the engine, so it can still run after the engine is gone.
    // The delegate is looked up only then, and an empty slot drops the code.
    mainThread_.post([slot = delegateSlot_, code] {
        if (auto* delegate = slot->load()) delegate->imageScanStatus(code);
    });
}

}  // namespace lumetor::scan
