// The libusb context, the error table and the device walk.
#include <mutex>
#include <thread>

#include "DebugLog.h"
#include "UsbSupport.h"

namespace lumetor::zentrel::usb {
namespace {

// Guards both sharedContext and contextFailed, so two threads that ask for the context at once
// cannot start libusb twice.
std::mutex contextMutex;
libusb_context* sharedContext = nullptr;
// Remembers a failed libusb_init. Without it each later call to context() would try to start
// libusb and log the failure again.
bool contextFailed = false;

struct ErrorMapping {
    int libusbError;
    IOReturn result;
};

// libusb errors onto the codes the callers compare against. A permission
// failure has no code of its own here; openDevice logs it apart.
constexpr ErrorMapping kErrorTable[] = {
    {LIBUSB_SUCCESS, kIOReturnSuccess},
    {LIBUSB_ERROR_IO, kIOReturnError},
    {LIBUSB_ERROR_INVALID_PARAM, kIOReturnBadArgument},
    {LIBUSB_ERROR_ACCESS, kIOReturnError},
    {LIBUSB_ERROR_NO_DEVICE, kIOReturnNoDevice},
    {LIBUSB_ERROR_NOT_FOUND, kIOReturnError},
    {LIBUSB_ERROR_BUSY, kIOReturnExclusiveAccess},
    {LIBUSB_ERROR_TIMEOUT, kIOUSBTransactionTimeout},
    {LIBUSB_ERROR_OVERFLOW, kIOReturnOverrun},
    {LIBUSB_ERROR_PIPE, kIOUSBPipeStalled},
    {LIBUSB_ERROR_INTERRUPTED, kIOReturnError},
    {LIBUSB_ERROR_NO_MEM, kIOReturnNoMemory},
    {LIBUSB_ERROR_NOT_SUPPORTED, kIOReturnError},
    {LIBUSB_ERROR_OTHER, kIOReturnError},
};

// Separate from ErrorMapping because a transfer's final status is a different enumeration from the
// libusb error codes: both have zero for success, but the other values do not correspond.
struct TransferStatusMapping {
    libusb_transfer_status status;
    IOReturn result;
};

constexpr TransferStatusMapping kTransferStatusTable[] = {
    {LIBUSB_TRANSFER_COMPLETED, kIOReturnSuccess},
    {LIBUSB_TRANSFER_ERROR, kIOReturnError},
    {LIBUSB_TRANSFER_TIMED_OUT, kIOUSBTransactionTimeout},
    {LIBUSB_TRANSFER_CANCELLED, kIOReturnError},
    {LIBUSB_TRANSFER_STALL, kIOUSBPipeStalled},
    {LIBUSB_TRANSFER_NO_DEVICE, kIOReturnNoDevice},
    {LIBUSB_TRANSFER_OVERFLOW, kIOReturnOverrun},
};

// Guards replacedSleep, which is empty while the real sleep is in use.
std::mutex sleepMutex;
SleepFunction replacedSleep;

}  // namespace

// Starts libusb on first use and hands out the same context from then on. Answers null once the
// start has failed, so a caller has to check before passing it on; forEachDevice does.
libusb_context* context() {
    std::lock_guard<std::mutex> lock(contextMutex);
    if (sharedContext == nullptr && !contextFailed) {
        int status = libusb_init(&sharedContext);
        if (status != LIBUSB_SUCCESS) {
            writeDebugLog("ZentrelModule: libusb could not start: %s\n", libusb_error_name(status));
            sharedContext = nullptr;
            contextFailed = true;
        }
    }
    return sharedContext;
}

// Drops the context and the remembered failure, so the next context() call starts libusb afresh.
// Device handles opened under the old context must be closed first, as libusb requires before
// libusb_exit.
void resetContextForTesting() {
    std::lock_guard<std::mutex> lock(contextMutex);
    if (sharedContext != nullptr) {
        libusb_exit(sharedContext);
    }
    sharedContext = nullptr;
    contextFailed = false;
}

// Takes the return value of a libusb call, where negative means an error and zero or more means
// success. For example, 12 is a byte count and 0 is found in the table, and both give
// kIOReturnSuccess, while LIBUSB_ERROR_PIPE gives kIOUSBPipeStalled. A code absent from the table
// becomes kIOReturnError.
IOReturn resultFromLibusb(int libusbError) {
    if (libusbError > 0) {
        return kIOReturnSuccess;  // a byte count
    }
    for (const ErrorMapping& mapping : kErrorTable) {
        if (mapping.libusbError == libusbError) {
            return mapping.result;
        }
    }
    return kIOReturnError;
}

IOReturn resultFromTransferStatus(libusb_transfer_status status) {
    for (const TransferStatusMapping& mapping : kTransferStatusTable) {
        if (mapping.status == status) {
            return mapping.result;
        }
    }
    return kIOReturnError;
}

// On success the caller owns `*handle` and must close it with libusb_close. On failure it is set
// to null, so no stale pointer is left to be closed by mistake.
IOReturn openDevice(libusb_device* device, libusb_device_handle** handle) {
    int status = libusb_open(device, handle);
    if (status == LIBUSB_ERROR_ACCESS) {
        writeDebugLog(
            "ZentrelModule: USB device %03u/%03u is not accessible (permission denied); "
            "install the udev rule for printers\n",
            static_cast<unsigned>(libusb_get_bus_number(device)),
            static_cast<unsigned>(libusb_get_device_address(device)));
    }
    if (status != LIBUSB_SUCCESS) {
        *handle = nullptr;
    }
    return resultFromLibusb(status);
}

void sleepFor(milliseconds duration) {
    SleepFunction sleep;
    {
        // The function is copied under the lock and called after the lock is released. A long
        // sleep therefore does not block other threads, and a replacement may itself call
        // setSleepFunction without deadlocking.
        std::lock_guard<std::mutex> lock(sleepMutex);
        sleep = replacedSleep;
    }
    if (sleep) {
        sleep(duration);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

// Returns the function that was in force, so a caller can put it back later. Passing an empty
// function restores the real sleep.
SleepFunction setSleepFunction(SleepFunction sleep) {
    std::lock_guard<std::mutex> lock(sleepMutex);
    SleepFunction previous = std::move(replacedSleep);
    replacedSleep = std::move(sleep);
    return previous;
}

// The result tells whether the device list could be read, not whether `visit` accepted a device:
// an empty bus or a walk without a match still answers true. A visitor has to record its match
// itself.
bool forEachDevice(const std::function<bool(libusb_device*, const libusb_device_descriptor&)>& visit) {
    libusb_context* usb = context();
    libusb_device** devices = nullptr;
    // Without a context the count is set to an error code, so both failures share the branch
    // below. `devices` is then still null and there is no list to free.
    ssize_t count = usb != nullptr ? libusb_get_device_list(usb, &devices) : ssize_t{LIBUSB_ERROR_OTHER};
    if (count < 0) {
        writeDebugLog("IOServiceGetMatchingServices failed!\n");
        return false;
    }
    bool stopped = false;
    for (ssize_t i = 0; i < count && !stopped; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(devices[i], &descriptor) == LIBUSB_SUCCESS) {
            stopped = visit(devices[i], descriptor);
        }
    }
    // The 1 also drops the list's reference on each device. A visitor that wants to keep a device
    // must have opened it or taken its own reference before this point.
    libusb_free_device_list(devices, 1);
    return true;
}

}  // namespace lumetor::zentrel::usb
