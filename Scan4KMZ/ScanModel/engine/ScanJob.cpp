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

ScanJob::ScanJob(ScanJobContext context, std::shared_ptr<ScanJobControl> control, std::string address,
                 ImageScanInfo request, bool landscape, ImageScanDevice::ScanStartedHandler scanStarted)
    : context_(std::move(context)),
      control_(std::move(control)),
      address_(std::move(address)),
      request_(std::move(request)),
      hardware_{request_, {}},
      landscape_(landscape),
      scanStarted_(std::move(scanStarted)) {}

ScanJob::~ScanJob() {
    pipeline_.reset();  // stops and waits for the decoder before the writer goes
    writer_.reset();
    control_->attachDevice(nullptr);
    device_.reset();
}

void ScanJob::enterState(ScanJobState next) {
    writeDebugLog("scan job: %s -> %s", scanJobStateName(state_), scanJobStateName(next));
    state_ = next;
}

void ScanJob::run() {
    if (!canceled()) {
        ImageScanDevice::checkScannerInfo(
            address_,
            [this](int type, int status, int current, uint32_t id) { attributeAnswer(type, status, current, id); },
            context_.settings.port, context_.settings.deviceWaits);
    }
    // The query's answer walked the job to its end, or the job never got past the query.
    if (state_ != ScanJobState::Ended) {
        enterState(nextScanJobState(state_, canceled() ? ScanJobOutcome::Cancelled : ScanJobOutcome::Failed,
                                    isFlatbed() ? ScanJobSource::Flatbed : ScanJobSource::Feeder));
    }
    ensureEndReported();
}

void ScanJob::attributeAnswer(int /*scannerType*/, int scannerStatus, int deviceCurrentStatus, uint32_t networkId) {
    ScanJobOutcome outcome = ScanJobOutcome::Failed;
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
        networkId_ = networkIdText(networkId);
        context_.setNetworkID(networkId_);
        // A cancel that came during the query ends the job before it opens one on the scanner.
        outcome = canceled() ? ScanJobOutcome::Cancelled : ScanJobOutcome::Succeeded;
    }
    enterState(nextScanJobState(state_, outcome, isFlatbed() ? ScanJobSource::Flatbed : ScanJobSource::Feeder));
    walk();
}

void ScanJob::walk() {
    const ScanJobSource source = isFlatbed() ? ScanJobSource::Flatbed : ScanJobSource::Feeder;
    int failure = 0;
    try {
        while (state_ != ScanJobState::Ended) enterState(nextScanJobState(state_, perform(state_), source));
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

ScanJobOutcome ScanJob::perform(ScanJobState state) {
    switch (state) {
    case ScanJobState::Connecting: return connectJob();
    case ScanJobState::Checking: return checkReadiness();
    case ScanJobState::AskingJob: return askForJob();
    case ScanJobState::Scanning: return scanPage();
    case ScanJobState::Saving: return savePage();
    case ScanJobState::NextSheet: return nextSheet();
    case ScanJobState::Ending: endJob(); return ScanJobOutcome::Succeeded;
    case ScanJobState::Querying:
    case ScanJobState::Ended: break;
    }
    return ScanJobOutcome::Failed;
}

ScanJobOutcome ScanJob::unlessCanceled(bool succeeded) const {
    if (!succeeded) return ScanJobOutcome::Failed;
    return canceled() ? ScanJobOutcome::Cancelled : ScanJobOutcome::Succeeded;
}

void ScanJob::endAfterFault(int failure) {
    try {
        if (!report_.ended) routeStatus(failure, true);
        // A job the scanner granted is ended with it, as any other failed job.
        if (device_ && device_->jobIdentify() != 0 && state_ != ScanJobState::Ending && state_ != ScanJobState::Ended) {
            enterState(ScanJobState::Ending);
            endJob();
        }
    } catch (...) {
        writeDebugLog("scan job could not be ended with the scanner");
    }
    if (state_ != ScanJobState::Ended) enterState(ScanJobState::Ended);
}

ScanJobOutcome ScanJob::connectJob() {
    device_ = std::make_unique<ScanDevice>(networkId_);
    device_->setPaperSource(request_.paperSource);
    device_->setDelegate(this);
    device_->setPort(context_.settings.port);
    device_->setWaits(context_.settings.deviceWaits);
    device_->setJobCancelFlag(&control_->canceled);
    control_->attachDevice(device_.get());

    hardware_ = convertImageScanInfo(request_);
    if (!device_->connect(address_, false)) return ScanJobOutcome::Failed;
    const ImageScanDeviceSettings& settings = context_.settings;
    if (settings.timeoutBeforeScan) device_->setTimeoutBeforeScan(*settings.timeoutBeforeScan);
    if (settings.timeoutDuringScan) device_->setTimeoutDuringScan(*settings.timeoutDuringScan);

    adfPageCount_ = 0;
    scanProgress_ = kNoProgressYet;
    if (!isPreview()) makeWriter();
    ScanRowPipeline::Setup setup;
    setup.request = request_;
    setup.hardware = hardware_;
    setup.tables = &context_.tables;
    setup.landscape = landscape_;
    setup.decoderTiming = settings.decoderTiming;
    setup.staged = settings.stagedRows;
    setup.isCanceled = [control = control_.get()] { return control->canceled.load(std::memory_order_relaxed); };
    setup.progress = [this](uint64_t value) { postScanProgress(value); };
    setup.hasWindow = [slot = context_.delegateSlot] { return slot->load() != nullptr; };
    setup.previewRow = [slot = context_.delegateSlot](uint64_t row, const uint8_t* data, uint64_t length) {
        if (auto* delegate = slot->load()) delegate->imageScanPreviewData(row, data, length);
    };
    setup.decoderChanged = [control = control_.get()](imaging::JpegDecoder* decoder) {
        control->attachDecoder(decoder);
    };
    pipeline_ = std::make_unique<ScanRowPipeline>(std::move(setup));
    pipeline_->setWriter(writer_.get());
    if (isPreview()) pipeline_->openPreviewFile(context_.previewDataPath);

    if (canceled()) return ScanJobOutcome::Cancelled;
    if (!isFlatbed() && !request_.isDFPaperSource()) return ScanJobOutcome::NothingToScan;
    return ScanJobOutcome::Succeeded;
}

ScanJobOutcome ScanJob::checkReadiness() {
    adfPageCount_ = 0;
    if (!isPreview()) {
        const auto name =
            context_.namer.makeName(request_.save2Directory, request_.save2PrefixName, request_.save2Format);
        if (name.status != 0) {
            routeStatus(name.status);
            return ScanJobOutcome::Failed;
        }
    }
    if (!hasRoomForPages()) return ScanJobOutcome::Failed;
    return unlessCanceled(device_->checkScanStatusIgnorePaperEmpty(isFlatbed()));
}

ScanJobOutcome ScanJob::askForJob() {
    const uint64_t before = report_.failures;
    if (device_->getScannerParameter().JobIdentify == 0) {
        // A job id of 0 is no job: the scanner took nothing.
        reportIfSilent(before, scan_status::TimeoutOrSendFailure);
        return ScanJobOutcome::Failed;
    }
    return unlessCanceled(true);
}

ScanJobOutcome ScanJob::scanPage() {
    if (!device_->setScanParameter(hardware_.parameters)) return ScanJobOutcome::Failed;
    if (canceled()) return ScanJobOutcome::Cancelled;
    const bool started = device_->startScan();
    // The window's progress goes back to 0 once the start was asked, whether or not it was taken.
    postScanProgress(0);
    if (!started) return ScanJobOutcome::Failed;
    if (writer_) writer_->pageStart();
    if (scanStarted_) scanStarted_();
    report_.heldBack = 0;
    const uint64_t before = report_.failures;
    const bool read = device_->getImageData();
    if (!read || canceled()) {
        // The decoder may still wait for blocks that will not come.
        stopImagePath();
        if (canceled()) return ScanJobOutcome::Cancelled;
        // A page lost to a feeder state during a flatbed job is still a lost page.
        reportIfSilent(before, report_.heldBack != 0 ? report_.heldBack : scan_status::TimeoutOrSendFailure);
        return ScanJobOutcome::Failed;
    }
    if (const int failure = pipeline_->takeRowFailure(); failure != 0) {
        routeStatus(failure, true);
        return ScanJobOutcome::Failed;
    }
    if (!pipeline_->pageComplete()) {
        if (pipeline_->pageResult() == imaging::JpegPageResult::Damaged)
            writeDebugLog("page data was damaged: the page is not saved");
        else
            writeDebugLog("page ended before all its rows were decoded");
        routeStatus(scan_status::TimeoutOrSendFailure, true);
        return ScanJobOutcome::Failed;
    }
    return ScanJobOutcome::Succeeded;
}

ScanJobOutcome ScanJob::savePage() {
    // The scanner hears first; its "page done" reaches the window once the
    // page's file is saved (routing holds it back in this state).
    // A page the scanner was not told is done (-3) is not saved either.
    if (!device_->pageScanDone()) return ScanJobOutcome::Failed;
    if (!isFlatbed()) ++adfPageCount_;
    bool saved = true;
    if (writer_) {
        pipeline_->stopDecoder();
        saved = writer_->pageStop();
        routeFileFailure();
    }
    if (!saved) {
        // The page is lost: the window hears the failure, not "page done".
        routeStatus(scan_status::DiskFull, true);
        return ScanJobOutcome::Failed;
    }
    deliverStatus(scan_status::PageDone, false);  // logged when it was raised
    return report_.ended ? ScanJobOutcome::Failed : unlessCanceled(true);
}

ScanJobOutcome ScanJob::nextSheet() {
    if (canceled()) return ScanJobOutcome::Cancelled;
    // A feeder that never runs empty fills the disk: the room is checked before every sheet.
    return unlessCanceled(device_->checkScanStatusIgnorePaperEmpty(false) && hasRoomForPages());
}

void ScanJob::endJob() {
    stopImagePath();
    if (writer_) closeWriter();
    if (canceled()) device_->cancelScan();
    // The window hears "job done" only once the command went out (routing holds it back in this state).
    const bool sent = device_->jobScanDone();
    if (!sent && !report_.ended) routeStatus(scan_status::TimeoutOrSendFailure, true);
    deliverStatus(scan_status::JobDone, false);  // logged when it was raised
    device_->disconnect();
}

void ScanJob::ensureEndReported() {
    if (report_.ended) return;
    if (canceled()) {
        // No job was open on the scanner to be closed: the window still hears that this one is over.
        if (!report_.cancelled) routeStatus(scan_status::Cancelled);
        routeStatus(scan_status::JobDone);
        return;
    }
    routeStatus(report_.heldBack != 0 ? report_.heldBack : scan_status::TimeoutOrSendFailure, true);
}

void ScanJob::stopImagePath() {
    if (!pipeline_) return;
    pipeline_->stopDecoder();
    pipeline_->closePreviewFile();
}

bool ScanJob::hasRoomForPages() {
    const ImageScanInfo& hw = hardware_.info;
    const double pageMegabytes =
        static_cast<double>(hw.widthPixels * (hw.bitPerPixel / 8) * hw.heightPixels) / kBytesPerMegabyte;
    const double needed = kPagesOfFreeSpace * pageMegabytes;
    const FreeSpaceSource& freeSpace = context_.settings.freeSpace;
    const double temporaryFree = freeSpace(context_.temporaryFolder);
    writeDebugLog("Storage free: %f MB in %s", temporaryFree, context_.temporaryFolder.c_str());
    bool enough = temporaryFree > needed;
    if (!isPreview()) {
        const double saveFree = freeSpace(request_.save2Directory);
        writeDebugLog("Storage free: %f MB, %s", saveFree, request_.save2Directory.c_str());
        enough = enough && saveFree > needed;
    }
    if (!enough) routeStatus(scan_status::DiskFull);
    return enough;
}

void ScanJob::makeWriter() {
    const uint32_t channels = static_cast<uint32_t>(request_.bitPerPixel / 8);
    writer_ = std::make_unique<imaging::ImageFormatConverter>(
        static_cast<uint32_t>(request_.widthPixels), static_cast<uint32_t>(request_.xResolution),
        static_cast<uint32_t>(request_.heightPixels), static_cast<uint32_t>(request_.yResolution), channels,
        request_.save2Format, request_.save2Directory, context_.preferences, context_.temporaryFolder);
    writer_->setDelegate(this);
}

void ScanJob::closeWriter() {
    if (pipeline_) pipeline_->stopDecoder();
    bool saved = true;
    if (canceled()) {
        // Finished as far as it got; the files of a cancelled job are deleted, not moved.
        if (writer_->isStart()) writer_->pageStop();
        writer_->jobEnd();
    } else {
        // After a failure the pages finished before it are kept; a page cut short is not saved as good.
        saved = writer_->jobEnd();
    }
    if (pipeline_) pipeline_->setWriter(nullptr);
    writer_.reset();  // an unfinished page file goes with it
    routeFileFailure();
    if (saved) return;
    if (report_.ended)
        writeDebugLog("the job's document could not be saved");
    else
        routeStatus(scan_status::DiskFull, true);
}

void ScanJob::routeFileFailure() {
    const int failure = fileFailure_;
    fileFailure_ = 0;
    if (failure != 0) routeStatus(failure, true);
}

void ScanJob::reportIfSilent(uint64_t failuresBefore, int code) {
    if (!canceled() && report_.failures == failuresBefore) routeStatus(code, true);
}

void ScanJob::scanDeviceStatus(int statusCode) { routeStatus(statusCode); }

void ScanJob::routeStatus(int code, bool passOn) {
    writeDebugLog("scanDeviceStatus: statusCode: %d", code);
    // Held for the step that raised them, which delivers them once it knows
    // the outcome: "page done" once the page's file is saved, "job done" once
    // the command went out.
    if ((code == scan_status::PageDone && state_ == ScanJobState::Saving) ||
        (code == scan_status::JobDone && state_ == ScanJobState::Ending))
        return;
    deliverStatus(code, passOn);
}

void ScanJob::deliverStatus(int code, bool passOn) {
    if (!passOn) {
        const bool feederState = code == scan_status::FeederEmpty || code == scan_status::FeederPaperJam;
        // A flatbed job does not care about the feeder, and a feeder that ran
        // empty after a page is the normal end of a feeder job.
        if ((isFlatbed() && feederState) || (!isFlatbed() && code == scan_status::FeederEmpty && adfPageCount_ > 0)) {
            report_.heldBack = code;
            return;
        }
    }
    if (code < 0) ++report_.failures;
    if (code == scan_status::Cancelled)
        report_.cancelled = true;
    else if (code == scan_status::JobDone || code < 0)
        report_.ended = true;
    context_.postStatus(code);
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
    const auto name = context_.namer.makeName(request_.save2Directory, request_.save2PrefixName, format);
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
    auto* delegate = context_.delegateSlot->load();
    if (delegate && value != last && !canceled()) delegate->imageScanProgress(value);
}

}  // namespace lumetor::scan
