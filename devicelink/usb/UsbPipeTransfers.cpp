// Bulk and interrupt transfers on the handle's interface, and stall clearing.
#include <memory>

#include "DebugLog.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

using namespace lumetor::zentrel::usb;

namespace {

// Moves data over a handle's bulk and interrupt endpoints and turns libusb's answers into result
// codes. The exported reads and the write share pipeTransfer, which checks the handle, marks it
// busy for the length of the transfer and reports the byte count. A handle must therefore be in
// the open state with an interface before a call, and a transfer started while it is busy is
// refused. Failed transfers in the read calls pass their detailed code to clearStallsAfter, which
// resets both bulk endpoints, and the caller then gets plain kIOReturnError.
constexpr milliseconds kBulkReadTimeout{1000};
// The write allows a longer gap than its whole completion; libusb has one
// time-out per transfer, so the completion bound is the one that holds.
constexpr milliseconds kBulkWriteTimeout{6000};
// Zero: the interrupt read waits for its packet as long as it takes.
constexpr milliseconds kInterruptReadTimeout{0};
constexpr uint32_t kDrainBufferSize = 65532;
constexpr uint16_t kEndpointHaltBit = 0x0001;
constexpr uint8_t kStandardEndpointIn = 0x82;  // device to host, standard, endpoint

enum class PipeKind { Bulk, Interrupt };

// One transfer on `pipe` with the handle busy meanwhile; the byte count goes
// to `transferred`.
IOReturn pipeTransfer(USBSpecRef* handle, uint8_t pipe, PipeKind kind, void* buffer, uint32_t length,
                      milliseconds timeout, uint32_t* transferred) {
    *transferred = 0;
    if (handle == nullptr || buffer == nullptr) {
        return kIOReturnBadArgument;
    }
    // A busy handle fails this test as well as a closed one, so overlapping calls get an error
    // instead of waiting their turn.
    if (handle->m_State != kUSBStateOpen) {
        return kUSBStateError;
    }
    // Endpoint 0 is USB's control endpoint, so a pipe of 0 can stand for "no such pipe"; the
    // exported calls also pass 0 when the handle is null.
    if (handle->interface == nullptr || pipe == 0) {
        return kIOReturnNotOpen;
    }
    handle->m_State = kUSBStateBusy;
    int count = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    auto waitMs = static_cast<unsigned>(timeout.count());
    int status =
        kind == PipeKind::Bulk
            ? libusb_bulk_transfer(handle->interface, pipe, bytes, static_cast<int>(length), &count, waitMs)
            : libusb_interrupt_transfer(handle->interface, pipe, bytes, static_cast<int>(length), &count, waitMs);
    // Reopened before the status is looked at, so that a failed transfer does not leave the handle
    // busy and block later ones. The count is stored on failure too, because libusb can time out
    // after part of the data has moved.
    handle->m_State = kUSBStateOpen;
    *transferred = static_cast<uint32_t>(count);
    return resultFromLibusb(status);
}

// Other failures leave the endpoints alone. The results of the two clears are dropped, since the
// caller is already reporting the transfer's own failure.
void clearStallsAfter(USBSpecRef* handle, IOReturn failure) {
    if (failure == kIOUSBPipeStalled || failure == kIOUSBTransactionTimeout) {
        ClearEndpointStall(handle, handle->bulkInPipe);
        ClearEndpointStall(handle, handle->bulkOutPipe);
    }
}

// The endpoint's halt state by GET_STATUS: 0, or kIOUSBPipeStalled.
IOReturn pipeStatus(libusb_device_handle* device, uint8_t pipe) {
    if (device == nullptr || pipe == 0) {
        return kIOReturnNotOpen;
    }
    // GET_STATUS answers two bytes, low byte first, with the halt flag in bit 0 of the first.
    // Starting from zero makes an answer without data read as "not halted".
    uint8_t status[2] = {};
    int answer = libusb_control_transfer(device, kStandardEndpointIn, LIBUSB_REQUEST_GET_STATUS, 0, pipe, status,
                                         sizeof status, static_cast<unsigned>(kControlTimeout.count()));
    if (answer < 0) {
        return resultFromLibusb(answer);
    }
    return (status[0] & kEndpointHaltBit) != 0 ? kIOUSBPipeStalled : kIOReturnSuccess;
}

}  // namespace

extern "C" IOReturn IOUSBRead(USBSpecRef* handle, void* buffer, uint32_t* size) {
    if (size == nullptr) {
        return kIOReturnBadArgument;
    }
    // `size` carries the request in and the received count out. pipeTransfer zeroes it at the
    // start, so the requested length has to be saved first.
    uint32_t wanted = *size;
    writeDebugLog("#ZD4417Driver: Ready to read data via Bulk pipe %d and required data size is %u!\n",
                  handle != nullptr ? handle->bulkInPipe : 0, wanted);
    IOReturn result = pipeTransfer(handle, handle != nullptr ? handle->bulkInPipe : 0, PipeKind::Bulk, buffer, wanted,
                                   kBulkReadTimeout, size);
    if (result != kIOReturnSuccess) {
        writeDebugLog("#ZD4417Driver: Failure to read data with error code %08x!\n", static_cast<unsigned>(result));
        if (handle != nullptr) clearStallsAfter(handle, result);
        result = kIOReturnError;
    } else {
        writeDebugLog(" Read Pipe : Success \n");
    }
    writeDebugLog("#ZD4417Driver: Finish to read data [data size is %u]!\n", *size);
    return result;
}

// Succeeds when the whole buffer went out; a transfer that libusb calls successful but that moved
// fewer than `size` bytes is reported as kIOReturnError. The caller does not learn how many bytes
// were delivered.
extern "C" IOReturn IOUSBWrite(USBSpecRef* handle, const void* buffer, uint32_t size) {
    uint8_t pipe = handle != nullptr ? handle->bulkOutPipe : 0;
    int firstByte = buffer != nullptr && size > 0 ? *static_cast<const uint8_t*>(buffer) : 0;
    writeDebugLog("#ZD4417Driver: Ready to write data %d to pipe %d and size is %u!\n", firstByte, pipe, size);
    // The halt state is asked for the log line alone: a stalled pipe or a failed query does not
    // stop the write that follows.
    writeDebugLog(" The target pipe's status is %08x!\n",
                  static_cast<unsigned>(pipeStatus(handle != nullptr ? handle->interface : nullptr, pipe)));
    uint32_t written = 0;
    // libusb does not write through the pointer of an OUT transfer.
    IOReturn result =
        pipeTransfer(handle, pipe, PipeKind::Bulk, const_cast<void*>(buffer), size, kBulkWriteTimeout, &written);
    if (result == kIOReturnSuccess && written == size) {
        writeDebugLog("#ZD4417Driver: Write Pipe : Success \n");
        return kIOReturnSuccess;
    }
    writeDebugLog("#ZD4417Driver: Write Pipe : Failure  -- %08x\n", static_cast<unsigned>(result));
    return kIOReturnError;
}

extern "C" int IOUSBReadTimes(void* buffer, uint32_t* size, int count) {
    for (int i = 0; i < count && size != nullptr; ++i) {
        // IOUSBRead overwrites its size argument with the received count, so each round takes a
        // fresh copy; otherwise a short read would shrink the next request. The rounds share one
        // buffer, each writing from its start.
        uint32_t wanted = *size;
        IOUSBRead(g_USBSpecRef, buffer, &wanted);
    }
    return 1;
}

// Takes one bulk transfer of up to kDrainBufferSize bytes off the device and throws the data away.
// More pending data than that needs further calls.
extern "C" IOReturn IOUSBRead2(USBSpecRef* handle) {
    auto scratch = std::make_unique<uint8_t[]>(kDrainBufferSize);
    uint32_t received = 0;
    IOReturn result = pipeTransfer(handle, handle != nullptr ? handle->bulkInPipe : 0, PipeKind::Bulk, scratch.get(),
                                   kDrainBufferSize, kBulkReadTimeout, &received);
    if (result != kIOReturnSuccess) {
        if (handle != nullptr) clearStallsAfter(handle, result);
        return kIOReturnError;
    }
    return kIOReturnSuccess;
}

// With no time-out, the handle stays busy until a packet or an error arrives, and bulk calls on
// the same handle are refused meanwhile.
extern "C" IOReturn IOUSBIntRead(USBSpecRef* handle, void* buffer, uint32_t* size) {
    if (size == nullptr) {
        return kIOReturnBadArgument;
    }
    uint32_t wanted = *size;
    IOReturn result = pipeTransfer(handle, handle != nullptr ? handle->interruptPipe : 0, PipeKind::Interrupt, buffer,
                                   wanted, kInterruptReadTimeout, size);
    if (result != kIOReturnSuccess) {
        writeDebugLog(" Read Pipe : Failure -- length = %d\tRes = %d\n", static_cast<int>(*size), result);
        if (handle != nullptr) clearStallsAfter(handle, result);
        return kIOReturnError;
    }
    writeDebugLog(" Read Pipe : Success \n");
    return kIOReturnSuccess;
}

// Clearing a halt also resets the endpoint's data toggle, so it belongs after a transfer has
// ended, which is where the reads call it.
extern "C" IOReturn ClearEndpointStall(USBSpecRef* handle, uint8_t pipe) {
    libusb_endpoint_descriptor endpoint{};
    if (handle == nullptr || !findEndpoint(handle->interface, pipe, &endpoint)) {
        return kIOReturnSuccess;  // nothing known about the pipe, nothing to clear
    }
    // CLEAR_FEATURE(ENDPOINT_HALT) to the device and the host side's reset in one.
    return resultFromLibusb(libusb_clear_halt(handle->interface, endpoint.bEndpointAddress));
}
