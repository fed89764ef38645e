// Control requests on the default pipe and the IO switch of the link.
#include "DebugLog.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

using namespace lumetor::zentrel::usb;

namespace {

// A request that keeps timing out is sent at most this often in all.
constexpr int kControlAttempts = 3;
// wLength is a 16-bit field, so this is the longest data stage one control request can describe.
constexpr uint32_t kMaxControlLength = 0xFFFF;

// Sends the request once and stores the byte count in wLenDone. The count is cleared first, so
// after a failed or repeated request it never shows the bytes of an earlier attempt. A request
// without a data stage succeeds with an answer of 0.
IOReturn sendControlRequest(libusb_device_handle* device, USBDeviceRequest* request) {
    request->wLenDone = 0;
    int answer = libusb_control_transfer(device, request->bmRequestType, request->bRequest, request->wValue,
                                         request->wIndex, static_cast<unsigned char*>(request->pData), request->wLength,
                                         request->completionTimeout);
    if (answer >= 0) {
        request->wLenDone = static_cast<uint32_t>(answer);
        return kIOReturnSuccess;
    }
    return resultFromLibusb(answer);
}

// The link's result: the code cut to its low 16 bits, sign-extended.
int lowBits(IOReturn result) { return static_cast<int16_t>(static_cast<uint32_t>(result) & 0xFFFFu); }

}  // namespace

extern "C" IOReturn IOUSBControl(USBSpecRef* handle, USBDeviceRequest* request) {
    writeDebugLog("inUSBSpecRef->m_State  = %d\n", handle != nullptr ? static_cast<int>(handle->m_State) : -1);
    if (handle == nullptr || request == nullptr) {
        return kIOReturnBadArgument;
    }
    // kUSBStateBusy also fails this test, so a request made while another is under way on the same
    // handle gets kUSBStateError instead of being queued.
    if (handle->m_State != kUSBStateOpen || handle->device == nullptr) {
        return kUSBStateError;
    }
    // The state stays Busy across all the attempts and must return to Open on every way out below.
    // A path that left it Busy would make each later request on the handle fail with
    // kUSBStateError.
    handle->m_State = kUSBStateBusy;
    IOReturn result = sendControlRequest(handle->device, request);
    // Counting starts at 1 because the first request has already been sent, so a request that
    // keeps timing out goes out 3 times: once above and twice here. Any other result, a stall
    // included, ends the loop at once.
    for (int attempt = 1; attempt < kControlAttempts && result == kIOUSBTransactionTimeout; ++attempt) {
        result = sendControlRequest(handle->device, request);
    }
    writeDebugLog(" Control Request return Time-out\n");
    handle->m_State = kUSBStateOpen;
    if (result == kIOUSBPipeStalled) {
        writeDebugLog(" Control Request : failure -- 0x%08x \n", static_cast<unsigned>(result));
        return result;
    }
    writeDebugLog(" Control Request : Success \n");
    return result;
}

namespace {

// ControlIO that also reports the bytes the data stage carried.
IOReturn runControlIO(USBSpecRef* handle, uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                      void* data, uint16_t length, uint32_t* received) {
    // Zeroed at the start, so wLenDone reads 0 even when IOUSBControl refuses the handle and never
    // sends the request.
    USBDeviceRequest request{};
    request.bmRequestType = bmRequestType;
    request.bRequest = bRequest;
    request.wValue = wValue;
    request.wIndex = wIndex;
    request.wLength = length;
    request.pData = data;
    request.noDataTimeout = static_cast<uint32_t>(kControlTimeout.count());
    request.completionTimeout = static_cast<uint32_t>(kControlTimeout.count());
    IOReturn result = IOUSBControl(handle, &request);
    writeDebugLog("IOUSBControl return 0x%08x!\n", static_cast<unsigned>(result));
    *received = request.wLenDone;
    return result;
}

}  // namespace

extern "C" IOReturn ControlIO(USBSpecRef* handle, uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
                              uint16_t wIndex, void* data, uint16_t length) {
    uint32_t received = 0;
    return runControlIO(handle, bmRequestType, bRequest, wValue, wIndex, data, length, &received);
}

// Like IOUSBControl it needs an open handle and marks it Busy meanwhile, but it sends through
// `interface`, makes a single attempt and folds every transfer failure into kIOReturnError. A
// caller cannot tell a stall from a time-out here.
extern "C" IOReturn IOUSBStatus(USBSpecRef* handle, USBDeviceRequest* request) {
    if (handle == nullptr || request == nullptr) {
        return kIOReturnBadArgument;
    }
    if (handle->m_State != kUSBStateOpen) {
        return kUSBStateError;
    }
    if (handle->interface == nullptr) {
        return kIOReturnError;
    }
    handle->m_State = kUSBStateBusy;
    IOReturn result = sendControlRequest(handle->interface, request);
    handle->m_State = kUSBStateOpen;
    return result == kIOReturnSuccess ? kIOReturnSuccess : kIOReturnError;
}

// Single entry point for link traffic on g_USBSpecRef. Answers 0 on success and otherwise the
// shortened failure code, with the byte count going to `*outLength`.
extern "C" int USB_DeviceIOControl(uint32_t code, uint32_t bmRequestType, uint32_t bRequest, uint32_t wValue,
                                   uint32_t wIndex, uint32_t length, void* data, int64_t* outLength) {
    int64_t ignoredCount = 0;
    // Binding to a local when the caller passes null lets the paths below store the count without
    // testing the pointer each time.
    int64_t& count = outLength != nullptr ? *outLength : ignoredCount;
    if (g_USBSpecRef == nullptr) {
        // No printer is open: nothing was transferred, so nothing may look read.
        count = 0;
        return lowBits(kIOReturnNoDevice);
    }
    IOReturn result = kIOReturnSuccess;
    // Holds for a write, which reports the full requested length once IOUSBWrite succeeds. The
    // read and control cases replace it with the count they were given.
    int64_t transferred = length;
    switch (code) {
    case CM_WRITE_DATA_TO_DEVICE: result = IOUSBWrite(g_USBSpecRef, data, length); break;
    case CM_READ_DATA_FROM_DEVICE: {
        uint32_t size = length;
        result = IOUSBRead(g_USBSpecRef, data, &size);
        transferred = size;
        break;
    }
    // Both codes take the same path and differ only in the log text. The direction of the data
    // stage comes from bmRequestType, not from the code.
    case CM_SEND_REQUEST_TO_DEVICE:
    case CM_READ_STATUS_FROM_DEVICE: {
        writeDebugLog(code == CM_SEND_REQUEST_TO_DEVICE ? "CM_SEND_REQUEST_TO_DEVICE\n"
                                                        : "CM_READ_STATUS_FROM_DEVICE\n");
        // Must come before the cast to uint16_t below: a length of 0x10000 would be cut to 0 and
        // sent as a request without data. A null buffer is accepted only for a length of 0.
        if (length > kMaxControlLength || (data == nullptr && length > 0)) {
            result = kIOReturnBadArgument;
            break;
        }
        uint32_t received = 0;
        result = runControlIO(g_USBSpecRef, static_cast<uint8_t>(bmRequestType), static_cast<uint8_t>(bRequest),
                              static_cast<uint16_t>(wValue), static_cast<uint16_t>(wIndex), data,
                              static_cast<uint16_t>(length), &received);
        transferred = received;
        break;
    }
    default: break;
    }
    if (result != kIOReturnSuccess) {
        // Bytes that arrived before a failure are not reported, so a nonzero count always goes
        // with a result of 0.
        count = 0;
        return lowBits(result);
    }
    count = transferred;
    return 0;
}
