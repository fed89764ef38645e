/*
 * Routes the scanner calls to the USB or the network transport, and keeps the read limit that the
 * transports consult. The form of the address given to Scanner_OpenDriver picks the link, and the
 * later control, close and link-lost calls follow that choice. Close one link before opening the
 * other kind, since the choice is simply replaced.
 */
#include "ScannerNetwork.h"
#include "ScannerTransport.h"
#include "ScannerUSB.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace lumetor::scan {

namespace {

constexpr char kUSBAddressPrefix[] = "usb:";
constexpr size_t kNetworkIdSize = 4;

bool g_linkIsUSB = false;
// Per thread: the scanner-type query of the window may run beside a job.
thread_local ScannerReadLimit t_readLimit;
uint8_t g_networkId[kNetworkIdSize] = {};

// "usb:VID,PID,SERIAL": the serial is everything after the second ",".
bool parseUSBAddress(const std::string& text, uint16_t& vendorId, uint16_t& productId, std::string& serial) {
    // The caller has already found the prefix, so the result is not tested here.
    const auto prefix = text.find(kUSBAddressPrefix);
    const auto firstComma = text.find(',');
    if (firstComma == std::string::npos) return false;
    const auto secondComma = text.find(',', firstComma + 1);
    if (secondComma == std::string::npos) return false;
    // strtoul stops at the comma: "usb:1234,5678,AB,C" gives 1234, 5678 and the serial "AB,C".
    // Text without digits gives 0.
    vendorId = static_cast<uint16_t>(std::strtoul(text.c_str() + prefix + std::strlen(kUSBAddressPrefix), nullptr, 10));
    productId = static_cast<uint16_t>(std::strtoul(text.c_str() + firstComma + 1, nullptr, 10));
    serial = text.substr(secondComma + 1);
    return true;
}

}  // namespace

int Scanner_OpenDriver(const char* address, uint16_t port, const uint8_t* networkId, bool infoOnly) {
    g_linkIsUSB = false;
    const std::string text(address ? address : "");
    if (networkId != nullptr) std::memcpy(g_networkId, networkId, kNetworkIdSize);
    if (text.find(kUSBAddressPrefix) != std::string::npos) {
        // Set before parsing and opening, so a close after a failed USB open still reaches the USB
        // transport.
        g_linkIsUSB = true;
        uint16_t vendorId = 0;
        uint16_t productId = 0;
        std::string serial;
        if (!parseUSBAddress(text, vendorId, productId, serial)) return 0;
        return ScannerUSB_OpenDriver(vendorId, productId, serial.c_str());
    }
    return ScannerNET_OpenDriver(text.c_str(), port, infoOnly);
}

int64_t Scanner_DeviceIOControl(int code, uint16_t, uint32_t readLength, uint32_t writeLength, void* readBuffer,
                                const void* writeBuffer) {
    if (g_linkIsUSB) return ScannerUSB_DeviceIOControl(code, readLength, writeLength, readBuffer, writeBuffer);
    return ScannerNET_DeviceIOControl(code, readLength, writeLength, readBuffer, writeBuffer);
}

int Scanner_CloseDriver() { return g_linkIsUSB ? ScannerUSB_CloseDriver() : ScannerNET_CloseDriver(); }

bool Scanner_IsLinkLost() { return g_linkIsUSB ? ScannerUSB_IsLinkLost() : ScannerNET_IsLinkLost(); }

// The limit is copied but its stop pointer is not followed, so the flag must outlive the limit or
// be cleared first.
void Scanner_SetReadLimit(const ScannerReadLimit& limit) { t_readLimit = limit; }

void Scanner_ClearReadLimit() { t_readLimit = {}; }

const ScannerReadLimit& Scanner_ReadLimit() { return t_readLimit; }

bool Scanner_ReadLimitReached() {
    // Relaxed order is enough, because the flag announces no other data.
    if (t_readLimit.stop && t_readLimit.stop->load(std::memory_order_relaxed)) return true;
    return std::chrono::steady_clock::now() >= t_readLimit.deadline;
}

}  // namespace lumetor::scan
