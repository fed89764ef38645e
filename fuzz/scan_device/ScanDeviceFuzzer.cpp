// The scanner's command sequence (ScanDevice) against a fuzzed scanner. This
// program stands in for the scanner transport (the Scanner_* calls): each
// command ScanDevice writes is taken in, and each read is answered from the
// input, now and then in the form the scanner would use (its "TWAINJPG"
// header with the next index, a status or an information reply that echoes
// the command's time and carries "NETD") so that the fuzzer gets past the
// time-echo loops, the retries and the feeder loop. When the input ends the
// link counts as lost, which every wait of ScanDevice must notice.
#include "FuzzBytes.h"
#include "LittleEndian.h"
#include "ScanDevice.h"
#include "ScanRecords.h"
#include "ScannerTransport.h"

#include <cstring>
#include <vector>

namespace {

using lumetor::fuzzing::FuzzBytes;
using namespace lumetor::scan;
using lumetor::scan::scanner_wire::getU32;
using lumetor::scan::scanner_wire::putU32;

constexpr uint32_t kMaxBlockData = 8 * 1024;
constexpr uint32_t kMaxWidth = 4096;
constexpr uint32_t kMaxHeight = 64;
constexpr uint32_t kSafetyDeadlineSeconds = 2;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// The fuzzed scanner behind the transport calls below.
struct FakeScanner {
    FuzzBytes* input = nullptr;
    uint32_t lastCommandWord = 0;  // the second word of the last command: a time or a job id
    uint16_t nextBlockIndex = 0;
    bool open = false;
};
FakeScanner g_scanner;

void answerRead(uint8_t* out, uint32_t length) {
    FuzzBytes& in = *g_scanner.input;
    std::memset(out, 0, length);
    const uint8_t form = in.byte();
    if (length == kScanJpegBlockHeaderSize && form % 4 != 0) {
        std::memcpy(out, kScanJpegBlockMagic, kScanJpegBlockMagicSize);
        putU32(out, 8, static_cast<uint32_t>(in.inRange(0, kMaxBlockData)));
        out[12] = in.byte() % 8 == 0;
        const uint16_t index = form % 4 == 3 ? in.u16() : g_scanner.nextBlockIndex++;
        out[14] = static_cast<uint8_t>(index);
        out[15] = static_cast<uint8_t>(index >> 8);
        if (out[12]) g_scanner.nextBlockIndex = 0;
        return;
    }
    if (length == kScanStatusSize && form % 4 != 0) {
        out[3] = in.byte() % 4;  // behaviour
        out[6] = in.byte() % 2;  // paper in the feeder
        out[7] = in.byte() % 8;  // feeder status
        putU32(out, 8, form % 4 == 3 ? in.u32() : g_scanner.lastCommandWord);
        return;
    }
    in.takeInto(out, length);
}

}  // namespace

// The scanner transport, as ScanDevice sees it.
namespace lumetor::scan {

int Scanner_OpenDriver(const char*, uint16_t, const uint8_t*, bool) {
    g_scanner.open = g_scanner.input->byte() != 0xFF;
    return g_scanner.open ? 1 : 0;
}

int Scanner_CloseDriver() {
    g_scanner.open = false;
    return 1;
}

bool Scanner_IsLinkLost() { return g_scanner.input->empty(); }

// The read limit ScanDevice sets around its reads, kept as the transport keeps it.
namespace {
thread_local ScannerReadLimit t_readLimit;
}

void Scanner_SetReadLimit(const ScannerReadLimit& limit) { t_readLimit = limit; }
void Scanner_ClearReadLimit() { t_readLimit = {}; }
const ScannerReadLimit& Scanner_ReadLimit() { return t_readLimit; }
bool Scanner_ReadLimitReached() {
    if (t_readLimit.stop && t_readLimit.stop->load(std::memory_order_relaxed)) return true;
    return std::chrono::steady_clock::now() >= t_readLimit.deadline;
}

int64_t Scanner_DeviceIOControl(int code, uint16_t, uint32_t readLength, uint32_t writeLength, void* readBuffer,
                                const void* writeBuffer) {
    FuzzBytes& in = *g_scanner.input;
    const bool reading = code == CM_READ_DATA_FROM_SCANNER || code == CM_READ_DATA_LONG_FROM_SCANNER;
    if (in.empty() || (reading && Scanner_ReadLimitReached())) return code == CM_READ_DATA_LONG_FROM_SCANNER ? -1 : 0;
    auto* out = static_cast<uint8_t*>(readBuffer);
    switch (code) {
    case CM_WRITE_DATA_TO_SCANNER:
        check(writeBuffer != nullptr && writeLength >= kScanCommandSize);
        g_scanner.lastCommandWord = getU32(static_cast<const uint8_t*>(writeBuffer), 4);
        return in.byte() == 0xFF ? 0 : writeLength;
    case CM_READ_DATA_FROM_SCANNER: {
        check(out != nullptr);
        if (in.byte() % 8 == 0) return 0;
        answerRead(out, readLength);
        return readLength;
    }
    case CM_READ_DATA_LONG_FROM_SCANNER: {
        check(out != nullptr);
        const uint8_t form = in.byte();
        if (form % 8 == 0) return -1;
        answerRead(out, readLength);
        return form % 8 == 1 ? in.inRange(0, readLength) : readLength;
    }
    case CM_QUERY_SCANNER_INFO: {
        check(out != nullptr && readLength >= kScanDeviceInfoSize && writeBuffer != nullptr);
        std::memset(out, 0, readLength);
        const uint8_t form = in.byte();
        if (form % 8 == 0) return in.byte() % 2 == 0 ? 0 : -1;
        if (form % 8 < 5) {
            const auto* query = static_cast<const uint8_t*>(writeBuffer);
            std::memcpy(out, kScannerNetworkId, kScanNetworkIdSize);
            out[4] = kScanDeviceInfoMarker;
            out[5] = in.byte() % 3;
            putU32(out, 8, getU32(query, 8));
            out[12] = in.byte();
            out[13] = in.byte() % 8;
            return kScanDeviceInfoSize;
        }
        in.takeInto(out, kScanDeviceInfoSize);
        return form % 8 == 7 ? static_cast<int64_t>(readLength) + 1 : kScanDeviceInfoSize;
    }
    case CM_DRAIN_SCANNER_DATA: return 0;
    default: return 0;
    }
}

}  // namespace lumetor::scan

namespace {

class CountingDelegate : public ScanDeviceDelegate {
public:
    void scanDeviceStatus(int) override { ++statuses; }
    void scanImageRow(uint64_t, const uint8_t* row, uint64_t length, bool) override {
        check(row != nullptr && length <= kMaxJpegBlockDataSize);
        if (length > 0) sum += row[0] + row[length - 1];
    }
    uint64_t statuses = 0;
    uint64_t sum = 0;
};

SCAN_SETPARAMETER fuzzedParameters(FuzzBytes& in) {
    SCAN_SETPARAMETER p;
    p.PaperSource = in.byte() % 5;
    p.ScanMode = in.byte() % 2;
    p.ColorMode = in.byte() % 3;
    p.XResolution = p.YResolution = static_cast<uint32_t>(in.inRange(0, 1200));
    p.WidthPixels = static_cast<uint32_t>(in.inRange(0, kMaxWidth));
    p.HeightPixels = static_cast<uint32_t>(in.inRange(0, kMaxHeight));
    const uint8_t depths[] = {1, 8, 24, 0, 7};
    p.BitsPerPixel = depths[in.byte() % sizeof depths];
    p.DataFormat = in.byte() % 3;
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes input(data, size);
    g_scanner = FakeScanner{&input};
    CountingDelegate delegate;
    ScanDevice device(kScannerNetworkId);
    device.setDelegate(&delegate);
    ScanDeviceWaits waits;
    waits.warmUpPause = waits.parameterSettle = waits.cancelPause = waits.statusSendRetryPause =
        std::chrono::milliseconds(0);
    waits.infoExchangeTries = 3;
    device.setWaits(waits);
    device.setPaperSource(input.byte() % 5);
    if (!device.connect(input.flag() ? "usb:1,2,S" : "127.0.0.1", input.flag())) return 0;
    // Every wait ends when the input does; the deadlines only guard against a hang.
    device.setTimeoutBeforeScan(kSafetyDeadlineSeconds);
    device.setTimeoutDuringScan(kSafetyDeadlineSeconds);
    while (!input.empty()) {
        switch (input.byte() % 10) {
        case 0: device.checkScannerInfo([](const tagResponseDeviceInfo&) {}, input.flag()); break;
        case 1: device.checkScanStatusIgnorePaperEmpty(input.flag()); break;
        case 2: device.getScannerParameter(); break;
        case 3: device.setScanParameter(fuzzedParameters(input)); break;
        case 4: device.startScan(); break;
        case 5: device.getImageData(); break;
        case 6: device.pageScanDone(); break;
        case 7: device.jobScanDone(); break;
        case 8: device.cancelScan(); break;
        case 9: device.getJpegImageData(); break;
        }
    }
    device.disconnect();
    return delegate.sum == UINT64_MAX ? 1 : 0;
}
