#pragma once

#include <chrono>

namespace lumetor::scan {

// Every wait of the scanner transport. The defaults are the scanner's; tests
// shorten them through setScannerTransportWaits so that stalls stay quick.
struct ScannerTransportWaits {
    std::chrono::milliseconds tcpConnect{120'000};
    std::chrono::milliseconds tcpSend{5'000};        // send time-out of the command connection
    std::chrono::milliseconds tcpRead{2'000};        // per wait of a data read
    std::chrono::milliseconds tcpReadLong{5'000};    // per wait of a status read
    std::chrono::milliseconds tcpDrainQuiet{3'000};  // the drain ends after this long without data
    std::chrono::milliseconds tcpDrainPoll{2'000};
    std::chrono::milliseconds tcpDrainErrorPause{1'000};
    std::chrono::milliseconds udpReceiveIPv4{5'000};
    std::chrono::milliseconds udpReceiveIPv6{1'000};
    std::chrono::milliseconds udpReply{2'000};  // one information exchange
    // How often a waiting read looks at its read limit (deadline and stop flag).
    std::chrono::milliseconds readLimitCheck{100};
};

// At most this many sends for one write; more means the peer is not taking data.
constexpr int kScannerTCPMaxSends = 40;

const ScannerTransportWaits& scannerTransportWaits();
void setScannerTransportWaits(const ScannerTransportWaits& waits);

}  // namespace lumetor::scan
