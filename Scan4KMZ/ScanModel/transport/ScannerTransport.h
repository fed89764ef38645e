#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace lumetor::scan {

// The scanner's own transport: one link per process, USB interface 1 or the
// network (TCP for commands and image data, UDP for the information query).
// Plain functions over process-wide state; one caller at a time.

constexpr uint16_t kScannerPort = 53550;

// IO codes of Scanner_DeviceIOControl.
constexpr int CM_WRITE_DATA_TO_SCANNER = 0;
constexpr int CM_READ_DATA_FROM_SCANNER = 1;
constexpr int CM_READ_INTERRUPT_FROM_SCANNER = 3;  // no caller; over the network a plain read
constexpr int CM_READ_DATA_LONG_FROM_SCANNER = 4;
constexpr int CM_QUERY_SCANNER_INFO = 5;
constexpr int CM_DRAIN_SCANNER_DATA = 6;

// address: "usb:VID,PID,SERIAL" (decimal ids), a numeric IPv4 address, or an
// IPv6 address that may end in "%" and a local interface name. No name is
// resolved. networkId: 4 bytes or null. infoOnly: only the UDP side.
int Scanner_OpenDriver(const char* address, uint16_t port, const uint8_t* networkId, bool infoOnly);

int64_t Scanner_DeviceIOControl(int code, uint16_t unused, uint32_t readLength, uint32_t writeLength, void* readBuffer,
                                const void* writeBuffer);

int Scanner_CloseDriver();

// True once the scanner closed the command connection (a receive of 0 bytes)
// or the USB device went away: reads cannot succeed again until a new open,
// so callers stop waiting instead of polling a dead link.
bool Scanner_IsLinkLost();

// Bounds every read of the link on the calling thread while it is set: a read
// that has not completed by `deadline`, or once `*stop` is set, gives up as a
// read whose wait ran out, however slowly the data trickles in. The command
// object sets it around the reads of a page and of the job's parameters.
struct ScannerReadLimit {
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    const std::atomic<bool>* stop = nullptr;
    // Whether it also bounds the information exchange over UDP, whose tries
    // inside a page's read must run their course.
    bool boundsInfoExchange = false;
};
void Scanner_SetReadLimit(const ScannerReadLimit& limit);
void Scanner_ClearReadLimit();
// For the transports: has the calling thread's limit been reached?
bool Scanner_ReadLimitReached();
// The calling thread's limit (none: the far future and no stop flag).
const ScannerReadLimit& Scanner_ReadLimit();
// Has a limit that bounds the information exchange been reached?
inline bool Scanner_InfoExchangeLimitReached() {
    return Scanner_ReadLimit().boundsInfoExchange && Scanner_ReadLimitReached();
}

// Sets the calling thread's read limit for its scope and then puts back the one before it.
class ScopedScannerReadLimit {
public:
    explicit ScopedScannerReadLimit(const ScannerReadLimit& limit) : previous_(Scanner_ReadLimit()) {
        Scanner_SetReadLimit(limit);
    }
    ~ScopedScannerReadLimit() { Scanner_SetReadLimit(previous_); }
    ScopedScannerReadLimit(const ScopedScannerReadLimit&) = delete;
    ScopedScannerReadLimit& operator=(const ScopedScannerReadLimit&) = delete;

private:
    ScannerReadLimit previous_;
};

}  // namespace lumetor::scan
