/*
 * Opens, serves and closes the network path behind one set of calls, with a control code choosing
 * the TCP or UDP operation. Commands and image data go over TCP, the information query over UDP.
 * The codes report failure differently: the write and the two short reads turn it into 0, while
 * the long read and the query pass their result on as it is.
 */
#include "ScannerNetwork.h"
#include "ScannerNetworkState.h"
#include "ScannerShared.h"
#include "ScannerTransport.h"

namespace lumetor::scan {

int ScannerNET_OpenDriver(const char* address, uint16_t port, bool infoOnly) {
    if (infoOnly) return InitScanUDPConnect(address, port);
    // Both are always attempted; a socket that did open stays open until the close.
    const int tcp = InitScanTCPConnect(address, port);
    // The answer is 1 only if both opened, so after a 0 one socket may still be open and
    // ScannerNET_CloseDriver is needed to release it.
    const int udp = InitScanUDPConnect(address, port);
    return tcp == 1 && udp == 1 ? 1 : 0;
}

int64_t ScannerNET_DeviceIOControl(int code, uint32_t readLength, uint32_t writeLength, void* readBuffer,
                                   const void* writeBuffer) {
    switch (code) {
    case CM_WRITE_DATA_TO_SCANNER: {
        writeDebugLog("Network: Write to Scanner\n");
        const int64_t written = ScanTCPWrite(writeBuffer, writeLength);
        if (written > 0)
            writeDebugLog("Network: Success to write %zd bytes data\n", static_cast<ssize_t>(written));
        else
            writeDebugLog("Network: Failure to write data to server and error code is %zd\n",
                          static_cast<ssize_t>(written));
        writeDebugLog("Network: Return from CM_WRITE_DATA_TO_SCANNER\n");
        return written > 0 ? written : 0;
    }
    case CM_READ_DATA_FROM_SCANNER: {
        writeDebugLog("Network: Read from Scanner,the length is 0x%08x\n", readLength);
        const int64_t got = ScanTCPRead(readBuffer, readLength);
        // All or nothing: ScanTCPRead's -1 for an unfinished read becomes 0 here, and the bytes
        // that did arrive wait in the pending store.
        const bool complete = got == static_cast<int64_t>(readLength);
        writeDebugLog(complete ? "Success to read data\n" : "Failure to read data\n");
        return complete ? got : 0;
    }
    case CM_READ_INTERRUPT_FROM_SCANNER: {
        const int64_t got = ScanTCPRead(readBuffer, readLength);
        return got > 0 ? got : 0;
    }
    case CM_READ_DATA_LONG_FROM_SCANNER: {
        const int64_t got = TCPReadWait(readBuffer, readLength);
        if (got < 1)
            writeDebugLog("Failure to read data,and get %zd Bytes data\n", static_cast<ssize_t>(got));
        else
            writeDebugLog("Success to read data\n");
        // Not cut to 0 as in the reads above: a negative result reaches the caller.
        return got;
    }
    case CM_QUERY_SCANNER_INFO: return UDPRequestReply(writeBuffer, writeLength, readBuffer, readLength);
    case CM_DRAIN_SCANNER_DATA: return TCPDrain();
    default: return 0;
    }
}

int ScannerNET_CloseDriver() {
    writeDebugLog("Network: Close Server\n");
    CloseTCPConnect();
    CloseUDPConnect();
    auto& state = scannerNetworkState();
    // Left-over bytes and the closed flag belong to the old connection and must not outlive it.
    state.pendingTCPBytes.clear();
    state.tcpPeerClosed = false;
    return 1;
}

}  // namespace lumetor::scan
