#pragma once
// The wire side of the network printer search: the probe datagram and the
// pieces of a reply. Pure functions, so that they are tested without sockets.

#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetor::discovery {

inline constexpr uint16_t kDiscoveryPort = 53550;
inline constexpr char kDiscoveryMulticastGroup[] = "ff12::fb88:1";
inline constexpr std::size_t kProbeSize = 12;
inline constexpr uint8_t kProbeCommand = 0x20;
inline constexpr std::size_t kMaxReplySize = 1024;
inline constexpr std::size_t kMinReplySize = 6;
inline constexpr std::size_t kMaxAddressLength = 63;
inline constexpr std::size_t kMaxModelLength = 71;

using DiscoveryProbe = std::array<uint8_t, kProbeSize>;

// The first four bytes of the network id, 0x20, seven zero bytes; none when
// the id is shorter than four bytes.
std::optional<DiscoveryProbe> makeDiscoveryProbe(std::string_view networkId);

// The model named by the last ";"-separated token that begins "MODEL:". The
// reply is read by its length; its text ends at the first zero byte within
// it. None for a reply shorter than six bytes, without such a token, or with
// a model longer than a printer reports.
std::optional<std::string> modelFromReply(const uint8_t* data, std::size_t length);

// Whether `sender` lies in the subnet of an interface with `own` address and
// `mask` (all in network byte order).
bool isInSubnet(in_addr sender, in_addr own, in_addr mask);

// The sender as the search lists it: IPv4 dotted text, IPv6 in lower case, a
// link-local IPv6 address followed by "%" and the interface it came through.
// None for another family or a text longer than the list keeps.
std::optional<std::string> replyAddressText(const sockaddr_storage& sender, std::string_view interfaceName);

struct DiscoveredPrinter {
    std::string address;
    std::string modelName;
    bool operator==(const DiscoveredPrinter&) const = default;
};

// The replies of one search, one per address, in arrival order.
class ReplyCollector {
public:
    // Answers false (and keeps nothing) when the address already replied.
    bool add(std::string address, std::string model);
    std::size_t size() const { return replies_.size(); }
    // The supported printers, the latest reply first.
    std::vector<DiscoveredPrinter> supportedLatestFirst(const std::vector<std::string>& supported) const;

private:
    std::vector<DiscoveredPrinter> replies_;
};

}  // namespace lumetor::discovery
