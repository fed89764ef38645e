// A scanner that trickles its data one byte at a time, each byte just within
// the read's wait: a read still ends at the limit it was given, and at once
// when it is asked to stop. And a connect leaves the process's signals alone.
#include "LoopbackSockets.h"
#include "ScannerNetwork.h"
#include "ScannerTestSupport.h"
#include "ScannerTransport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace lumetor::scan {
namespace {

using Clock = std::chrono::steady_clock;
using lumetor::testing::quickTransportWaits;
using namespace std::chrono_literals;

constexpr uint16_t kTestPort = 53550;
constexpr auto kTrickleInterval = 50ms;  // well within the test's 300 ms read wait
constexpr int kTrickleBytes = 100;       // 5 s in all

// Accepts one connection and sends it one byte per interval until it has sent
// them all or the connection is gone.
class TricklingPeer {
public:
    explicit TricklingPeer(const char* address) : listener_(lumetor::testing::listeningTcpSocket(address, kTestPort)) {
        if (listener_ >= 0) thread_ = std::thread([this] { serve(); });
    }
    ~TricklingPeer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) close(listener_);
    }
    bool listening() const { return listener_ >= 0; }
    int sent() const { return sent_.load(); }

private:
    void serve() {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 5'000) != 1) return;
        const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const uint8_t byte = 0x5A;
        while (!stop_ && sent_ < kTrickleBytes && send(fd, &byte, 1, MSG_NOSIGNAL) == 1) {
            ++sent_;
            std::this_thread::sleep_for(kTrickleInterval);
        }
        close(fd);
    }

    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> sent_{0};
    std::thread thread_;
};

class ScannerReadLimitTest : public ::testing::Test {
protected:
    void SetUp() override { setScannerTransportWaits(quickTransportWaits()); }
    void TearDown() override {
        Scanner_ClearReadLimit();
        Scanner_CloseDriver();
    }
};

TEST_F(ScannerReadLimitTest, TrickleEndsAtTheLimitOrTheStop) {
    struct Case {
        const char* address;
        std::chrono::milliseconds limit;
        std::chrono::milliseconds stopAfter;  // 0: never asked to stop
    };
    const Case cases[] = {{"127.0.15.20", 800ms, 0ms}, {"127.0.15.21", 60'000ms, 400ms}};
    for (const auto& c : cases) {
        TricklingPeer peer(c.address);
        ASSERT_TRUE(peer.listening());
        ASSERT_EQ(InitScanTCPConnect(c.address, kTestPort), 1);
        std::atomic<bool> stop{false};
        Scanner_SetReadLimit({Clock::now() + c.limit, &stop});
        std::thread stopper;
        if (c.stopAfter.count() > 0)
            stopper = std::thread([&] {
                std::this_thread::sleep_for(c.stopAfter);
                stop = true;
            });
        uint8_t buffer[kTrickleBytes] = {};
        EXPECT_EQ(Scanner_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, 0, sizeof buffer, 0, buffer, nullptr), 0)
            << c.address;
        // The read ended while the scanner was still sending.
        EXPECT_LT(peer.sent(), kTrickleBytes) << c.address;
        if (stopper.joinable()) stopper.join();
        Scanner_ClearReadLimit();
        Scanner_CloseDriver();
    }
}

TEST_F(ScannerReadLimitTest, ConnectLeavesTheBrokenPipeSignalAsItWas) {
    TricklingPeer peer("127.0.15.22");
    ASSERT_TRUE(peer.listening());
    struct sigaction original {};
    struct sigaction asDefault {};
    asDefault.sa_handler = SIG_DFL;
    sigemptyset(&asDefault.sa_mask);
    ASSERT_EQ(sigaction(SIGPIPE, &asDefault, &original), 0);
    ASSERT_EQ(InitScanTCPConnect("127.0.15.22", kTestPort), 1);
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGPIPE, &original, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace lumetor::scan
