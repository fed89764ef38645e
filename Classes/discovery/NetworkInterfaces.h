#pragma once
// The system's interface list, reduced to what the search and the interface
// probe need: one entry per interface and address family, in the system's order.

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumetor::discovery {

struct InterfaceEntry {
    std::string name;
    unsigned index = 0;
    unsigned flags = 0;  // IFF_*
    int family = AF_UNSPEC;
    sockaddr_storage address{};
    std::optional<in_addr> netmask;    // IPv4 entries only
    std::optional<in_addr> broadcast;  // IPv4 entries with IFF_BROADCAST only

    bool isLoopback() const;
    bool isUp() const;
    in_addr ipv4Address() const;
};

// IPv4 and IPv6 entries that have an address; none when the list cannot be read.
std::optional<std::vector<InterfaceEntry>> readInterfaceList();

// The entries the search sends through: not loopback (by its flag); IPv6
// entries, and IPv4 entries with a netmask and a broadcast address.
std::vector<InterfaceEntry> searchableEntries(const std::vector<InterfaceEntry>& entries);

}  // namespace lumetor::discovery
