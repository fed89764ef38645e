// The scanner's USB path against a fuzzed device: the open (serial match,
// interface 1, endpoint discovery, packet size), the drain, the information
// query (0x70, then 0x71 polled until it answers) and bulk reads of fuzzed
// lengths through the carry-over buffer, with packets that come short, stall,
// overflow or stop when the device goes away. A read hands out exactly the
// bytes asked for or nothing, and the carry-over never holds more than its size.
#include "FakeUsbDevice.h"
#include "FuzzBytes.h"
#include "JpegBlockStream.h"
#include "ScanRecords.h"
#include "ScannerTransport.h"
#include "ScannerUSB.h"

#include <atomic>
#include <string>
#include <vector>

namespace {

using lumetor::fuzzing::FakeUsbDevice;
using lumetor::fuzzing::FuzzBytes;
using namespace lumetor::scan;

constexpr uint16_t kVendor = 0x1234;
constexpr uint16_t kProduct = 0x5678;
constexpr char kSerial[] = "FZ0001";
constexpr uint64_t kMaxReadLength = 256 * 1024;
constexpr int kInfoPolls = 3;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void setShortWaits() {
    ScannerUSBWaits waits;
    waits.infoPolls = kInfoPolls;
    waits.infoPollPause = std::chrono::milliseconds(0);
    setScannerUSBWaits(waits);
}

std::string address() { return "usb:" + std::to_string(kVendor) + "," + std::to_string(kProduct) + "," + kSerial; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setShortWaits(), true);
    (void)ready;
    FuzzBytes input(data, size);
    FakeUsbDevice device(input, kVendor, kProduct, kSerial);
    const uint8_t id[kScanNetworkIdSize] = {'N', 'E', 'T', 'D'};
    if (Scanner_OpenDriver(address().c_str(), kScannerPort, id, false) != 1) {
        Scanner_CloseDriver();
        return 0;
    }
    const ScanUSBSpecRef* handle = scannerUSBHandle();
    check(handle != nullptr && handle->bulkInPacketSize > 0);
    const std::atomic<bool> stop{false};
    while (!input.empty() && !Scanner_IsLinkLost()) {
        const uint8_t op = input.byte();
        switch (op % 5) {
        case 0: {
            const auto query = encodeInfoQuery(id, 0x01020304);
            uint8_t reply[kScanDeviceInfoSize] = {};
            const int64_t got =
                Scanner_DeviceIOControl(CM_QUERY_SCANNER_INFO, 0, sizeof reply, sizeof query, reply, query.data());
            check(got == 0 || got == static_cast<int64_t>(sizeof reply));
            break;
        }
        case 1:
        case 2: {
            const int code = op % 5 == 1 ? CM_READ_DATA_FROM_SCANNER : CM_READ_DATA_LONG_FROM_SCANNER;
            std::vector<uint8_t> buffer(input.inRange(0, kMaxReadLength));
            const int64_t got =
                Scanner_DeviceIOControl(code, 0, static_cast<uint32_t>(buffer.size()), 0, buffer.data(), nullptr);
            check(got == 0 || got == static_cast<int64_t>(buffer.size()));
            check(handle->base.refCount <= kScanUSBCarryOverSize);
            break;
        }
        case 3: Scanner_DeviceIOControl(CM_DRAIN_SCANNER_DATA, 0, 0, 0, nullptr, nullptr); break;
        case 4: {
            JpegBlockStream stream([](uint8_t* buffer, uint32_t length) {
                return Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, length, 0, buffer, nullptr) ==
                       static_cast<int64_t>(length);
            });
            for (int pass = 0; pass < 3; ++pass) {
                const auto result = stream.readPage(
                    [](uint16_t index, const uint8_t*, uint64_t length, bool) {
                        check(index < kMaxJpegBlocksPerPage && length <= kMaxJpegBlockDataSize);
                    },
                    stop);
                if (result != JpegBlockStream::Result::ReadFailed) break;
            }
            break;
        }
        }
    }
    check(Scanner_CloseDriver() == 1);
    return 0;
}
