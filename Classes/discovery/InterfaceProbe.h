#pragma once
// Finds the local interface that reaches a typed IPv6 address: a one-byte
// status probe (the link probe of the status protocol) to UDP port 49999 is
// sent through each interface in turn. Blocks for up to tries x reply wait
// per interface; run it off the main thread.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace lumetor::discovery {

inline constexpr unsigned short kStatusPort = 49999;

struct StatusProbeTiming {
    std::chrono::milliseconds replyWait{1000};
    int tries = 5;
};

// True when a reply came from `address` itself (datagrams from any other
// sender are not counted). `interfaceName` scopes an IPv6 address.
bool ProbeStatusPort(std::string_view address, std::string_view interfaceName, StatusProbeTiming timing = {});

// The first interface, in the system's order, through which the probe gets a
// reply. When none answers: the only interface that is up, not loopback and
// has IPv6, when there is exactly one; else none (the caller tells the user).
std::optional<std::string> FindInterfaceForAddress(std::string_view address, StatusProbeTiming timing = {});

}  // namespace lumetor::discovery
