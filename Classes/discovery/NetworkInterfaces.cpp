/*
 * Copies the system's interface addresses into plain values and picks those a search can use.
 * readInterfaceList makes one entry per address, so an interface with both IPv4 and IPv6 appears
 * at least twice under the same name. searchableEntries then filters such a list without asking
 * the system again.
 */
#include "NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstring>

namespace lumetor::discovery {
namespace {

in_addr ipv4Of(const sockaddr* sa) { return reinterpret_cast<const sockaddr_in*>(sa)->sin_addr; }

}  // namespace

bool InterfaceEntry::isLoopback() const { return (flags & IFF_LOOPBACK) != 0; }
bool InterfaceEntry::isUp() const { return (flags & IFF_UP) != 0; }
// Meaningful only when family is AF_INET, since it reads the stored bytes as an IPv4 address.
in_addr InterfaceEntry::ipv4Address() const { return reinterpret_cast<const sockaddr_in&>(address).sin_addr; }

// No value means that the system call failed; an empty vector means that it worked but listed no
// IP address.
std::optional<std::vector<InterfaceEntry>> readInterfaceList() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::vector<InterfaceEntry> entries;
    for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        // Packet-family entries carry a broadcast field too; only IP entries count.
        if (it->ifa_addr == nullptr || it->ifa_name == nullptr) continue;
        const int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        InterfaceEntry entry;
        entry.name = it->ifa_name;
        entry.index = if_nametoindex(it->ifa_name);
        entry.flags = it->ifa_flags;
        entry.family = family;
        // The size follows the family because the source may be no longer than its own structure;
        // copying a whole sockaddr_storage could read past it.
        std::memcpy(&entry.address, it->ifa_addr, family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6));
        if (family == AF_INET) {
            if (it->ifa_netmask != nullptr && it->ifa_netmask->sa_family == AF_INET)
                entry.netmask = ipv4Of(it->ifa_netmask);
            // An address configured without a broadcast lists 0.0.0.0.
            if ((it->ifa_flags & IFF_BROADCAST) && it->ifa_broadaddr != nullptr &&
                it->ifa_broadaddr->sa_family == AF_INET && ipv4Of(it->ifa_broadaddr).s_addr != INADDR_ANY)
                entry.broadcast = ipv4Of(it->ifa_broadaddr);
        }
        entries.push_back(std::move(entry));
    }
    // The entries hold copies and no pointers into the list, so it can be freed here.
    freeifaddrs(list);
    return entries;
}

std::vector<InterfaceEntry> searchableEntries(const std::vector<InterfaceEntry>& entries) {
    std::vector<InterfaceEntry> usable;
    for (const auto& entry : entries) {
        if (entry.isLoopback()) continue;
        // IPv4 needs the broadcast address as target and the netmask to check senders; IPv6 uses
        // multicast and needs neither.
        if (entry.family == AF_INET && (!entry.netmask || !entry.broadcast)) continue;
        usable.push_back(entry);
    }
    return usable;
}

}  // namespace lumetor::discovery
