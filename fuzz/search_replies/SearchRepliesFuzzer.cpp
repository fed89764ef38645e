// Replies to the printer search as they come in through several interfaces
// at once (IPv4 ones with their subnets, IPv6 ones with their names, a
// link-local sender taking the interface's name): each reply is taken or
// dropped as the search does, and the list the user is shown holds every
// address once, each within its length, each from a supported model.
#include "DiscoverPrinters.h"
#include "DiscoveryProtocol.h"
#include "FuzzBytes.h"
#include "NetworkInterfaces.h"

#include <arpa/inet.h>
#include <net/if.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using lumetor::fuzzing::FuzzBytes;
using namespace lumetor::discovery;

constexpr size_t kMaxInterfaces = 4;
const std::vector<std::string> kSupported = {"FZ-1000", "FZ-2000 Series", ""};

void check(bool condition) {
    if (!condition) __builtin_trap();
}

InterfaceEntry fuzzedEntry(FuzzBytes& in, unsigned index) {
    InterfaceEntry entry;
    entry.name = in.text(IF_NAMESIZE + 8);
    entry.index = index;
    if (in.flag()) {
        entry.family = AF_INET;
        auto& a4 = reinterpret_cast<sockaddr_in&>(entry.address);
        a4.sin_family = AF_INET;
        a4.sin_addr.s_addr = in.u32();
        in_addr mask{};
        mask.s_addr = htonl(~0u << (in.byte() % 33 % 32));
        entry.netmask = mask;
        entry.broadcast = in_addr{a4.sin_addr.s_addr | ~mask.s_addr};
    } else {
        entry.family = AF_INET6;
        auto& a6 = reinterpret_cast<sockaddr_in6&>(entry.address);
        a6.sin6_family = AF_INET6;
        in.takeInto(a6.sin6_addr.s6_addr, 16);
    }
    return entry;
}

sockaddr_storage fuzzedSender(FuzzBytes& in) {
    sockaddr_storage sender{};
    switch (in.byte() % 4) {
    case 0:
    case 1: {
        auto& a4 = reinterpret_cast<sockaddr_in&>(sender);
        a4.sin_family = AF_INET;
        a4.sin_addr.s_addr = in.u32();
        break;
    }
    case 2: {
        auto& a6 = reinterpret_cast<sockaddr_in6&>(sender);
        a6.sin6_family = AF_INET6;
        in.takeInto(a6.sin6_addr.s6_addr, 16);
        if (in.flag()) {  // link-local, which takes the interface's name
            a6.sin6_addr.s6_addr[0] = 0xfe;
            a6.sin6_addr.s6_addr[1] = 0x80;
        }
        break;
    }
    default: sender.ss_family = static_cast<sa_family_t>(in.byte()); break;
    }
    return sender;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes input(data, size);
    std::vector<InterfaceEntry> entries;
    const size_t count = 1 + input.byte() % kMaxInterfaces;
    for (size_t i = 0; i < count; ++i) entries.push_back(fuzzedEntry(input, static_cast<unsigned>(i + 1)));
    ReplyCollector replies;
    size_t added = 0;
    while (!input.empty()) {
        const InterfaceEntry& entry = entries[input.byte() % entries.size()];
        const sockaddr_storage sender = fuzzedSender(input);
        // Copied so that a read past the datagram is caught.
        const std::vector<uint8_t> reply = input.take(input.u16() % (kMaxReplySize + 64));
        const bool taken = collectReply(entry, sender, reply.data(), reply.size(), replies);
        if (taken) {
            ++added;
            check(sender.ss_family == entry.family);
        }
    }
    check(replies.size() == added);
    std::set<std::string> seen;
    for (const auto& printer : replies.supportedLatestFirst(kSupported)) {
        check(printer.address.size() <= kMaxAddressLength && !printer.address.empty());
        check(printer.modelName.size() <= kMaxModelLength);
        check(seen.insert(printer.address).second);
    }
    return 0;
}
