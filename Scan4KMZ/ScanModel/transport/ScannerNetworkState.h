#pragma once

#include "ScannerAddress.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lumetor::scan {

// Process-wide state of the network path (the sockets themselves are the
// shared forward_sock and reverse_sock).
struct ScannerNetworkState {
    bool isIPv6 = false;
    std::optional<ScannerSocketAddress> udpPeer;
    std::vector<uint8_t> pendingTCPBytes;  // received but not yet handed out
    bool tcpPeerClosed = false;
};

ScannerNetworkState& scannerNetworkState();

}  // namespace lumetor::scan
