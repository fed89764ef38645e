// Bounded waits on a socket. Every wait of the transport has a deadline, also
// across signals.

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>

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
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + wait;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        int leftMs = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        pollfd entry{fd, events, 0};
        int ready = poll(&entry, 1, leftMs);
        if (ready > 0) return 1;
        if (ready == 0) {
            if (leftMs == 0) {
                errno = ETIMEDOUT;
                return 0;
            }
            continue;  // woke early by rounding; wait out the rest
        }
        if (errno != EINTR) return -1;
    }
}

}  // namespace lumetor::zentrel::net
