#include "ScanJob.h"

#include "ScanFileMove.h"
#include "ScanStatusCodes.h"
#include "ScannerShared.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <unistd.h>

namespace lumetor::scan {

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;
// A job goes on only with room for this many pages in each folder.
constexpr double kPagesOfFreeSpace = 3.0;
constexpr int kDataFormatJpeg = 1;
constexpr int kDataFormatRaw = 0;

std::string networkIdText(uint32_t word) {
    std::string id(4, '\0');
    for (int i = 0; i < 4; ++i) id[i] = static_cast<char>((word >> (8 * i)) & 0xFF);
    return id;
}

}  // namespace

void ScanJobControl::cancel() {
    canceled.store(true);
    std::lock_guard lock(mutex_);
    if (device_) device_->stopGetImageData();
    if (decoder_) decoder_->cancelDecode();
}

void ScanJobControl::attachDevice(ScanDevice* device) {
    std::lock_guard lock(mutex_);
    device_ = device;
    if (device_ && canceled.load()) device_->stopGetImageData();
}

void ScanJobControl::attachDecoder(imaging::JpegDecoder* decoder) {
    std::lock_guard lock(mutex_);
    decoder_ = decoder;
}

ScanJob::ScanJob(ImageScanDevice& engine, std::shared_ptr<ScanJobControl> control, std::string address,
                 ImageScanInfo request, bool landscape, ImageScanDevice::ScanStartedHandler scanStarted)
    : engine_(engine),
      control_(std::move(control)),
      address_(std::move(address)),
      request_(std::move(request)),
      hardware_{request_, {}},
      landscape_(landscape),
      scanStarted_(std::move(scanStarted)),
      namer_(engine.settings_.namer ? *engine.settings_.namer : ScanFileNamer::shared()) {}

ScanJob::~ScanJob() {
    pipeline_.reset();  // stops and waits for the decoder before the writer goes
    writer_.reset();
    control_->attachDevice(nullptr);
    device_.reset();
}

void ScanJob::run() {
    if (!canceled()) {
        ImageScanDevice::checkScannerInfo(
            address_,
            [this](int type, int status, int current, uint32_t id) { attributeAnswer(type, status, current, id); },
            engine_.settings_.port, engine_.settings_.deviceWaits);
    }
    ensureEndReported();
}

void ScanJob::attributeAnswer(int /*scannerType*/, int scannerStatus, int deviceCurrentStatus, uint32_t networkId) {
    if (networkId == 0) {
        routeStatus(scan_status::NoConnection);
    } else if (deviceCurrentStatus & scan_device_status_bit::CoverOpen) {
        routeStatus(scan_status::CoverOpen);
    } else if (deviceCurrentStatus & scan_device_status_bit::FeederPaperJam) {
        routeStatus(scan_status::FeederPaperJam);
    } else if (deviceCurrentStatus & scan_device_status_bit::PaperJam) {
        routeStatus(scan_status::PaperJam);
    } else if (scannerStatus == kScannerStatusBusy) {
        routeStatus(scan_status::ScannerBusy);
    } else {
        engine_.setNetworkID(networkIdText(networkId));
        // A cancel that came during the query ends the job before it opens one on the scanner.
        if (!canceled()) bodyCatchingFaults();
    }
}

void ScanJob::bodyCatchingFaults() {
    // Caught inside the query's handler, so that its disconnect still closes the link.
    int failure = 0;
    try {
        body();
        return;
    } catch (const std::bad_alloc&) {
        writeDebugLog("scan job failed: out of memory");
        failure = scan_status::OutOfMemory;
    } catch (const std::exception& error) {
        writeDebugLog("scan job failed: %s", error.what());
        failure = scan_status::TimeoutOrSendFailure;
    } catch (...) {
        writeDebugLog("scan job failed");
        failure = scan_status::TimeoutOrSendFailure;
    }
    endAfterFault(failure);
}

void ScanJob::endAfterFault(int failure) {
    try {
        if (!endReported_) routeStatus(failure, true);
        // A job the scanner granted is ended with it, as any other failed job.
        if (device_ && device_->jobIdentify() != 0 && !jobEnded_) endJob();
    } catch (...) {
        writeDebugLog("scan job could not be ended with the scanner");
    }
}

void ScanJob::body() {
    device_ = std::make_unique<ScanDevice>(engine_.networkID());
    device_->setPaperSource(request_.paperSource);
    device_->setDelegate(this);
    device_->setPort(engine_.settings_.port);
    device_->setWaits(engine_.settings_.deviceWaits);
    device_->setJobCancelFlag(&control_->canceled);
    control_->attachDevice(device_.get());

    hardware_ = convertImageScanInfo(request_);
    if (!device_->connect(address_, false)) return;
    if (engine_.settings_.timeoutBeforeScan) device_->setTimeoutBeforeScan(*engine_.settings_.timeoutBeforeScan);
    if (engine_.settings_.timeoutDuringScan) device_->setTimeoutDuringScan(*engine_.settings_.timeoutDuringScan);

    adfPageCount_ = 0;
    scanProgress_ = kNoProgressYet;
    ScanRowPipeline::Setup setup;
    setup.request = request_;
    setup.hardware = hardware_;
    setup.tables = &engine_.tables_;
    setup.landscape = landscape_;
    setup.decoderTiming = engine_.settings_.decoderTiming;
    setup.isCanceled = [control = control_.get()] { return control->canceled.load(std::memory_order_relaxed); };
    setup.progress = [this](uint64_t value) { postScanProgress(value); };
    setup.hasWindow = [slot = engine_.delegateSlot_.get()] { return slot->load() != nullptr; };
    setup.previewRow = [slot = engine_.delegateSlot_.get()](uint64_t row, const uint8_t* data, uint64_t length) {
        if (auto* delegate = slot->load()) delegate->imageScanPreviewData(row, data, length);
    };
    setup.decoderChanged = [control = control_.get()](imaging::JpegDecoder* decoder) {
        control->attachDecoder(decoder);
    };
    pipeline_ = std::make_unique<ScanRowPipeline>(std::move(setup));
    pipeline_->setWriter(writer_.get());
    if (isPreview()) pipeline_->openPreviewFile(engine_.previewDataPath());

    if (canceled()) {
        endJob();
        return;
    }
    if (isFlatbed() || request_.isDFPaperSource())
        scanPages();
    else
        endJob();
}

void ScanJob::reportIfSilent(uint64_t negativesBefore, int code) {
    if (!canceled() && negativesPosted_ == negativesBefore) routeStatus(code, true);
}

void ScanJob::scanPages() {
    adfPageCount_ = 0;
    if (!isReadyScan()) return;
    if (!canceled()) {
        const uint64_t before = negativesPosted_;
        if (device_->getScannerParameter().JobIdentify == 0) {
            // A job id of 0 is no job: the scanner took nothing.
            reportIfSilent(before, scan_status::TimeoutOrSendFailure);
        } else if (isFlatbed()) {
            if (scanPage()) device_->pageScanDone();
        } else {
            // Sheet after sheet while the feeder has paper. A feeder that never
            // runs empty fills the disk: the room is checked before every sheet.
            while (scanPage() && device_->pageScanDone() && !endReported_ &&
                   device_->checkScanStatusIgnorePaperEmpty(false) && hasRoomForPages()) {}
        }
    }
    endJob();
}

bool ScanJob::isReadyScan() {
    if (!isPreview()) {
        const auto name = namer_.makeName(request_.save2Directory, request_.save2PrefixName, request_.save2Format);
        if (name.status != 0) {
            routeStatus(name.status);
            return false;
        }
    }
    if (!hasRoomForPages()) return false;
    return device_->checkScanStatusIgnorePaperEmpty(isFlatbed());
}

bool ScanJob::hasRoomForPages() {
    const ImageScanInfo& hw = hardware_.info;
    const double pageMegabytes =
        static_cast<double>(hw.widthPixels * (hw.bitPerPixel / 8) * hw.heightPixels) / kBytesPerMegabyte;
    const double needed = kPagesOfFreeSpace * pageMegabytes;
    const FreeSpaceSource& freeSpace = engine_.settings_.freeSpace;
    const double temporaryFree = freeSpace(engine_.temporaryFolder_);
    writeDebugLog("Storage free: %f MB in %s", temporaryFree, engine_.temporaryFolder_.c_str());
    bool enough = temporaryFree > needed;
    if (!isPreview()) {
        const double saveFree = freeSpace(request_.save2Directory);
        writeDebugLog("Storage free: %f MB, %s", saveFree, request_.save2Directory.c_str());
        enough = enough && saveFree > needed;
    }
    if (!enough) routeStatus(scan_status::DiskFull);
    return enough;
}

bool ScanJob::scanPage() {
    if (canceled() || endReported_) return false;
    if (!device_->setScanParameter(hardware_.parameters) || canceled()) return false;
    const bool started = device_->startScan();
    // The window's progress goes back to 0 once the start was asked, whether or not it was taken.
    postScanProgress(0);
    if (!started) return false;
    if (scanStarted_) scanStarted_();
    heldBack_ = 0;
    const uint64_t before = negativesPosted_;
    const bool read = device_->getImageData();
    if (!read || canceled()) {
        // The decoder may still wait for blocks that will not come.
        pipeline_->stopDecoder();
        pipeline_->closePreviewFile();
        // A page lost to a feeder state during a flatbed job is still a lost page.
        if (!read) reportIfSilent(before, heldBack_ != 0 ? heldBack_ : scan_status::TimeoutOrSendFailure);
        return false;
    }
    if (const int failure = pipeline_->takeRowFailure(); failure != 0) {
        routeStatus(failure, true);
        return false;
    }
    if (!pipeline_->pageComplete()) {
        writeDebugLog("page ended before all its rows were decoded");
        routeStatus(scan_status::TimeoutOrSendFailure, true);
        return false;
    }
    return true;
}

void ScanJob::endJob() {
    jobEnded_ = true;
    if (pipeline_) {
        pipeline_->stopDecoder();
        pipeline_->closePreviewFile();
    }
    if (canceled()) device_->cancelScan();
    // The window hears "job done" only once the command went out.
    holdJobDone_ = true;
    const bool sent = device_->jobScanDone();
    holdJobDone_ = false;
    if (!sent && !endReported_) routeStatus(scan_status::TimeoutOrSendFailure, true);
    if (jobDoneHeld_) deliverStatus(scan_status::JobDone, false);  // logged when it was raised
    device_->disconnect();
}

void ScanJob::ensureEndReported() {
    if (endReported_) return;
    if (canceled()) {
        // No job was open on the scanner to be closed: the window still hears that this one is over.
        if (!cancelReported_) routeStatus(scan_status::Cancelled);
        routeStatus(scan_status::JobDone);
        return;
    }
    routeStatus(heldBack_ != 0 ? heldBack_ : scan_status::TimeoutOrSendFailure, true);
}

void ScanJob::scanDeviceStatus(int statusCode) { routeStatus(statusCode); }

void ScanJob::makeWriter() {
    const uint32_t channels = static_cast<uint32_t>(request_.bitPerPixel / 8);
    writer_ = std::make_unique<imaging::ImageFormatConverter>(
        static_cast<uint32_t>(request_.widthPixels), static_cast<uint32_t>(request_.xResolution),
        static_cast<uint32_t>(request_.heightPixels), static_cast<uint32_t>(request_.yResolution), channels,
        request_.save2Format, request_.save2Directory, engine_.preferences_, engine_.temporaryFolder_);
    writer_->setDelegate(this);
    if (pipeline_) pipeline_->setWriter(writer_.get());
}

void ScanJob::dropWriter() {
    if (pipeline_) pipeline_->setWriter(nullptr);
    writer_.reset();  // an unfinished page file goes with it
}

void ScanJob::endWriterJob(int code) {
    if (pipeline_) pipeline_->stopDecoder();
    if (code == scan_status::Cancelled) {
        // Finished as far as it got; the files of a cancelled job are deleted, not moved.
        if (writer_->isStart()) writer_->pageStop();
        writer_->jobEnd();
    } else if (!writer_->jobEnd()) {
        // The pages finished before the failure are kept; a page cut short is not saved as good.
        writeDebugLog("the job's document could not be saved");
    }
    dropWriter();
}

void ScanJob::routeFileFailure() {
    const int failure = fileFailure_;
    fileFailure_ = 0;
    if (failure != 0) routeStatus(failure, true);
}

void ScanJob::routeStatus(int code, bool passOn) {
    writeDebugLog("scanDeviceStatus: statusCode: %d", code);
    if (code == scan_status::JobDone && holdJobDone_) {
        jobDoneHeld_ = true;
        return;
    }
    deliverStatus(code, passOn);
}

void ScanJob::deliverStatus(int code, bool passOn) {
    if (!isPreview()) {
        switch (code) {
        case scan_status::Connected: makeWriter(); break;
        case scan_status::PageStarted:
            if (writer_) writer_->pageStart();
            break;
        case scan_status::PageDone:
            if (request_.paperSource != scan_paper_source::Flatbed) ++adfPageCount_;
            if (writer_) {
                pipeline_->stopDecoder();
                const bool saved = writer_->pageStop();
                routeFileFailure();
                if (!saved) {
                    // The page is lost: the window hears the failure, not "page done".
                    routeStatus(scan_status::DiskFull, true);
                    return;
                }
            }
            break;
        case scan_status::JobDone:
            if (writer_) {
                pipeline_->stopDecoder();
                const bool saved = writer_->jobEnd();
                dropWriter();
                routeFileFailure();
                if (!saved) routeStatus(scan_status::DiskFull, true);
            }
            break;
        default: break;
        }
    }
    if (!passOn) {
        const bool feederState = code == scan_status::FeederEmpty || code == scan_status::FeederPaperJam;
        // A flatbed job does not care about the feeder, and a feeder that ran
        // empty after a page is the normal end of a feeder job.
        if ((isFlatbed() && feederState) || (!isFlatbed() && code == scan_status::FeederEmpty && adfPageCount_ > 0)) {
            heldBack_ = code;
            return;
        }
    }
    if (code < 0 && writer_) {
        endWriterJob(code);
        routeFileFailure();
    }
    if (code < 0) ++negativesPosted_;
    if (code == scan_status::Cancelled)
        cancelReported_ = true;
    else if (code == scan_status::JobDone || code < 0)
        endReported_ = true;
    engine_.postStatus(code);
}

void ScanJob::scanImageRow(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd) {
    if (canceled()) {
        // A cancel that came while the page's read began is taken here, at its next block.
        device_->stopGetImageData();
        return;
    }
    if (hardware_.parameters.DataFormat == kDataFormatJpeg)
        pipeline_->jpegBlock(index, data, length, pageEnd, adfPageCount_);
    else if (hardware_.parameters.DataFormat == kDataFormatRaw)
        pipeline_->rawRow(index, data, length, pageEnd, adfPageCount_);
}

void ScanJob::formatConvertCompeleted(const std::string& path, int format) {
    if (canceled()) {
        unlink(path.c_str());
        return;
    }
    const auto name = namer_.makeName(request_.save2Directory, request_.save2PrefixName, format);
    if (name.status != 0) {
        // It stays where it is; the window hears that it was not saved.
        writeDebugLog("save folder refused, %s kept", path.c_str());
        if (fileFailure_ == 0) fileFailure_ = name.status;
        return;
    }
    const ScanFileMoveResult moved = moveScanFile(path, name.name, name.number);
    if (!moved.moved) {
        writeDebugLog("cannot move %s into %s: %s", path.c_str(), request_.save2Directory.c_str(),
                      std::strerror(moved.error));
        if (fileFailure_ == 0)
            fileFailure_ = (moved.error == ENOSPC || moved.error == EDQUOT) ? scan_status::DiskFull
                                                                            : scan_status::SaveFolderUnusable;
    }
}

void ScanJob::postScanProgress(uint64_t value) {
    const uint64_t last = scanProgress_.exchange(value);
    auto* delegate = engine_.delegate();
    if (delegate && value != last && !canceled()) delegate->imageScanProgress(value);
}

}  // namespace lumetor::scan
