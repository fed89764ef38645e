// Every wait of the network link. The defaults are the printer's; tests shorten
// them through setLinkWaits so that a silent printer costs little. Internal:
// not part of the exported C interface.
#pragma once

#include <chrono>

namespace lumetor::zentrel {

struct LinkWaits {
    std::chrono::milliseconds udpReceiveIPv4{3'000};  // one status exchange over IPv4
    std::chrono::milliseconds udpReceiveIPv6{1'000};  // one status exchange over IPv6
    std::chrono::milliseconds tcpTransfer{2'000};     // per send or receive on the setting connection
    std::chrono::milliseconds tcpConnect{6'000};
};

const LinkWaits& linkWaits();
// Not while another thread uses the link.
void setLinkWaits(const LinkWaits& waits);

}  // namespace lumetor::zentrel
