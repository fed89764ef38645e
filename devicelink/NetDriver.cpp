// The network link as the link calls see it: open (store the address and probe
// the printer over UDP), the IO switch, close.

#include <string.h>

#include "LinkProtocol.h"
#include "NetInternal.h"
#include "libZentrel.h"

namespace {

using namespace lumetor::zentrel;

bool fitsLinkStateText(const char* text) { return strlen(text) < sizeof g_Address; }

// Up to five status exchanges with block code 0; true when any got an answer.
bool probePrinter() {
    for (int attempt = 0; attempt < net::kProbeAttempts; ++attempt) {
        uint8_t block[kStatusBlockSize] = {};
        block[kBlockCodeOffset] = kProbeBlockCode;
        if (UDPRead(block, sizeof block) > 0) return true;
    }
    return false;
}

}  // namespace

extern "C" {

int NET_OpenDriver(const char* address, int port, const char* scope) {
    if (address == nullptr) return 0;
    if (scope == nullptr) scope = "";
    // Never store a cut address or scope: it would name another printer.
    if (!fitsLinkStateText(address) || !fitsLinkStateText(scope)) return 0;
    // Opened again without a close: drop the old sockets rather than leak them,
    // and never write to the previous printer over its old connection.
    if (reverse_sock != -1) CloseUDPConnect();
    if (forward_sock != -1) CloseTCPConnect();

    memset(g_Address, 0, sizeof g_Address);
    strcpy(g_Address, address);
    memset(g_enStr, 0, sizeof g_enStr);
    strcpy(g_enStr, scope);
    g_PortNumber = static_cast<uint16_t>(port);

    InitUDPConnect(g_Address, g_enStr);
    return probePrinter() ? 1 : 0;
}

int NET_DeviceIOControl(int code, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t length, void* buffer,
                        int64_t* outCount) {
    int64_t unused = 0;
    if (outCount == nullptr) outCount = &unused;
    auto* bytes = static_cast<uint8_t*>(buffer);
    if (code == CM_WRITE_DATA_TO_DEVICE) {
        writeDebugLog("Network: Write to Device\n");
        long sent = 0;
        if (InitTCPConnect(g_Address, g_PortNumber, g_enStr)) sent = TCPWrite(bytes, length);
        if (sent > 0) {
            *outCount = sent;
            writeDebugLog("Network: Success to write %ld bytes data\n", sent);
            return 1;
        }
        *outCount = 0;
        writeDebugLog("Network: Failure to write data to server and error code is %ld\n", sent);
        return 0;
    }
    if (code == CM_READ_DATA_FROM_DEVICE) {
        writeDebugLog("Network: Read from Device,the length is 0x%08x\n", length);
        long received = UDPRead(bytes, length);
        if (received > 0) {
            writeDebugLog("Success to read data\n");
            *outCount = received;
            return 1;
        }
        writeDebugLog("Failure to read data,and get %ld Bytes data\n", received);
        *outCount = 0;
        return 0;
    }
    return 0;
}

int NET_CloseDriver(void) {
    CloseUDPConnect();
    CloseTCPConnect();
    memset(g_Address, 0, sizeof g_Address);
    g_PortNumber = 0;
    return 1;
}

}  // extern "C"
