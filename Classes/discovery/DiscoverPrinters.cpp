/*
 * Searches the local networks by sending a UDP probe through one interface entry after another and
 * listening for answers after each. discover makes the probe for a network id, searchThrough sends
 * it and listens on one entry, and collectReply filters what comes in. One ReplyCollector serves
 * the whole search, so a printer heard through several entries under the same address is kept
 * once. searchMutex_ is held for the whole search but listMutex_ only for short list accesses, so
 * the list can be read while a search runs.
 */
#include "DiscoverPrinters.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "DeadlinePoll.h"
#include "DebugLog.h"

namespace lumetor::discovery {
namespace {

using Clock = std::chrono::steady_clock;

// The listen loop wakes at least this often to see a cancel.
constexpr std::chrono::milliseconds kCancelCheckInterval{100};

// Closes the descriptor on every way out of searchThrough. Copying is deleted because two owners
// would close the same descriptor twice.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Frees the address list at the end of the scope; head stays null when there is nothing to free.
struct AddrInfoList {
    addrinfo* head = nullptr;
    ~AddrInfoList() {
        if (head) freeaddrinfo(head);
    }
};

// Relaxed order is enough because the flag guards no other data. A null pointer means the search
// cannot be cancelled.
bool isCancelled(const std::atomic<bool>* cancelled) {
    return cancelled != nullptr && cancelled->load(std::memory_order_relaxed);
}

std::string targetText(const InterfaceEntry& entry) {
    if (entry.family == AF_INET6) return kDiscoveryMulticastGroup;
    char text[INET_ADDRSTRLEN] = {};
    // Dereferences the broadcast address unchecked, which relies on searchableEntries having
    // dropped IPv4 entries without one.
    inet_ntop(AF_INET, &*entry.broadcast, text, sizeof text);
    return text;
}

}  // namespace

DiscoverPrinters::DiscoverPrinters(std::chrono::milliseconds listenWindow) : listenWindow_(listenWindow) {}

std::vector<DiscoveredPrinter> DiscoverPrinters::discover(const std::vector<std::string>& supportedModels,
                                                          const std::vector<std::string>& networkIds,
                                                          const std::atomic<bool>* cancelled) {
    // Taken before listMutex_; a second caller waits here and then runs a complete search of its
    // own.
    std::lock_guard search(searchMutex_);
    // From here until the search ends, readers of the list see it empty and not the previous
    // result.
    clearPrinterList();
    ReplyCollector replies;
    for (const auto& networkId : networkIds) {
        const auto probe = makeDiscoveryProbe(networkId);
        if (!probe) continue;
        // Read again for each id, so an interface that came up during the earlier listen windows
        // is used too.
        const auto list = readInterfaceList();
        if (!list) {
            writeDebugLog("Get interface list failed");
            break;
        }
        std::size_t repliesForId = 0;
        for (const auto& entry : searchableEntries(*list)) {
            if (isCancelled(cancelled)) break;
            // Each entry costs a full listen window: with 2000 ms and three entries, one id takes
            // about six seconds.
            repliesForId += searchThrough(entry, *probe, replies, cancelled);
        }
        // Counts new addresses of any model, so a printer that is not supported also keeps the
        // later ids from being tried.
        if (repliesForId > 0 || isCancelled(cancelled)) break;
    }
    if (supportedModels.empty()) writeDebugLog("Empty supprtted model list!");
    auto result = replies.supportedLatestFirst(supportedModels);
    std::lock_guard lock(listMutex_);
    printerList_ = result;
    return result;
}

std::size_t DiscoverPrinters::searchThrough(const InterfaceEntry& entry, const DiscoveryProbe& probe,
                                            ReplyCollector& replies, const std::atomic<bool>* cancelled) const {
    const std::string target = targetText(entry);
    addrinfo hints{};
    hints.ai_family = entry.family;
    hints.ai_socktype = SOCK_DGRAM;
    // The numeric flags rule out name lookups, so this call does not wait for a name server.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    AddrInfoList found;
    if (getaddrinfo(target.c_str(), std::to_string(kDiscoveryPort).c_str(), &hints, &found.head) != 0) {
        writeDebugLog("getaddrinfo failed");
        return 0;
    }
    const addrinfo* chosen = nullptr;
    int fd = -1;
    // Stops at the first address that gives a socket, which leaves chosen pointing at the address
    // that belongs to fd. It points into found, so found must live until the send.
    for (const addrinfo* ai = found.head; ai != nullptr && fd < 0; ai = ai->ai_next) {
        fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        chosen = ai;
    }
    if (fd < 0) return 0;
    Socket socket(fd);
    if (entry.family == AF_INET6) {
        // The multicast group does not say which link to use; without this option the system would
        // choose the interface itself.
        const unsigned index = entry.index;
        if (setsockopt(fd, IPPROTO_IPV6, IPV6_MULTICAST_IF, &index, sizeof index) != 0) {
            writeDebugLog("setsocket IPV6_MULTICAST_IF failed");
            return 0;
        }
    } else {
        const int on = 1;
        // A datagram socket may not send to a broadcast address until this option is set.
        if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
            writeDebugLog("setsockopt failed");
            return 0;
        }
    }
    if (::sendto(fd, probe.data(), probe.size(), 0, chosen->ai_addr, chosen->ai_addrlen) !=
        static_cast<ssize_t>(probe.size())) {
        writeDebugLog("sendto failed IP:%s", target.c_str());
        return 0;
    }

    std::size_t added = 0;
    const auto deadline = Clock::now() + listenWindow_;
    uint8_t buffer[kMaxReplySize];
    for (;;) {
        if (isCancelled(cancelled)) break;
        const auto now = Clock::now();
        if (now >= deadline) break;
        // In slices, so that a cancel is seen within kCancelCheckInterval.
        const auto ready = lumetor::platform::pollUntil(fd, POLLIN, std::min(deadline, now + kCancelCheckInterval));
        if (ready == lumetor::platform::PollOutcome::Failed) break;
        // Perhaps only the slice has ended, so the loop goes round to check the cancel flag and
        // the real deadline.
        if (ready == lumetor::platform::PollOutcome::TimedOut) continue;
        sockaddr_storage sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t got =
            ::recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (got < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            break;
        }
        if (collectReply(entry, sender, buffer, std::size_t(got), replies)) ++added;
    }
    return added;
}

bool collectReply(const InterfaceEntry& entry, const sockaddr_storage& sender, const uint8_t* reply, std::size_t length,
                  ReplyCollector& replies) {
    if (sender.ss_family != entry.family) return false;
    if (entry.family == AF_INET && (!entry.netmask || !isInSubnet(reinterpret_cast<const sockaddr_in&>(sender).sin_addr,
                                                                  entry.ipv4Address(), *entry.netmask)))
        return false;
    auto address = replyAddressText(sender, entry.name);
    auto model = modelFromReply(reply, length);
    // The order matters: add runs only when both texts exist, so a reply without a model does not
    // use up its address and a later complete one still counts.
    return address && model && replies.add(std::move(*address), std::move(*model));
}

std::vector<DiscoveredPrinter> DiscoverPrinters::printerListArray() const {
    std::lock_guard lock(listMutex_);
    return printerList_;
}

void DiscoverPrinters::clearPrinterList() {
    std::lock_guard lock(listMutex_);
    printerList_.clear();
}

std::string DiscoverPrinters::printerIPAddressWithIndex(int32_t index) const {
    std::lock_guard lock(listMutex_);
    if (index < 0 || std::size_t(index) >= printerList_.size()) return {};
    return printerList_[std::size_t(index)].address;
}

}  // namespace lumetor::discovery
