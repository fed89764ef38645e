// Address texts of the network link: no names are resolved, only numeric
// addresses convert.

#include <arpa/inet.h>
#include <net/if.h>
#include <string.h>

#include "NetInternal.h"
#include "libZentrel.h"

namespace lumetor::zentrel::net {

bool isIPv6 = false;

bool addressIsIPv6(const char* address) { return address != nullptr && strchr(address, ':') != nullptr; }

uint32_t ipv4HostOrder(const char* address) {
    in_addr converted;
    if (address == nullptr || inet_aton(address, &converted) == 0) return INADDR_NONE;
    return ntohl(converted.s_addr);
}

bool ipv6FromText(const char* address, in6_addr* result) {
    return address != nullptr && inet_pton(AF_INET6, address, result) == 1;
}

}  // namespace lumetor::zentrel::net

extern "C" uint32_t getScopeID(const char* scope) {
    if (scope == nullptr) return 0;
    return if_nametoindex(scope);
}
