// The status probe on loopback (127.0.6.x): a reply counts only when it comes
// from the address probed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "InterfaceProbe.h"
#include "LoopbackSockets.h"

namespace {

using lumetor::discovery::ProbeStatusPort;
using lumetor::discovery::StatusProbeTiming;
using lumetor::testing::boundUdpSocket;

// For probes that must fail, where the test has to sit out the full wait.
constexpr StatusProbeTiming kShortProbe{std::chrono::milliseconds(250), 2};
// Where a reply is expected the wait ends with it, so it may be long.
constexpr StatusProbeTiming kPatientProbe{std::chrono::milliseconds(5000), 2};

// Answers each datagram on `listen`:49999 from `replyFrom`.
class Responder {
public:
    Responder(const char* listen, const char* replyFrom)
        : in_(boundUdpSocket(listen, 49999)), out_(boundUdpSocket(replyFrom, 0)), thread_([this] { run(); }) {}
    // The thread is joined before the sockets are closed, so it never polls a descriptor that is
    // closed or already reused.
    ~Responder() {
        stop_ = true;
        thread_.join();
        close(in_);
        close(out_);
    }
    bool ok() const { return in_ >= 0 && out_ >= 0; }

private:
    // The 50 ms poll limit is what lets the loop notice stop_ when no datagram arrives. If binding
    // failed, in_ is negative; poll ignores such an entry and the loop just idles until it is
    // stopped.
    void run() {
        while (!stop_) {
            pollfd p{in_, POLLIN, 0};
            if (poll(&p, 1, 50) != 1) continue;
            uint8_t request[64];
            sockaddr_storage from{};
            socklen_t length = sizeof from;
            if (recvfrom(in_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &length) < 0) continue;
            const uint8_t block[64] = {'P', 'C', 'L', 'F'};
            // The reply leaves through out_, so its source is replyFrom and an ephemeral port, not
            // 49999. The first test thus also shows that the probe accepts a reply by its address
            // alone.
            sendto(out_, block, sizeof block, 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }
    int in_, out_;
    std::atomic<bool> stop_{false};
    // Declared last, because members are initialised in this order and the thread uses both
    // sockets and stop_ as soon as it starts.
    std::thread thread_;
};

TEST(ProbeStatusPort, AReplyFromTheProbedAddressCounts) {
    Responder printer("127.0.6.1", "127.0.6.1");
    ASSERT_TRUE(printer.ok());
    EXPECT_TRUE(ProbeStatusPort("127.0.6.1", "lo", kPatientProbe));
}

TEST(ProbeStatusPort, AReplyFromAnotherSenderDoesNotCount) {
    Responder impostor("127.0.6.2", "127.0.6.3");
    ASSERT_TRUE(impostor.ok());
    EXPECT_FALSE(ProbeStatusPort("127.0.6.2", "lo", kShortProbe));
}

TEST(ProbeStatusPort, SilenceAndBadAddressesAnswerFalse) {
    EXPECT_FALSE(ProbeStatusPort("127.0.6.4", "lo", kShortProbe));
    EXPECT_FALSE(ProbeStatusPort("not-an-address", "lo", kShortProbe));
}

}  // namespace
