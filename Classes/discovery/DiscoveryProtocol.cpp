/*
 * Builds the probe bytes and takes replies apart into an address and a model, working on memory
 * alone. Input that does not fit gives an empty optional, which the search treats as nothing to
 * send or keep. ReplyCollector then holds the accepted pairs and filters them by model at the end.
 */
#include "DiscoveryProtocol.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace lumetor::discovery {
namespace {

constexpr std::string_view kModelTag = "MODEL:";
constexpr std::string_view kLinkLocalPrefix = "fe80::";
constexpr std::size_t kNetworkIdBytes = 4;

}  // namespace

std::optional<DiscoveryProbe> makeDiscoveryProbe(std::string_view networkId) {
    if (networkId.size() < kNetworkIdBytes) return std::nullopt;
    // The braces zero the array, so the bytes after the command stay 0: "ABCDEF" gives A, B, C, D,
    // 0x20 and seven zeros.
    DiscoveryProbe probe{};
    std::copy_n(networkId.begin(), kNetworkIdBytes, probe.begin());
    probe[kNetworkIdBytes] = kProbeCommand;
    return probe;
}

std::optional<std::string> modelFromReply(const uint8_t* data, std::size_t length) {
    if (data == nullptr || length < kMinReplySize) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(data), std::min(length, kMaxReplySize));
    text = text.substr(0, text.find('\0'));
    std::optional<std::string_view> model;
    std::size_t start = 0;
    // With "MODEL:A;MODEL:B" the tokens start at 0 and 8, and B replaces A. After the last token,
    // start is one past the size, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view token = text.substr(start, end - start);
        // The tag must open the token in exactly this case. A bare "MODEL:" gives an empty model,
        // which still counts as found.
        if (token.starts_with(kModelTag)) model = token.substr(kModelTag.size());
        start = end + 1;
    }
    if (!model || model->size() > kMaxModelLength) return std::nullopt;
    return std::string(*model);
}

bool isInSubnet(in_addr sender, in_addr own, in_addr mask) { return ((sender.s_addr ^ own.s_addr) & mask.s_addr) == 0; }

std::optional<std::string> replyAddressText(const sockaddr_storage& sender, std::string_view interfaceName) {
    char text[INET6_ADDRSTRLEN] = {};
    std::string address;
    if (sender.ss_family == AF_INET) {
        const auto& in4 = reinterpret_cast<const sockaddr_in&>(sender);
        if (!inet_ntop(AF_INET, &in4.sin_addr, text, sizeof text)) return std::nullopt;
        address = text;
    } else if (sender.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(sender);
        if (!inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text)) return std::nullopt;
        address = text;
        std::transform(address.begin(), address.end(), address.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        // A link-local address is unique only on its own link, so without the interface name it
        // could not be reached later.
        if (address.starts_with(kLinkLocalPrefix)) {
            address += '%';
            address += interfaceName;
        }
    } else {
        return std::nullopt;
    }
    // Checked last, so that the interface suffix counts towards the limit.
    if (address.size() > kMaxAddressLength) return std::nullopt;
    return address;
}

bool ReplyCollector::add(std::string address, std::string model) {
    const bool known =
        std::any_of(replies_.begin(), replies_.end(), [&](const DiscoveredPrinter& p) { return p.address == address; });
    if (known) return false;
    replies_.push_back({std::move(address), std::move(model)});
    return true;
}

std::vector<DiscoveredPrinter> ReplyCollector::supportedLatestFirst(const std::vector<std::string>& supported) const {
    std::vector<DiscoveredPrinter> result;
    for (auto it = replies_.rbegin(); it != replies_.rend(); ++it) {
        // Model names must match exactly, including case; an empty supported list gives an empty
        // result.
        if (std::find(supported.begin(), supported.end(), it->modelName) != supported.end()) result.push_back(*it);
    }
    return result;
}

}  // namespace lumetor::discovery
