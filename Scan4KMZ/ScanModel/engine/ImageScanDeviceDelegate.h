#pragma once

#include <cstdint>

namespace lumetor::scan {

// What the scan engine tells the scan window.
class ImageScanDeviceDelegate {
public:
    virtual ~ImageScanDeviceDelegate() = default;
    // A scan status code (ScanStatusCodes.h); on the main thread, posted.
    virtual void imageScanStatus(int statusCode) = 0;
    // 0-100; on the row pipeline's writer thread (the decoding thread for a
    // preview), or the job thread for the 0 at a page start.
    virtual void imageScanProgress(uint64_t percentage) = 0;
    // One preview row (bytes valid during the call); on the decoding thread.
    virtual void imageScanPreviewData(uint64_t row, const uint8_t* data, uint64_t length) = 0;
};

}  // namespace lumetor::scan
