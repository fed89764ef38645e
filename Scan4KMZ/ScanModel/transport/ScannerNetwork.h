#pragma once

#include <cstdint>

namespace lumetor::scan {

// The network path of the scanner transport: a TCP connection for commands
// and image data and a UDP socket for the information query.

int ScannerNET_OpenDriver(const char* address, uint16_t port, bool infoOnly);
int64_t ScannerNET_DeviceIOControl(int code, uint32_t readLength, uint32_t writeLength, void* readBuffer,
                                   const void* writeBuffer);
int ScannerNET_CloseDriver();
bool ScannerNET_IsLinkLost();

int InitScanTCPConnect(const char* address, uint16_t port);
// Exactly length bytes, or -1. Bytes that came before a wait ran out are kept
// for the next read, so the stream keeps its framing.
int64_t ScanTCPRead(void* buffer, uint32_t length);
// The same with the longer wait; -1 after a wait ran out, the negative
// receive result after a receive error.
int64_t TCPReadWait(void* buffer, uint32_t length);
int TCPDrain();
int64_t ScanTCPWrite(const void* data, uint32_t length);

int InitScanUDPConnect(const char* address, uint16_t port);
int InitScanUDPConnect_IPv6(const char* address, uint16_t port, const char* scopeName);
// One request datagram and one reply from the scanner's address: the count
// received, 0 when no reply came in time, -1 on a send or receive error.
int64_t UDPRequestReply(const void* request, uint32_t requestLength, void* reply, uint32_t replyLength);

}  // namespace lumetor::scan
