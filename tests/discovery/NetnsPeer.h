#pragma once
// Moves the test process into a network namespace of its own and starts a
// peer process in a second one, joined by a veth pair ("lmt0" here, "lmt1"
// there) with addresses from 192.0.2.0/24 and fixed link-local IPv6
// addresses. Nothing the tests send can leave these namespaces.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace lumetor::testing {

struct NetnsLayout {
    std::vector<std::string> hereAddresses;  // "192.0.2.1/24", "fe80::1/64"
    std::vector<std::string> peerAddresses;
    // A second veth pair, both ends here, up, with fe80::a on "lmtx0"; made
    // before "lmt0" so that it comes first in the interface list.
    bool extraInterface = false;
};

class NetnsPeer {
public:
    using PeerMain = std::function<void(const std::function<void()>& ready)>;

    static constexpr char kHere[] = "lmt0";
    static constexpr char kPeer[] = "lmt1";
    static constexpr char kExtra[] = "lmtx0";

    NetnsPeer() = default;
    ~NetnsPeer();
    NetnsPeer(const NetnsPeer&) = delete;
    NetnsPeer& operator=(const NetnsPeer&) = delete;

    // "" on success, otherwise why the namespaces could not be made. The peer
    // runs `peerMain`, which calls `ready` once its sockets are bound.
    std::string start(const NetnsLayout& layout, PeerMain peerMain);

private:
    pid_t child_ = -1;
};

}  // namespace lumetor::testing
