// Transfers on the scanner's USB interface: bulk pipes with the carry-over
// buffer, vendor control requests, and the IO switch of the USB path.
#include "DebugLog.h"
#include "ScannerTransport.h"
#include "ScannerUSB.h"
#include "libZentrel.h"

#include <chrono>
#include <cstring>
#include <libusb.h>
#include <thread>

namespace lumetor::scan {

namespace {

constexpr uint32_t kDrainPacketLimit = 512;
constexpr int kDrainErrorLimit = 10;
constexpr int kStallClearRepeats = 2;

// The one USB handle of the process. It stays set when ScannerUSB_Open fails, so
// ScannerUSB_CloseDriver has to be called after a failed open as well.
ScanUSBSpecRef* g_handle = nullptr;
ScannerUSBWaits g_usbWaits;

// Timeouts and stalls keep codes of their own because clearStallIfNeeded acts on those two.
IOReturn ioReturnOf(int libusbError) {
    switch (libusbError) {
    case LIBUSB_SUCCESS: return kIOReturnSuccess;
    case LIBUSB_ERROR_TIMEOUT: return kIOUSBTransactionTimeout;
    case LIBUSB_ERROR_PIPE: return kIOUSBPipeStalled;
    case LIBUSB_ERROR_OVERFLOW: return kIOReturnOverrun;
    case LIBUSB_ERROR_NO_DEVICE: return kIOReturnNoDevice;
    default: return kIOReturnError;
    }
}

// The mark is not taken back while the handle lives. It is what ScannerUSB_IsLinkLost reports and
// what ends the polling in infoExchange early.
void noteDeviceGone(ScanUSBSpecRef* handle, int libusbError) {
    if (libusbError == LIBUSB_ERROR_NO_DEVICE) handle->deviceGone = true;
}

// A timeout is treated like a stall. That includes the timeout fillCarryOver reports when the
// caller's read limit is reached, even if no transfer failed.
void clearStallIfNeeded(ScanUSBSpecRef* handle, IOReturn error) {
    if (error != kIOUSBPipeStalled && error != kIOUSBTransactionTimeout) return;
    for (int i = 0; i < kStallClearRepeats; ++i) libusb_clear_halt(handle->openDevice, handle->base.bulkInPipe);
}

// Reads packets onto the end of the carry-over buffer until it holds the
// wanted count (at least one packet is always read). A packet never goes past
// the buffer's end.
IOReturn fillCarryOver(ScanUSBSpecRef* handle, uint32_t wanted, unsigned packetTimeoutMs) {
    const uint32_t packet = handle->bulkInPacketSize;
    IOReturn error = kIOReturnSuccess;
    do {
        // bulkRead admits only requests that leave room for one more packet, so this is met only
        // when earlier reads have left a lot behind.
        if (handle->carryCount() + packet > kScanUSBCarryOverSize) {
            error = kIOReturnOverrun;
            break;
        }
        // A scanner that sends a little at a time still meets the read's limit.
        if (Scanner_ReadLimitReached()) {
            error = kIOUSBTransactionTimeout;
            break;
        }
        int transferred = 0;
        // One packet per transfer, so the timeout applies to each packet and not to the whole
        // read. For 1000 bytes with 512-byte packets, two full packets bring the count to 1024,
        // and 24 bytes remain for the next read.
        const int r = libusb_bulk_transfer(handle->openDevice, handle->base.bulkInPipe,
                                           handle->carryBuffer + handle->carryCount(), static_cast<int>(packet),
                                           &transferred, packetTimeoutMs);
        // Counted before the error is looked at, because a transfer that times out may still have
        // delivered bytes.
        if (transferred > 0) handle->carryCount() += static_cast<uint32_t>(transferred);
        if (r != 0) {
            noteDeviceGone(handle, r);
            error = ioReturnOf(r);
            break;
        }
    } while (handle->carryCount() < wanted);
    return error;
}

// count must not exceed carryCount(), or the unsigned subtraction wraps.
void handOut(ScanUSBSpecRef* handle, void* buffer, uint32_t count) {
    std::memcpy(buffer, handle->carryBuffer, count);
    handle->carryCount() -= count;
    // The count is already reduced, so just the rest moves to the front. The two ranges can
    // overlap, hence memmove.
    std::memmove(handle->carryBuffer, handle->carryBuffer + count, handle->carryCount());
}

// The kinds differ in the wait per packet and in what an error does: a short read may still be
// served from the bytes at hand, a long read may not.
enum class ReadKind { Short, Long };

// length is the wanted size on entry and the delivered size on return, which is either the full
// size or 0; a partial read is not passed on.
IOReturn bulkRead(ScanUSBSpecRef* handle, void* buffer, uint32_t* length, ReadKind kind) {
    if (handle == nullptr || buffer == nullptr || length == nullptr || handle->base.m_State != scan_usb_state::Open ||
        handle->carryBuffer == nullptr) {
        if (length != nullptr) *length = 0;
        return kIOReturnBadArgument;
    }
    const uint32_t wanted = *length;
    // A read must fit the carry-over buffer together with one more packet.
    if (wanted > kScanUSBCarryOverSize - handle->bulkInPacketSize) {
        *length = 0;
        // With 512-byte packets the largest read is 4194304 - 512 = 4193792 bytes.
        return kIOReturnOverrun;
    }
    // While Busy, control requests and further reads are refused. The state is set back to Open
    // below whether or not the read worked.
    handle->base.m_State = scan_usb_state::Busy;
    writeDebugLog("#ZD4417Driver: Ready to read data via Bulk pipe %d and required data size is %u!\n",
                  handle->base.bulkInPipe, wanted);
    writeDebugLog(" The UsbBulkInPipe pipe's status is %08x!\n", 0u);
    const unsigned timeout = kind == ReadKind::Short ? g_usbWaits.bulkReadPacketMs : g_usbWaits.bulkReadLongPacketMs;
    const IOReturn error = fillCarryOver(handle, wanted, timeout);
    if (error != kIOReturnSuccess) {
        writeDebugLog("#ZD4417Driver: Failure to read data with error code %08x!\n", error);
        clearStallIfNeeded(handle, error);
    }
    handle->base.m_State = scan_usb_state::Open;

    IOReturn result = error;
    // Example for a short read: 502 bytes are left over and 10 are wanted. A packet is still asked
    // for; if it times out, the 10 bytes are handed out, length is 10 and the timeout is the
    // return value. ScannerUSB_DeviceIOControl looks at the length alone, so there the read counts
    // as complete.
    if (handle->carryCount() >= wanted && (kind == ReadKind::Short || error == kIOReturnSuccess)) {
        handOut(handle, buffer, wanted);
        *length = wanted;
    } else {
        // Nothing handed out, or a long read that failed: the bytes waiting are dropped.
        handle->carryCount() = 0;
        *length = 0;
        result = kIOReturnError;
    }
    writeDebugLog("#ZD4417Driver: Finish to read data [data size is %u]!\n", *length);
    return result;
}

// Sends the query once, then fetches until an answer appears. The result of the send is not looked
// at; a query that did not arrive shows up as polls without an answer. With the default waits the
// pauses alone add up to 200 x 50 ms = 10 s. Both lengths must fit in 16 bits, the size of a
// control transfer's length field.
int64_t infoExchange(uint32_t readLength, uint32_t writeLength, void* readBuffer, const void* writeBuffer) {
    ScannerUSB_ControlIO(g_handle, kUSBVendorRequestOut, kScannerInfoRequestSend, 0, 0, const_cast<void*>(writeBuffer),
                         static_cast<uint16_t>(writeLength));
    auto* reply = static_cast<uint8_t*>(readBuffer);
    for (int poll = 0; poll < g_usbWaits.infoPolls; ++poll) {
        // Cleared before each fetch, so a non-zero byte below can only come from this fetch.
        if (readBuffer != nullptr) std::memset(readBuffer, 0, readLength);
        const IOReturn r = ScannerUSB_ControlIO(g_handle, kUSBVendorRequestIn, kScannerInfoRequestFetch, 0, 0,
                                                readBuffer, static_cast<uint16_t>(readLength));
        // A successful fetch of zeros means no answer yet. The test reads up to byte 11, hence the
        // minimum of 12; a null or shorter buffer is never taken as answered.
        const bool answered = r == kIOReturnSuccess && reply != nullptr && readLength >= 12 &&
                              (reply[0] != 0 || reply[8] != 0 || reply[9] != 0 || reply[10] != 0 || reply[11] != 0);
        // Returns the size asked for, not the number of bytes that arrived; ScannerUSB_ControlIO
        // does not report the latter.
        if (answered) return readLength;
        if (g_handle == nullptr || g_handle->deviceGone) return 0;
        std::this_thread::sleep_for(g_usbWaits.infoPollPause);
    }
    return 0;
}

}  // namespace

ScanUSBSpecRef* scannerUSBHandle() { return g_handle; }

const ScannerUSBWaits& scannerUSBWaits() { return g_usbWaits; }

void setScannerUSBWaits(const ScannerUSBWaits& waits) { g_usbWaits = waits; }

// The direction of the transfer is in requestType, so data is either sent or filled. An answer
// shorter than length still counts as success.
IOReturn ScannerUSB_ControlIO(ScanUSBSpecRef* handle, uint8_t requestType, uint8_t request, uint16_t value,
                              uint16_t index, void* data, uint16_t length) {
    IOReturn result = kIOReturnBadArgument;
    if (handle != nullptr) {
        writeDebugLog("inUSBSpecRef->m_State  = %d\n", static_cast<int>(handle->base.m_State));
        if (handle->base.m_State != scan_usb_state::Open) {
            result = kUSBStateError;
        } else {
            handle->base.m_State = scan_usb_state::Busy;
            const int r = libusb_control_transfer(handle->openDevice, requestType, request, value, index,
                                                  static_cast<unsigned char*>(data), length, g_usbWaits.controlMs);
            // A value of 0 or more is a byte count, not an error code.
            noteDeviceGone(handle, r < 0 ? r : 0);
            // Open again after a failure too, so infoExchange can poll once more.
            handle->base.m_State = scan_usb_state::Open;
            result = r < 0 ? kIOReturnError : kIOReturnSuccess;
        }
    }
    writeDebugLog("IOUSBControl return 0x%08x!\n", result);
    return result;
}

IOReturn ScannerUSB_BulkWrite(ScanUSBSpecRef* handle, const void* data, uint32_t length) {
    if (handle == nullptr || data == nullptr || length == 0) return kIOReturnBadArgument;
    if (handle->base.m_State != scan_usb_state::Open && handle->base.m_State != scan_usb_state::Busy)
        return kUSBStateError;
    handle->base.m_State = scan_usb_state::Busy;
    writeDebugLog("#ZD4417Driver: Ready to write data %d to pipe %d and size is %u!\n",
                  static_cast<const uint8_t*>(data)[0], handle->base.bulkOutPipe, length);
    writeDebugLog(" The UsbBulkOutPipe pipe's status is %s", "OK");
    int transferred = 0;
    // libusb takes one non-const pointer for both directions; for an out pipe it only reads from
    // it, so the cast does not expose the caller's data to change.
    const int r = libusb_bulk_transfer(handle->openDevice, handle->base.bulkOutPipe,
                                       static_cast<unsigned char*>(const_cast<void*>(data)), static_cast<int>(length),
                                       &transferred, g_usbWaits.bulkWriteMs);
    noteDeviceGone(handle, r);
    handle->base.m_State = scan_usb_state::Open;
    // A write that stops part way is a failure, and the number of bytes that did go out is not
    // reported.
    if (r == 0 && static_cast<uint32_t>(transferred) == length) {
        writeDebugLog("#ZD4417Driver: Write Pipe : Success \n");
        return kIOReturnSuccess;
    }
    writeDebugLog("#ZD4417Driver: Write Pipe : Failure  -- %08x\n", ioReturnOf(r));
    return kIOReturnError;
}

IOReturn ScannerUSB_BulkRead(ScanUSBSpecRef* handle, void* buffer, uint32_t* length) {
    return bulkRead(handle, buffer, length, ReadKind::Short);
}

// A long read that fails while filling empties the carry-over buffer, so the next read starts with
// what the pipe delivers then.
IOReturn ScannerUSB_BulkReadLong(ScanUSBSpecRef* handle, void* buffer, uint32_t* length) {
    return bulkRead(handle, buffer, length, ReadKind::Long);
}

// Throws away what the scanner still had to send, so that it is not taken for the answer to the
// next command. The usual end is a packet timeout, meaning that the pipe is silent, so the normal
// return value is kIOReturnTimeout and not success.
IOReturn ScannerUSB_Drain(ScanUSBSpecRef* handle) {
    if (handle == nullptr) return kIOReturnBadArgument;
    if (handle->base.m_State != scan_usb_state::Open) return kUSBStateError;
    handle->base.m_State = scan_usb_state::Busy;
    writeDebugLog("#ZD4417Driver: Ready to read data via Bulk pipe %d and required data size is %u!\n",
                  handle->base.bulkInPipe, kDrainPacketLimit);
    writeDebugLog(" The UsbBulkInPipe pipe's status is %08x!\n", 0u);
    libusb_clear_halt(handle->openDevice, handle->base.bulkInPipe);
    uint8_t scratch[kDrainPacketLimit];
    // Capped to the scratch buffer, whatever packet size the pipe has.
    const int packet = static_cast<int>(std::min<uint32_t>(handle->bulkInPacketSize, kDrainPacketLimit));
    int errors = 0;
    int transferred = 0;
    size_t drained = 0;
    IOReturn last = kIOReturnSuccess;
    const auto drainEnd = std::chrono::steady_clock::now() + g_usbWaits.drainMaxTime;
    for (;;) {
        // Checked between transfers, so the time limit can be passed by one packet wait: 2 s plus
        // up to 500 ms by default. The time limit also ends a run of empty packets, which add
        // nothing to the byte count.
        if (drained >= g_usbWaits.drainMaxBytes || std::chrono::steady_clock::now() >= drainEnd) {
            writeDebugLog("drain stopped after %zu bytes\n", drained);
            break;
        }
        transferred = 0;
        const int r = libusb_bulk_transfer(handle->openDevice, handle->base.bulkInPipe, scratch, packet, &transferred,
                                           g_usbWaits.drainPacketMs);
        if (r == 0) {
            writeDebugLog("get garbage data %d bytes!\n", transferred);
            drained += static_cast<size_t>(transferred);
            writeDebugLog("NEW ADD (*UsbItfItf)->ReadPipeTO return --- %x\n", 0);
            continue;
        }
        noteDeviceGone(handle, r);
        // A timeout gets the plain code here instead of the one from ioReturnOf, and the tests
        // below compare against it.
        last = r == LIBUSB_ERROR_TIMEOUT ? kIOReturnTimeout : ioReturnOf(r);
        writeDebugLog("NEW ADD (*UsbItfItf)->ReadPipeTO return --- %x\n", last);
        if (last == kIOReturnTimeout || last == kIOReturnOverrun || last == kIOUSBPipeStalled) {
            writeDebugLog(" NEW ADD Clear Pipe Stall\n");
            libusb_clear_halt(handle->openDevice, handle->base.bulkInPipe);
        }
        // Other errors are added up over the whole drain and not reset by a good packet; the 11th
        // ends it.
        if (last == kIOReturnTimeout || handle->deviceGone || ++errors >= kDrainErrorLimit + 1) break;
    }
    // Bytes kept from earlier reads are stale as well and go with the rest.
    handle->carryCount() = 0;
    handle->base.m_State = scan_usb_state::Open;
    writeDebugLog("#ZD4417Driver: Finish to read data [data size is %u]!\n", static_cast<unsigned>(transferred));
    return last;
}

int ScannerUSB_OpenDriver(uint16_t vendorId, uint16_t productId, const char* serial) {
    // An existing handle is kept and the ids are not compared with it, so close first to change to
    // another scanner.
    if (g_handle != nullptr) return 1;
    const IOReturn init = ScannerUSB_Init(&g_handle, vendorId, productId, serial);
    writeDebugLog("Vendor ID is 0x%04x and Product ID is 0x%04x\n", vendorId, productId);
    if (init != kIOReturnSuccess) {
        writeDebugLog("IOUSBInit failed");
        return 0;
    }
    const IOReturn open = ScannerUSB_Open(g_handle);
    // The result is ignored because a drain that found a silent pipe reports a timeout.
    if (open == kIOReturnSuccess) ScannerUSB_Drain(g_handle);
    writeDebugLog("OpenDevice return code is %08x", open);
    return open == kIOReturnSuccess ? 1 : 0;
}

int ScannerUSB_CloseDriver() {
    if (g_handle == nullptr) return 1;
    ScannerUSB_ClearEndpoints(g_handle);
    // Has to come before the free: it takes an open handle back to Initialised, and
    // ScannerUSB_FreeHandle refuses one that is still Open.
    ScannerUSB_Close(g_handle);
    const IOReturn freed = ScannerUSB_FreeHandle(&g_handle);
    g_handle = nullptr;
    writeDebugLog(" CloseDriver: IOUSBTerminate return code is %08x", freed);
    return freed == kIOReturnSuccess ? 1 : 0;
}

// False without a handle, so a link that was not opened is not reported as lost.
bool ScannerUSB_IsLinkLost() { return g_handle != nullptr && g_handle->deviceGone; }

// Failures come back as 0, not as a negative number, and the error code is lost here. A write or
// read gives its full length or 0. The drain gives 0 in either case, so its caller cannot tell how
// it ended.
int64_t ScannerUSB_DeviceIOControl(int code, uint32_t readLength, uint32_t writeLength, void* readBuffer,
                                   const void* writeBuffer) {
    switch (code) {
    case CM_WRITE_DATA_TO_SCANNER:
        return ScannerUSB_BulkWrite(g_handle, writeBuffer, writeLength) == kIOReturnSuccess ? writeLength : 0;
    case CM_READ_DATA_FROM_SCANNER:
    case CM_READ_DATA_LONG_FROM_SCANNER: {
        uint32_t count = readLength;
        if (code == CM_READ_DATA_FROM_SCANNER)
            ScannerUSB_BulkRead(g_handle, readBuffer, &count);
        else
            ScannerUSB_BulkReadLong(g_handle, readBuffer, &count);
        return count;
    }
    case CM_QUERY_SCANNER_INFO:
        return g_handle == nullptr ? 0 : infoExchange(readLength, writeLength, readBuffer, writeBuffer);
    case CM_DRAIN_SCANNER_DATA: ScannerUSB_Drain(g_handle); return 0;
    default: return 0;  // code 3 (interrupt pipe) has no caller and no usable size
    }
}

}  // namespace lumetor::scan
