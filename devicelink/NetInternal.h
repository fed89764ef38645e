// Internal state and helpers of the network transport.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdint>

namespace lumetor::zentrel::net {

// The waits themselves are in LinkWaits.h.
constexpr int kTCPReceiveBufferBytes = 65536;
// Status exchanges that NET_OpenDriver tries before it gives up.
constexpr int kProbeAttempts = 5;
// Scope of a TCP connection to an IPv6 address given without one.
constexpr const char* kDefaultIPv6ScopeName = "eth0";

// The stored address holds a ':'; set by InitUDPConnect and InitTCPConnect.
extern bool isIPv6;

// UDP peers and local ends (the printer's address, port 49999; any address, port 0).
extern sockaddr_in revaddress;
extern sockaddr_in bindaddress;
extern sockaddr_in6 revaddress6;
extern sockaddr_in6 bindaddress6;

bool addressIsIPv6(const char* address);
// The classic dotted-number conversion (accepts shortened forms such as 10.1);
// 255.255.255.255, to which nothing can be sent, when the text does not convert.
uint32_t ipv4HostOrder(const char* address);
// false when the text is not an IPv6 address.
bool ipv6FromText(const char* address, in6_addr* result);

// Sets a socket time-out option (SO_RCVTIMEO or SO_SNDTIMEO).
bool setSocketTimeout(int fd, int option, std::chrono::milliseconds wait);

// Waits up to `wait` for `events` on fd, across EINTR.
// 1 ready, 0 time-out (errno ETIMEDOUT), -1 error (errno set).
int waitForSocket(int fd, short events, std::chrono::milliseconds wait);

}  // namespace lumetor::zentrel::net
