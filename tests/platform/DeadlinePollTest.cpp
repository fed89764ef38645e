// The deadline poll on a pipe: readiness, the deadline, and signals that must
// not cut a wait short.

#include "DeadlinePoll.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using namespace lumetor::platform;
using Clock = std::chrono::steady_clock;

// The signal delay has to stay well below the wait: at 50 ms of 200 ms the signal lands while the
// poll is still blocked.
constexpr auto kWait = 200ms;
constexpr auto kSignalDelay = 50ms;

class DeadlinePollTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
    void TearDown() override {
        close(ends_[0]);
        close(ends_[1]);
    }
    void writeByte() { ASSERT_EQ(write(ends_[1], "x", 1), 1); }

    int ends_[2] = {-1, -1};
};

// The byte is never read, so the pipe stays readable for both calls. The second deadline lies a
// second in the past, which shows that readiness wins over an expired deadline.
TEST_F(DeadlinePollTest, ReadyDescriptorAnswersAtOnceEvenPastTheDeadline) {
    writeByte();
    EXPECT_EQ(pollFor(ends_[0], POLLIN, kWait), PollOutcome::Ready);
    EXPECT_EQ(pollUntil(ends_[0], POLLIN, Clock::now() - 1s), PollOutcome::Ready);
}

// Nothing is written to the pipe, so the deadline alone ends the wait. A negative duration must
// count as already expired, although poll() itself takes a negative timeout as "wait forever".
TEST_F(DeadlinePollTest, SilentDescriptorTimesOutNoEarlierThanTheDeadline) {
    const auto started = Clock::now();
    EXPECT_EQ(pollFor(ends_[0], POLLIN, kWait), PollOutcome::TimedOut);
    EXPECT_GE(Clock::now() - started, kWait);
    EXPECT_EQ(pollUntil(ends_[0], POLLIN, Clock::now() - 1s), PollOutcome::TimedOut);
    EXPECT_EQ(pollFor(ends_[0], POLLIN, -5ms), PollOutcome::TimedOut);
}

// An empty handler is needed: the default action of SIGUSR1 would end the process, and an ignored
// signal would not interrupt poll.
void ignoreSignal(int) {}

// A handler installed without SA_RESTART makes poll fail with EINTR.
TEST_F(DeadlinePollTest, SignalDuringTheWaitNeitherEndsItNorFailsIt) {
    struct sigaction action {};
    action.sa_handler = ignoreSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    std::atomic<bool> signalled{false};
    // Taken here and not in the lambda, where pthread_self() would name the signalling thread.
    const pthread_t waiter = pthread_self();
    std::thread signaller([&] {
        std::this_thread::sleep_for(kSignalDelay);
        pthread_kill(waiter, SIGUSR1);
        signalled = true;
    });
    const auto started = Clock::now();
    const auto outcome = pollFor(ends_[0], POLLIN, kWait);
    const auto waited = Clock::now() - started;
    signaller.join();
    // The old action returns after the join, once the signal has been sent, so SIGUSR1 does not
    // meet its default action.
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_TRUE(signalled);
    EXPECT_EQ(outcome, PollOutcome::TimedOut);
    // A wait cut short by the signal would measure about 50 ms and fail here.
    EXPECT_GE(waited, kWait);
}

}  // namespace
