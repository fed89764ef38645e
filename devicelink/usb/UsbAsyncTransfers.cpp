// Asynchronous bulk transfers completed on the calling thread.
#include "DebugLog.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

using namespace lumetor::zentrel::usb;

namespace {

// Zero: an asynchronous transfer has no time-out of its own.
constexpr unsigned kAsyncTimeoutMs = 0;

// Selects both the pipe and the completion callback in runAsyncTransfer, so the two cannot
// disagree about which way the data goes.
enum class Direction { Write, Read };

// Submits one bulk transfer and handles libusb events on this thread until its
// completion callback has run. The answer is the submit's failure, or the
// transfer's own outcome.
IOReturn runAsyncTransfer(USBSpecRef* handle, Direction direction, void* buffer, uint32_t length,
                          uint32_t* transferred) {
    // IOUSBOpen leaves `interface` null, so a handle that is open but has no interface selected
    // yet is turned away here, before anything is allocated.
    if (handle == nullptr || buffer == nullptr || handle->interface == nullptr) {
        return kIOReturnBadArgument;
    }
    libusb_transfer* transfer = libusb_alloc_transfer(0);
    if (transfer == nullptr) {
        writeDebugLog("#ZD4417Driver:transferData: unable to create event source, err = %08x\n",
                      static_cast<unsigned>(kIOReturnNoMemory));
        return kIOReturnNoMemory;
    }
    // This stack variable is the transfer's user_data, and markCompleted writes to it. The
    // function must therefore not return between a successful submit and the callback, or the
    // callback would write into a dead stack frame.
    int completed = 0;
    bool writing = direction == Direction::Write;
    libusb_fill_bulk_transfer(transfer, handle->interface, writing ? handle->bulkOutPipe : handle->bulkInPipe,
                              static_cast<unsigned char*>(buffer), static_cast<int>(length),
                              writing ? MyCallBackFunction : MyReadCallBackFunction, &completed, kAsyncTimeoutMs);
    IOReturn result = resultFromLibusb(libusb_submit_transfer(transfer));
    // A transfer that was not submitted never gets its callback, so waiting on `completed` would
    // not end. The transfer is freed here and the submit's code returned, with `*transferred` left
    // untouched.
    if (result != kIOReturnSuccess) {
        writeDebugLog(writing ? "#ZD4417Driver:transferData: WritePipeAsyncFailed, err = %08x\n"
                              : "#ZD4417Driver:transferData: ReadPipeAsyncFailed, err = %08x\n",
                      static_cast<unsigned>(result));
        libusb_free_transfer(transfer);
        return result;
    }
    writeDebugLog("#ZD4417Driver:transferData: calling CFRunLoopRun!\n");
    while (completed == 0) {
        // Passing `&completed` lets libusb notice that the callback has already run, even from
        // another thread's event handling, instead of blocking for a further event. If event
        // handling fails, the transfer is only cancelled and the loop goes on, because libusb
        // still owns the transfer until its callback reports the cancellation.
        if (libusb_handle_events_completed(context(), &completed) != LIBUSB_SUCCESS) {
            libusb_cancel_transfer(transfer);
        }
    }
    writeDebugLog("#ZD4417Driver:transferData: returned from  CFRunLoopRun!\n");
    // Status and actual_length live in the transfer, so both are read before it is freed. The
    // count is stored for a failed transfer too, since part of the data may have moved before the
    // failure.
    result = resultFromTransferStatus(transfer->status);
    if (transferred != nullptr) {
        *transferred = static_cast<uint32_t>(transfer->actual_length);
    }
    libusb_free_transfer(transfer);
    return result;
}

// Runs inside libusb's event handling and does no more than set the flag that ends the wait loop.
// The transfer is not freed here because runAsyncTransfer still reads its status and length
// afterwards.
void markCompleted(libusb_transfer* transfer) {
    if (transfer != nullptr && transfer->user_data != nullptr) {
        *static_cast<int*>(transfer->user_data) = 1;
    }
}

}  // namespace

extern "C" void MyCallBackFunction(libusb_transfer* transfer) { markCompleted(transfer); }

extern "C" void MyReadCallBackFunction(libusb_transfer* transfer) { markCompleted(transfer); }

extern "C" IOReturn IOUSBBulkWrite(USBSpecRef* handle, const void* buffer, uint32_t size) {
    // Read only for the log line. The null and size checks keep an empty or missing buffer from
    // being dereferenced before runAsyncTransfer has checked its arguments.
    int firstByte = buffer != nullptr && size > 0 ? *static_cast<const uint8_t*>(buffer) : 0;
    writeDebugLog("#ZD4417Driver:[Bulk]Ready to write data %d to pipe %d and size is %u!\n", firstByte,
                  handle != nullptr ? handle->bulkOutPipe : 0, size);
    uint32_t written = 0;
    // libusb does not write through the pointer of an OUT transfer.
    return runAsyncTransfer(handle, Direction::Write, const_cast<void*>(buffer), size, &written);
}

// `*size` is the buffer's capacity on entry and the number of bytes received on return. If the
// arguments are refused or the submit fails it keeps the capacity, so it is a byte count only once
// the transfer has run.
extern "C" IOReturn IOUSBBulkRead(USBSpecRef* handle, void* buffer, uint32_t* size) {
    if (size == nullptr) {
        return kIOReturnBadArgument;
    }
    return runAsyncTransfer(handle, Direction::Read, buffer, *size, size);
}
