#pragma once
// Waits for one descriptor until a deadline: the single poll loop behind every
// bounded socket wait of the library and the program. Signals (EINTR) and
// wake-ups before the deadline do not end the wait; only readiness, the
// deadline or a poll failure do. Header-only, so that libZentrel and the
// program each compile their own copy without linking platform code.

#include <errno.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <climits>

namespace lumetor::platform {

enum class PollOutcome {
    Ready,     // poll reported the descriptor (readiness, error or hang-up)
    TimedOut,  // the deadline passed first
    Failed,    // poll itself failed; errno says why
};

// Polls fd for `events` at least once, even when the deadline has already passed.
inline PollOutcome pollUntil(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    using std::chrono::milliseconds;
    for (;;) {
        // Rounded up: poll counts whole milliseconds and must not wake short of the deadline.
        const auto left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
        const int leftMs = static_cast<int>(std::clamp<milliseconds::rep>(left.count(), 0, INT_MAX));
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, leftMs);
        if (ready > 0) return PollOutcome::Ready;
        if (ready == 0) {
            if (leftMs == 0) return PollOutcome::TimedOut;
            continue;  // woke before the deadline: wait out the rest
        }
        if (errno != EINTR) return PollOutcome::Failed;
    }
}

// The same for a wait that starts now.
inline PollOutcome pollFor(int fd, short events, std::chrono::milliseconds wait) {
    return pollUntil(fd, events, std::chrono::steady_clock::now() + wait);
}

}  // namespace lumetor::platform
