// Status blocks and setting records over the printer's vendor requests.
#include "UsbLinkPath.h"

#include <algorithm>
#include <cstring>

#include "DebugLog.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

namespace lumetor::zentrel::usb {
namespace {

constexpr uint8_t USB_REQ_PREPARE_STATUS = 0x60;
constexpr uint8_t USB_REQ_READ_STATUS = 0x61;
constexpr uint8_t USB_REQ_WRITE_DATA = 0x62;
constexpr uint32_t kPrepareAnswerLength = 2;

constexpr milliseconds kPrepareDelay{100};
constexpr milliseconds kFetchInterval{200};
constexpr int kMaxFetches = 10;

// SetCommandChunk: 0x62 0xFF 0x00, then up to 252 record bytes.
constexpr uint8_t kChunkHeader[] = {USB_REQ_WRITE_DATA, 0xFF, 0x00};
// With the 3 header bytes a full chunk is 255 bytes long.
constexpr size_t kChunkPayload = 252;
constexpr int kChunkAttempts = 3;

// A block carries its code in byte 4; fewer bytes are no block at all.
constexpr int64_t kBlockCodeOffset = 4;
constexpr int64_t kMaxStatusLength = 0xFFFF;
constexpr uint8_t kNotReadyByte = 0xFF;

// Needs at least 4 readable bytes. All four must be 0xFF, so a block that merely starts with one
// such byte still counts as an answer.
bool isNotReady(const uint8_t* block) {
    return block[0] == kNotReadyByte && block[1] == kNotReadyByte && block[2] == kNotReadyByte &&
           block[3] == kNotReadyByte;
}

}  // namespace

// The buffer works both ways: on entry byte 4 names the wanted block, on success the buffer holds
// that block. The printer is asked to prepare it, then polled. With 100 ms before the request and
// 200 ms before each of 10 fetches, giving up takes about 2.1 s plus the transfers. `*gotLength`
// is set only on success.
bool readStatusBlock(uint8_t* block, int64_t length, int64_t* gotLength) {
    writeDebugLog("Call USB_ReadKMZStatus!\n");
    if (block == nullptr || length <= kBlockCodeOffset || length > kMaxStatusLength) {
        return false;
    }
    // Saved now because each fetch writes over the buffer, byte 4 included, and the code is still
    // needed for later requests and for checking the answer.
    const uint8_t code = block[kBlockCodeOffset];

    sleepFor(kPrepareDelay);
    uint8_t prepareAnswer[kPrepareAnswerLength] = {};
    int64_t received = 0;
    if (USB_DeviceIOControl(CM_SEND_REQUEST_TO_DEVICE, kUSBVendorRequestIn, USB_REQ_PREPARE_STATUS, code, 0,
                            kPrepareAnswerLength, prepareAnswer, &received) != 0) {
        writeDebugLog("Request KMZ status return[%d]!\n", 0);
        return false;
    }

    for (int fetch = 0; fetch < kMaxFetches; ++fetch) {
        sleepFor(kFetchInterval);
        received = 0;
        int result = USB_DeviceIOControl(CM_READ_STATUS_FROM_DEVICE, kUSBVendorRequestIn, USB_REQ_READ_STATUS, code, 0,
                                         static_cast<uint32_t>(length), block, &received);
        if (result != 0) {
            writeDebugLog("USB Error was found! [0x%08x]!\n", static_cast<unsigned>(result));
            return false;
        }
        // The length is tested first: an answer of 4 bytes or fewer leaves byte 4 as it was, and
        // the caller's own code there would pass for a match. The last test rejects a block that
        // belongs to a different code.
        if (received > kBlockCodeOffset && !isNotReady(block) && block[kBlockCodeOffset] == code) {
            if (gotLength != nullptr) {
                *gotLength = received;
            }
            return true;
        }
        writeDebugLog("FW did not prepare the data! [0x%08x]!\n", 0u);
    }
    return false;
}

// Splits the record into chunks that each carry the header. A record of 600 bytes goes out with
// payloads of 252, 252 and 96 bytes, in requests of 255, 255 and 99 bytes. An empty record
// succeeds without sending anything, even when `record` is null.
bool writeRecord(const uint8_t* record, int64_t length, int64_t* outLength) {
    int64_t ignored = 0;
    int64_t& delivered = outLength != nullptr ? *outLength : ignored;
    delivered = 0;
    if (length <= 0) {
        return true;
    }
    if (record == nullptr) {
        return false;
    }
    uint8_t chunk[sizeof kChunkHeader + kChunkPayload];
    std::memcpy(chunk, kChunkHeader, sizeof kChunkHeader);
    for (int64_t offset = 0; offset < length;) {
        size_t payload = static_cast<size_t>(std::min<int64_t>(length - offset, kChunkPayload));
        std::memcpy(chunk + sizeof kChunkHeader, record + offset, payload);
        auto chunkLength = static_cast<uint32_t>(sizeof kChunkHeader + payload);
        bool sent = false;
        // These attempts come on top of the ones in IOUSBControl. A chunk that times out every
        // time is sent 3 times in each of 3 rounds, so 9 times before the record is given up.
        for (int attempt = 0; attempt < kChunkAttempts && !sent; ++attempt) {
            int64_t written = 0;
            sent = USB_DeviceIOControl(CM_SEND_REQUEST_TO_DEVICE, kUSBVendorRequestOut, USB_REQ_WRITE_DATA, 0, 0,
                                       chunkLength, chunk, &written) == 0;
            if (!sent) {
                writeDebugLog("Request KMZ status return[%d]!\n", 1);
            }
        }
        if (!sent) {
            // The rest would reach the printer as a record with a hole in it.
            return false;
        }
        offset += static_cast<int64_t>(payload);
        // Moves on only after a whole chunk was accepted and leaves out the header bytes. If the
        // third chunk of a 600-byte record fails, the caller sees 504.
        delivered = offset;
    }
    return true;
}

}  // namespace lumetor::zentrel::usb

// The old link is closed first because IOUSBInit refuses a different printer while g_USBSpecRef is
// still set. Answers 1 when the new link is open and 0 otherwise, in which case the previous link
// is gone as well.
extern "C" int ConnecToUSBPrinter(uint16_t vendorID, uint16_t productID, const char* serial) {
    USB_CloseDriver();
    return USB_OpenDriver(vendorID, productID, serial);
}
