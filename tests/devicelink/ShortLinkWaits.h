// Shortens the receive waits of the network link for one test, so that a
// silent printer costs milliseconds instead of seconds; the printer's waits
// come back when the test ends.
#pragma once

#include <chrono>

#include "LinkWaits.h"

namespace lumetor::testing {

// Nothing is expected within it: a wait that only has to run out.
inline constexpr std::chrono::milliseconds kSilenceWait{50};
// Long enough for the emulator on loopback to answer, however busy the machine.
inline constexpr std::chrono::milliseconds kAnswerWait{250};

class ShortLinkWaits {
public:
    explicit ShortLinkWaits(std::chrono::milliseconds receive) {
        zentrel::LinkWaits waits;
        waits.udpReceiveIPv4 = receive;
        waits.udpReceiveIPv6 = receive;
        zentrel::setLinkWaits(waits);
    }
    ~ShortLinkWaits() { zentrel::setLinkWaits(zentrel::LinkWaits{}); }
    ShortLinkWaits(const ShortLinkWaits&) = delete;
    ShortLinkWaits& operator=(const ShortLinkWaits&) = delete;
};

}  // namespace lumetor::testing
