#pragma once
// What the peer namespace runs: a printer answering the search on UDP 53550
// and the link probe on UDP 49999. Each reply is sent from a socket bound to
// its own source address, so that several printers can be played by one peer.

#include <functional>
#include <string>
#include <vector>

namespace lumetor::testing {

struct SearchReply {
    std::string networkId;  // the probe's first four bytes this reply answers
    std::string source;     // IPv4 or scoped IPv6 source address ("fe80::30%lmt1")
    std::string text;       // the datagram, sent by its length
};

// Binds UDP 53550 on every IPv4 address and on the IPv6 group ff12::fb88:1
// joined on `interfaceName`; answers each probe with the matching replies in order.
void runSearchResponder(const std::vector<SearchReply>& replies, const std::string& interfaceName,
                        const std::function<void()>& ready);

// Answers every datagram on UDP 49999 at `address` (scoped for IPv6) with a
// 64-byte block, from that same address.
void runStatusResponder(const std::string& address, const std::function<void()>& ready);

}  // namespace lumetor::testing
