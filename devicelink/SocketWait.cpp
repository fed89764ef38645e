// Bounded waits on a socket. Every wait of the transport has a deadline, also
// across signals.

#include <errno.h>
#include <sys/socket.h>

#include <chrono>

#include "DeadlinePoll.h"
#include "NetInternal.h"

namespace lumetor::zentrel::net {

bool setSocketTimeout(int fd, int option, std::chrono::milliseconds wait) {
    const auto milliseconds = wait.count();
    timeval timeout{};
    timeout.tv_sec = milliseconds / 1000;
    timeout.tv_usec = (milliseconds % 1000) * 1000;
    return setsockopt(fd, SOL_SOCKET, option, &timeout, sizeof timeout) == 0;
}

int waitForSocket(int fd, short events, std::chrono::milliseconds wait) {
    using platform::PollOutcome;
    switch (platform::pollFor(fd, events, wait)) {
    case PollOutcome::Ready: return 1;
    case PollOutcome::TimedOut: errno = ETIMEDOUT; return 0;
    case PollOutcome::Failed: break;
    }
    return -1;
}

}  // namespace lumetor::zentrel::net
