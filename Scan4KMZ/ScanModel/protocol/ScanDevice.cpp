/*
 * Runs a scan job as a sequence of blocking commands and reads over one scanner link, reporting
 * progress and failures as status codes to a delegate. A job opens the link, waits until the
 * scanner is ready, fetches the parameters that bring the job number, sends its own parameters,
 * starts the scan and reads pages. The job number and the parameters last set are shared state:
 * later commands carry the first, and page reading takes its format and sizes from the second. A
 * separate stop flag lets another thread end the reads. Page data goes straight from the transport
 * to the delegate, block by block or row by row.
 */
#include "ScanDevice.h"

#include "ScanStatusCodes.h"
#include "DebugLog.h"
#include "ScannerTransport.h"

#include <cstring>
#include <new>
#include <thread>

namespace lumetor::scan {

namespace {

using Clock = std::chrono::steady_clock;

// Counts on the steady clock, so a change of the system's wall clock neither shortens nor prolongs
// a wait.
Clock::time_point deadlineAfter(uint32_t seconds) { return Clock::now() + std::chrono::seconds(seconds); }

// The first four bytes of an id text, zero-padded.
std::array<uint8_t, kScanNetworkIdSize> networkIdBytes(const std::string& id) {
    std::array<uint8_t, kScanNetworkIdSize> bytes{};
    // The smaller of the two sizes bounds the copy: "AB" gives 'A', 'B', 0, 0, and a longer text
    // loses everything after its fourth byte.
    std::memcpy(bytes.data(), id.data(), std::min(id.size(), bytes.size()));
    return bytes;
}

}  // namespace

// The block stream's reader captures this object's address, which would dangle in a copy; the
// class is not copyable, so the address holds for the stream's whole life.
ScanDevice::ScanDevice(const std::string& networkId)
    : netIDArray{networkId},
      port_(kScannerPort),
      blockStream_([this](uint8_t* buffer, uint32_t length) { return readExactly(buffer, length); }) {}

// Succeeds only on the full count: a short read, zero or a negative result are all failures to the
// callers.
bool ScanDevice::readExactly(uint8_t* buffer, uint32_t length) {
    return Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, length, 0, buffer, nullptr) ==
           static_cast<int64_t>(length);
}

// Picks the wait limits from the address, so limits set through the setters before this call are
// replaced. Any address containing lower-case "usb" gets 90 seconds before and 35 during the scan;
// others get 120 and 60.
bool ScanDevice::connect(const std::string& address, bool onlyGetInfo) {
    if (address.find("usb") != std::string::npos) {
        timeoutBeforeScan_ = kTimeoutBeforeScanUSB;
        timeoutDuringScan_ = kTimeoutDuringScanUSB;
    } else {
        timeoutBeforeScan_ = kTimeoutBeforeScanNetwork;
        timeoutDuringScan_ = kTimeoutDuringScanNetwork;
    }
    // Whatever link is open now (for a job, the attribute query's) goes first.
    Scanner_CloseDriver();
    // The link is opened with the fixed network id, not with the ids given to the constructor;
    // those serve the information query.
    const auto id = networkIdBytes(kScannerNetworkId);
    if (Scanner_OpenDriver(address.c_str(), port_, id.data(), onlyGetInfo) == 1) {
        postStatus(scan_status::Connected);
        return true;
    }
    postStatus(scan_status::NoConnection);
    return false;
}

void ScanDevice::disconnect() { Scanner_CloseDriver(); }

// Asks with each network id in turn and returns the first answer that proves to belong to its
// query. When none does, the result is all zeros, so callers recognise failure by a network id
// word of 0.
tagResponseDeviceInfo ScanDevice::getScannerInfo() {
    tagResponseDeviceInfo answer;
    for (const auto& id : netIDArray) {
        const uint32_t time = scanWireTime();
        const auto query = encodeInfoQuery(networkIdBytes(id).data(), time);
        answer.bytes.fill(0);
        int64_t got = 0;
        // A stopped query ends its tries as well as the wait of each.
        for (int tries = 0; tries < waits_.infoExchangeTries && got <= 0 && !Scanner_InfoExchangeLimitReached();
             ++tries)
            got = Scanner_DeviceIOControl(CM_QUERY_SCANNER_INFO, 0, kScanDeviceInfoSize, kScanInfoQuerySize,
                                          answer.bytes.data(), query.data());
        if (got > static_cast<int64_t>(kScanDeviceInfoSize)) writeDebugLog("get more data than expected");
        // The time sent with the query works as a tag: an answer left over from an earlier query
        // carries another time and is dropped, even if its network id is set.
        if (got > 0 && answer.networkIdWord() != 0 && answer.echoedTime() == time) return answer;
        // An answer that does not echo this query's time is not an answer to it.
        answer.bytes.fill(0);
    }
    return answer;
}

bool ScanDevice::networkIdAccepted(const tagResponseDeviceInfo& info) const {
    for (const auto& id : netIDArray) {
        // Ids shorter than four bytes never match here, although getScannerInfo pads them and
        // sends them in a query.
        if (id.size() >= kScanNetworkIdSize && info.hasNetworkId(networkIdBytes(id).data())) return true;
    }
    return false;
}

// True means the scanner answered, is known and has nothing blocking it. A missing or foreign
// answer gives false without any status, so a caller that wants one posts it from the handler.
bool ScanDevice::checkScannerInfo(const InfoHandler& handler, bool ignoreBusy) {
    const tagResponseDeviceInfo answer = getScannerInfo();
    bool result = false;
    if (networkIdAccepted(answer) && answer.marker() == kScanDeviceInfoMarker) {
        const std::string id(reinterpret_cast<const char*>(answer.bytes.data()), kScanNetworkIdSize);
        writeDebugLog("Get correct respone data!");
        writeDebugLog("Network: %s", id.c_str());
        writeDebugLog("respone.ScannerType: %d", answer.ScannerType());
        writeDebugLog("respone.ScannerStatus: %d", answer.ScannerStatus());
        writeDebugLog("respone.DeviceCurrentStatus: %d", answer.DeviceCurrentStatus());
        const uint8_t current = answer.DeviceCurrentStatus();
        // Several bits may be set together, but only the first match is posted: an open cover with
        // a paper jam is reported as an open cover.
        if (current & scan_device_status_bit::CoverOpen) {
            postStatus(scan_status::CoverOpen);
        } else if (current & scan_device_status_bit::FeederPaperJam) {
            postStatus(scan_status::FeederPaperJam);
        } else if (current & scan_device_status_bit::PaperJam) {
            // Cover and jam checks come before this, so ignoring busy never hides them.
            postStatus(scan_status::PaperJam);
        } else if (ignoreBusy) {
            result = true;
        } else if (answer.ScannerStatus() == kScannerStatusBusy) {
            postStatus(scan_status::ScannerBusy);
        } else {
            result = true;
        }
    }
    // Runs after the status was posted and also for a failed query, when it gets the zeroed
    // answer.
    if (handler) handler(answer);
    return result;
}

bool ScanDevice::checkScannerAttributeBlcok(const InfoHandler& handler) { return checkScannerInfo(handler, false); }

// Sends status commands until an answer that echoes the command's time shows something other than
// warming up, then turns that state into success or one failure code. The limit covers the whole
// wait, including resends and warm-up pauses.
bool ScanDevice::checkScanStatusIgnorePaperEmpty(bool ignorePaperEmpty) {
    const auto limit = deadlineAfter(timeoutBeforeScan_);
    // Not stopped by a cancel: the job ends with the scanner once it is ready.
    const ScopedScannerReadLimit readLimit({limit, nullptr});
    bool received = false;
    SCAN_STATUS last{};
    for (;;) {
        if (received && last.Behavior != scan_behavior::WarmingUp) break;
        // The latest parsed answer, even one with an older time, decides which timeout is
        // reported: after a warming-up answer it is the warm-up timeout, otherwise the general
        // one.
        if (Clock::now() > limit || Scanner_IsLinkLost()) {
            postStatus(last.Behavior == scan_behavior::WarmingUp ? scan_status::WarmUpTimeout
                                                                 : scan_status::TimeoutOrSendFailure);
            return false;
        }
        // A fresh time for each command lets the loop below tell its answer from those to earlier
        // commands.
        const uint32_t time = scanWireTime();
        const auto command = encodeScanCommand(scan_command::Status, time);
        if (!sendCommand(command.data(), command.size())) {
            received = false;
            std::this_thread::sleep_for(waits_.statusSendRetryPause);
            continue;
        }
        // Older answers are skipped until one echoes this command's time.
        received = false;
        while (Clock::now() <= limit) {
            uint8_t raw[kScanStatusSize] = {};
            const int64_t got =
                Scanner_DeviceIOControl(CM_READ_DATA_LONG_FROM_SCANNER, 0, kScanStatusSize, 0, raw, nullptr);
            const auto status =
                got == static_cast<int64_t>(kScanStatusSize) ? parseScanStatus(raw, sizeof raw) : std::nullopt;
            // A short or unreadable answer ends the skipping; the outer loop then sends a new
            // command with a new time.
            if (!status) break;
            last = *status;
            if (status->Time == time) {
                received = true;
                break;
            }
        }
        if (!received) continue;
        if (last.Behavior == scan_behavior::Ready) break;
        if (last.Behavior == scan_behavior::WarmingUp) {
            postStatus(scan_status::WarmingUp);
            // The pause is not cut at the limit, so a timeout may be noticed up to one pause late.
            std::this_thread::sleep_for(waits_.warmUpPause);
        }
    }
    writeDebugLog("scanStatus.Behavior=%d", last.Behavior);
    writeDebugLog("scanStatus.ADFStatus=%d", last.ADFStatus);
    writeDebugLog("scanStatus.ADFPaperStatus=%d", last.ADFPaperStatus);
    // The order sets the priority: feeder faults come before busy, and an empty feeder is reported
    // only when nothing else is wrong and the caller needs paper in it.
    int failure = 0;
    if (last.ADFStatus == scan_adf_status::CoverOpen)
        failure = scan_status::CoverOpen;
    else if (last.ADFStatus == scan_adf_status::FeederPaperJam)
        failure = scan_status::FeederPaperJam;
    else if (last.ADFStatus == scan_adf_status::PaperJam)
        failure = scan_status::PaperJam;
    else if (last.Behavior == scan_behavior::Busy)
        failure = scan_status::ScannerBusy;
    else if (!ignorePaperEmpty && last.ADFPaperStatus == 0)
        failure = scan_status::FeederEmpty;
    if (failure != 0) {
        postStatus(failure);
        return false;
    }
    return true;
}

// Must come before setScanParameter and the job commands, since they carry the job number taken
// from this answer. If no answer arrives, the number becomes 0; if the command could not be sent,
// the former number stays.
SCAN_GETPARAMETER ScanDevice::getScannerParameter() {
    SCAN_GETPARAMETER answer{};
    const auto command = encodeGetParameterCommand(static_cast<uint8_t>(paperSource_));
    if (!sendCommand(command.data(), command.size())) {
        postStatus(scan_status::TimeoutOrSendFailure);
        return answer;
    }
    std::this_thread::sleep_for(waits_.parameterSettle);
    const auto limit = deadlineAfter(timeoutDuringScan_);
    // The stop flag is passed along so that a stop can also end a read in progress, not just the
    // next turn of the loop.
    const ScopedScannerReadLimit readLimit({limit, &isStopGetImageData});
    for (;;) {
        if (isStopGetImageData.load(std::memory_order_relaxed) || Clock::now() > limit || Scanner_IsLinkLost()) {
            postStatus(scan_status::TimeoutOrSendFailure);
            break;
        }
        uint8_t raw[kScanGetParameterSize] = {};
        if (readExactly(raw, sizeof raw)) {
            answer = *parseGetParameter(raw, sizeof raw);
            break;
        }
    }
    mJobIdentify = answer.JobIdentify;
    writeDebugLog("scanGetPaprameter.JobIdentify=%d", static_cast<int>(mJobIdentify));
    return answer;
}

bool ScanDevice::setScanParameter(const SCAN_SETPARAMETER& parameters) {
    // Stored before sending because getImageData and the raw reader take the data format and the
    // page size from here.
    mScanParameters = parameters;
    const auto command = encodeSetParameterCommand(mJobIdentify, parameters);
    if (sendCommand(command.data(), command.size())) return true;
    postStatus(scan_status::TimeoutOrSendFailure);
    return false;
}

bool ScanDevice::sendJobCommand(uint32_t command) {
    // The field that holds the time in a status command holds the job number here.
    const auto bytes = encodeScanCommand(command, mJobIdentify);
    return sendCommand(bytes.data(), bytes.size());
}

bool ScanDevice::startScan() {
    const bool sent = sendJobCommand(scan_command::Start);
    postStatus(sent ? scan_status::PageStarted : scan_status::TimeoutOrSendFailure);
    return sent;
}

bool ScanDevice::pageScanDone() {
    const bool sent = sendJobCommand(scan_command::PageDone);
    postStatus(sent ? scan_status::PageDone : scan_status::TimeoutOrSendFailure);
    return sent;
}

// Posts the cancelled status whether or not the command went out; the return value alone tells
// that. It does not end a running page read, which is what stopGetImageData is for.
bool ScanDevice::cancelScan() {
    const bool sent = sendJobCommand(scan_command::Cancel);
    postStatus(scan_status::Cancelled);
    std::this_thread::sleep_for(waits_.cancelPause);
    return sent;
}

// Unlike pageScanDone, reports the job as done even when the command was not sent.
bool ScanDevice::jobScanDone() {
    const bool sent = sendJobCommand(scan_command::JobDone);
    postStatus(scan_status::JobDone);
    return sent;
}

bool ScanDevice::getImageData() {
    // A cancel sets the job's flag before it stops the reads: read in this
    // order, a cancel from any moment is kept.
    isStopGetImageData.store(jobCanceled_ && jobCanceled_->load(), std::memory_order_relaxed);
    // The page's data limit is computed from the stored parameters, so they must be set before a
    // page is read.
    blockStream_.startPage(maxPageDataSize(mScanParameters));
    // One limit spans the page with all its retries; arriving blocks do not extend it.
    const auto limit = deadlineAfter(timeoutDuringScan_);
    const ScopedScannerReadLimit readLimit({limit, &isStopGetImageData});
    for (;;) {
        if (isStopGetImageData.load(std::memory_order_relaxed)) return false;
        if (Clock::now() > limit || Scanner_IsLinkLost()) {
            postStatus(scan_status::TimeoutOrSendFailure);
            return false;
        }
        if (mScanParameters.DataFormat == 1) {
            switch (readJpegPage()) {
            case JpegBlockStream::Result::PageComplete: return true;
            // No status is posted for a stop, and running out of memory was already reported by
            // readJpegPage.
            case JpegBlockStream::Result::Stopped: return false;
            case JpegBlockStream::Result::OutOfMemory: return false;
            case JpegBlockStream::Result::BadBlockIndex:
            case JpegBlockStream::Result::BlockTooLarge:
            case JpegBlockStream::Result::PageTooLarge:
                // The stream can no longer be trusted to be in step.
                postStatus(scan_status::TimeoutOrSendFailure);
                return false;
            // These two may be passing, so the scanner's state is checked below and the read tried
            // again; a header already taken is kept by the stream.
            case JpegBlockStream::Result::ReadFailed:
            case JpegBlockStream::Result::BadHeader: break;
            }
        } else if (mScanParameters.DataFormat == 0) {
            if (getRawImageData()) return true;
        }
        // Decides whether waiting on makes sense. Busy is ignored because a scanner in the middle
        // of a page may well be busy, while an open cover or a jam ends the page. The handler adds
        // the timeout status for a query without an answer, which checkScannerInfo leaves
        // unreported.
        const bool goOn = checkScannerInfo(
            [this](const tagResponseDeviceInfo& info) {
                if (info.networkIdWord() == 0) postStatus(scan_status::TimeoutOrSendFailure);
            },
            true);
        if (!goOn) return false;
    }
}

// Hands each block to the delegate without a copy; the data is valid only during that call, so a
// delegate that keeps it must copy it.
JpegBlockStream::Result ScanDevice::readJpegPage() {
    const auto result = blockStream_.readPage([this](uint16_t index, const uint8_t* data, uint64_t length,
                                                     bool pageEnd) { postImageRow(index, data, length, pageEnd); },
                                              isStopGetImageData);
    if (result == JpegBlockStream::Result::OutOfMemory) {
        writeDebugLog("Fail to allocate jpgBuffer!");
        postStatus(scan_status::OutOfMemory);
    }
    return result;
}

// A single attempt: it neither starts a new page in the stream nor sets a time limit, as
// getImageData does.
bool ScanDevice::getJpegImageData() { return readJpegPage() == JpegBlockStream::Result::PageComplete; }

bool ScanDevice::getRawImageData() {
    // Widened to 64 bits before multiplying so that large values cannot wrap. For example, 24 bits
    // and 2550 pixels give 61200 bits, or 7650 bytes.
    const uint64_t rowBytes = static_cast<uint64_t>(mScanParameters.BitsPerPixel) * mScanParameters.WidthPixels / 8;
    // A row of no bytes has nothing to read, and one above the 32-bit range would be cut by the
    // cast to the read's length.
    if (rowBytes == 0 || rowBytes > UINT32_MAX) return false;
    std::vector<uint8_t> row;
    try {
        row.resize(rowBytes);
    } catch (const std::bad_alloc&) {
        postStatus(scan_status::OutOfMemory);
        return false;
    }
    for (uint64_t index = 0; index < mScanParameters.HeightPixels; ++index) {
        if (isStopGetImageData.load(std::memory_order_relaxed)) return true;
        if (!readExactly(row.data(), static_cast<uint32_t>(rowBytes))) return false;
        // The row buffer is reused, so its content lasts only until the delegate returns. With
        // 3300 rows, index 3299 carries the page end.
        postImageRow(index, row.data(), rowBytes, index + 1 == mScanParameters.HeightPixels);
    }
    return true;
}

// Relaxed order is enough because the flag publishes no other data; the readers only need to see
// it at some later check.
void ScanDevice::stopGetImageData() { isStopGetImageData.store(true, std::memory_order_relaxed); }

bool ScanDevice::sendCommand(const uint8_t* bytes, size_t length) {
    return Scanner_DeviceIOControl(CM_WRITE_DATA_TO_SCANNER, 0, 0, static_cast<uint32_t>(length), nullptr, bytes) > 0;
}

// The handler is optional and runs on the calling thread before this returns, so nothing is sent
// in the background.
void ScanDevice::sendCommandUsingBlcok(const uint8_t* bytes, size_t length,
                                       const std::function<void(int code, const std::string& domain)>& handler) {
    const bool sent = sendCommand(bytes, length);
    if (handler) handler(sent ? 0 : -1, sent ? "Scan: success to send command!" : "Scan: failt to send command!");
}

// Without a delegate the status is dropped. The delegate runs inside the protocol step, so a slow
// one delays the next command or read.
void ScanDevice::postStatus(int statusCode) {
    if (delegate_ != nullptr) delegate_->scanDeviceStatus(statusCode);
}

void ScanDevice::postImageRow(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd) {
    if (delegate_ != nullptr) delegate_->scanImageRow(index, data, length, pageEnd);
}

}  // namespace lumetor::scan
