#pragma once
// Finds the supported printers on the local networks: a DISCOVERY_PROBE to
// port 53550 through every usable interface (IPv4 broadcast, IPv6 multicast),
// replies collected for a listen window per interface entry, kept when their
// model is supported. A search blocks its thread; run it off the main thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "DiscoveryProtocol.h"
#include "NetworkInterfaces.h"

namespace lumetor::discovery {

// Takes one reply that came in through `entry`: kept when it came from the
// entry's own family (and, for IPv4, its subnet), names a model and comes
// from an address not yet heard from. True when it was added.
bool collectReply(const InterfaceEntry& entry, const sockaddr_storage& sender, const uint8_t* reply, std::size_t length,
                  ReplyCollector& replies);

class DiscoverPrinters {
public:
    // How long replies are collected after each probe.
    static constexpr std::chrono::milliseconds kListenWindow{2000};

    explicit DiscoverPrinters(std::chrono::milliseconds listenWindow = kListenWindow);

    // Runs one whole search and replaces the result list with its result,
    // which it also answers. Network ids are tried in order until one gets a
    // reply. `cancelled`, when given, ends the search early (the list is then
    // left as the search found it so far).
    std::vector<DiscoveredPrinter> discover(const std::vector<std::string>& supportedModels,
                                            const std::vector<std::string>& networkIds,
                                            const std::atomic<bool>* cancelled = nullptr);

    // A copy of the last result.
    std::vector<DiscoveredPrinter> printerListArray() const;
    void clearPrinterList();
    // The address at `index` of the last result; "" outside it.
    std::string printerIPAddressWithIndex(int32_t index) const;

private:
    std::size_t searchThrough(const discovery::InterfaceEntry& entry, const discovery::DiscoveryProbe& probe,
                              discovery::ReplyCollector& replies, const std::atomic<bool>* cancelled) const;

    std::chrono::milliseconds listenWindow_;
    std::mutex searchMutex_;  // one search at a time
    mutable std::mutex listMutex_;
    std::vector<DiscoveredPrinter> printerList_;
};

}  // namespace lumetor::discovery
