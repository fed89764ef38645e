// The link calls: open a printer by device URI, read a status block, write a
// setting record, close, raw transfers. The kind of the last open (USB or
// network) decides which path a later call takes; the USB path lives in
// LinkUSBPath.cpp.

#include <bit>
#include <cstdint>

#include "DeviceURI.h"
#include "LinkProtocol.h"
#include "LinkUSBPath.h"
#include "libZentrel.h"

namespace {

using namespace lumetor::zentrel;

// A read needs at least the block code byte and never more than one block.
constexpr int64_t kMinimumReadLength = kBlockCodeOffset + 1;
constexpr uint32_t kScanWriteMode = 1;
constexpr uint32_t kHighestScanMode = 3;

int openNetworkLink(const DeviceURI& uri) {
    // An interface this host does not have cannot reach the printer.
    if (uri.scope[0] != '\0' && getScopeID(uri.scope) == 0) return 0;
    return NET_OpenDriver(uri.address, kLinkPort, uri.scope) == 1 ? 1 : 0;
}

void setCount(int64_t* count, int64_t value) {
    if (count != nullptr) *count = value;
}

}  // namespace

extern "C" {

int VLMOpenFile(const char* deviceURI) {
    if (deviceURI == nullptr || deviceURI[0] == '\0') {
        writeDebugLog("ZentrelModlue:: DeviceURI is NULL\n");
        return 0;
    }
    DeviceURI uri = parseDeviceURI(deviceURI);
    flagUSBDevice = uri.kind == LinkKind::USB;
    if (uri.status == DeviceURIStatus::NamesAFile) {
        writeDebugLog("ZentrelModule:Failed to load device information.\n");
        return 0;
    }
    if (uri.status != DeviceURIStatus::Ok) return 0;
    if (uri.kind == LinkKind::USB) return usbLinkOpen(uri.vendorID, uri.productID, uri.serial);
    return openNetworkLink(uri);
}

bool VLMReadFile(uint8_t* block, int64_t length, int64_t* gotLength) {
    setCount(gotLength, 0);
    if (block == nullptr || length < kMinimumReadLength || length > static_cast<int64_t>(kStatusBlockSize)) {
        return false;
    }
    if (flagUSBDevice) return usbLinkReadBlock(block, length, gotLength);
    int64_t received = 0;
    NET_DeviceIOControl(CM_READ_DATA_FROM_DEVICE, 0, 0, 0, 0, static_cast<uint32_t>(length), block, &received);
    if (received <= 0) return false;
    setCount(gotLength, received);
    return true;
}

bool VLMWriteFile(const uint8_t* record, int64_t length, int64_t* outLength) {
    if (flagUSBDevice) return usbLinkWriteRecord(record, length, outLength);
    setCount(outLength, 0);
    if (record == nullptr || length <= 0 || length > static_cast<int64_t>(UINT32_MAX)) return false;
    int64_t sent = 0;
    NET_DeviceIOControl(CM_WRITE_DATA_TO_DEVICE, 0, 0, 0, 0, static_cast<uint32_t>(length),
                        const_cast<uint8_t*>(record), &sent);
    if (sent <= 0) return false;
    setCount(outLength, sent);
    return true;
}

int VLMCloseFile(void) {
    if (flagUSBDevice) return usbLinkClose();
    NET_CloseDriver();
    return 1;
}

int64_t VLMScanIO(uint32_t mode, const uint8_t* writeBuffer, uint32_t writeLength, uint8_t* readBuffer,
                  uint32_t readLength) {
    if (mode > kHighestScanMode) return 0;
    if (flagUSBDevice) return usbLinkScanIO(mode, writeBuffer, writeLength, readBuffer, readLength);
    int64_t moved = 0;
    if (mode == kScanWriteMode) {
        NET_DeviceIOControl(CM_WRITE_DATA_TO_DEVICE, 0, 0, 0, 0, writeLength, const_cast<uint8_t*>(writeBuffer),
                            &moved);
    } else {
        NET_DeviceIOControl(CM_READ_DATA_FROM_DEVICE, 0, 0, 0, 0, readLength, readBuffer, &moved);
    }
    return moved;
}

int IsLittleEndian(void) { return std::endian::native == std::endian::little ? 1 : 0; }

}  // extern "C"
