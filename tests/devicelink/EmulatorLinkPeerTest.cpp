// The emulator's link peer seen from a plain socket, without libZentrel: the
// switches other tests rely on (delay, hold, drop) and its logs.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "PrinterEmulator.h"
#include "TestAddresses.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Has to stay well above the 300 ms reply delay used below, or a delayed answer would count as
// none.
constexpr int kAnswerWaitMs = 3000;

// A UDP client of the emulator on the test's address.
class Client {
public:
    // The UDP socket is left unconnected; the printer's address is kept and given with each
    // request.
    explicit Client(const char* address) {
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        printer_.sin_family = AF_INET;
        printer_.sin_port = htons(lumetor::emulator::kLinkPort);
        printer_.sin_addr.s_addr = inet_addr(address);
    }
    ~Client() { close(fd_); }

    // A request is a single byte, the code of the block wanted.
    void ask(uint8_t code) const {
        sendto(fd_, &code, 1, 0, reinterpret_cast<const sockaddr*>(&printer_), sizeof printer_);
    }

    // The next answer, or nothing within waitMs.
    std::vector<uint8_t> answer(int waitMs = kAnswerWaitMs) const {
        pollfd entry{fd_, POLLIN, 0};
        // Zero means the time ran out and -1 an error; both come back as an empty answer.
        if (poll(&entry, 1, waitMs) != 1) return {};
        // Larger than the 64 bytes of a block, so an answer that is too long shows up in the
        // tests' size checks instead of being cut to fit.
        std::vector<uint8_t> bytes(256);
        ssize_t received = recv(fd_, bytes.data(), bytes.size(), 0);
        bytes.resize(received > 0 ? size_t(received) : 0);
        return bytes;
    }

private:
    int fd_ = -1;
    sockaddr_in printer_{};
};

TEST(EmulatorLinkPeerTest, AnswersFromTheTableAndLogsEveryRequest) {
    lumetor::emulator::PrinterEmulator printer(testaddr::kEmulatorTable);
    ASSERT_TRUE(printer.start(false));
    lumetor::emulator::StatusBlock block{};
    // Byte 4 is left at zero, so the 127 found there in the answer was put in by the emulator.
    block[5] = 0xAB;
    printer.setBlock(127, block);
    Client client(testaddr::kEmulatorTable);

    client.ask(127);
    auto known = client.answer();
    ASSERT_EQ(known.size(), 64u);
    EXPECT_EQ(known[4], 127) << "byte 4 carries the code asked for";
    EXPECT_EQ(known[5], 0xAB);
    // No block was set for code 9, and the answer is still a full one: 64 bytes with the code in
    // byte 4 and zero in byte 5.
    client.ask(9);
    auto unknown = client.answer();
    ASSERT_EQ(unknown.size(), 64u);
    EXPECT_EQ(unknown[4], 9);
    EXPECT_EQ(unknown[5], 0);

    lumetor::emulator::LinkFaults faults;
    // The count starts at setFaults: two requests have already been answered, and the next one is
    // still dropped.
    faults.dropFirstRequests = 1;
    printer.setFaults(faults);
    client.ask(127);
    EXPECT_TRUE(client.answer(300).empty()) << "the first request after the switch is dropped";
    client.ask(127);
    EXPECT_EQ(client.answer().size(), 64u);

    auto requests = printer.requests();
    // The four are 127, 9, 127 and 127. The dropped one is logged too, at index 2, marked as not
    // answered.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].bytes, std::vector<uint8_t>{127});
    EXPECT_FALSE(requests[2].answered);
    EXPECT_TRUE(requests[3].answered);
    printer.clearLogs();
    EXPECT_TRUE(printer.requests().empty());
}

TEST(EmulatorLinkPeerTest, DelaysAndHoldsAnswers) {
    lumetor::emulator::PrinterEmulator printer(testaddr::kEmulatorDelay);
    ASSERT_TRUE(printer.start(false));
    Client client(testaddr::kEmulatorDelay);

    lumetor::emulator::LinkFaults faults;
    faults.replyDelay = 300ms;
    printer.setFaults(faults);
    // Taken before the request goes out, so the measured time can't come out shorter than the
    // emulator's delay.
    auto asked = Clock::now();
    client.ask(1);
    ASSERT_EQ(client.answer().size(), 64u);
    EXPECT_GE(Clock::now() - asked, 300ms);

    // Default faults clear the delay, so that the silence below comes from the hold alone.
    printer.setFaults(lumetor::emulator::LinkFaults{});
    printer.holdReplies();
    client.ask(2);
    // The log already has the request for block 1, so a count of 2 means this one has arrived.
    // Without the wait, silence could just mean that it was still on its way.
    ASSERT_TRUE(printer.waitForRequests(2, 3s));
    EXPECT_TRUE(client.answer(300).empty()) << "held";
    printer.releaseReplies();
    auto released = client.answer();
    ASSERT_EQ(released.size(), 64u);
    EXPECT_EQ(released[4], 2);
}

TEST(EmulatorLinkPeerTest, StopEndsAHeldAnswerAndTellsTCPListeners) {
    lumetor::emulator::PrinterEmulator printer(testaddr::kEmulatorStop);
    // Atomic, so the count is right whichever thread calls the listener.
    std::atomic<size_t> heard{0};
    printer.addTcpDataListener([&](uint64_t, const uint8_t*, size_t size) { heard += size; });
    ASSERT_TRUE(printer.start(false));

    int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(lumetor::emulator::kLinkPort);
    address.sin_addr.s_addr = inet_addr(testaddr::kEmulatorStop);
    ASSERT_EQ(connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // MSG_NOSIGNAL turns a broken connection into a failed check here; otherwise SIGPIPE would end
    // the whole test program.
    ASSERT_EQ(send(connection, "abc", 3, MSG_NOSIGNAL), 3);
    ASSERT_TRUE(printer.waitForTcpBytes(3, 3s));
    // Read without a further wait, so the emulator must call its listeners before waitForTcpBytes
    // can return.
    EXPECT_EQ(heard.load(), 3u);
    close(connection);

    printer.holdReplies();
    Client client(testaddr::kEmulatorStop);
    client.ask(1);
    // Makes sure that an answer is really being held when stop() is called.
    ASSERT_TRUE(printer.waitForRequests(1, 3s));
    printer.stop();  // must not wait for the release
    EXPECT_TRUE(client.answer(100).empty());
    // The connection log must stay readable after stop().
    EXPECT_TRUE(printer.tcpConnections().at(0).closed);
}

TEST(EmulatorLinkPeerTest, AnEmulatorOnATakenAddressSaysWhichAddressAndWhatToDo) {
    lumetor::emulator::PrinterEmulator first(testaddr::kEmulatorTaken);
    ASSERT_TRUE(first.start(false)) << first.startFailure();
    EXPECT_TRUE(first.startFailure().empty());

    // The first emulator must still be running here, since it is what keeps the address taken.
    lumetor::emulator::PrinterEmulator second(testaddr::kEmulatorTaken);
    EXPECT_FALSE(second.start(false));
    const std::string failure = second.startFailure();
    // The message has to name the address, the part that failed, the system's error text and the
    // script that helps. Each is looked for separately, so the wording between them may change.
    for (const std::string& part :
         {std::string("cannot serve on ") + testaddr::kEmulatorTaken, std::string("link peer"),
          std::string(std::strerror(EADDRINUSE)), std::string("tests/emulator/run-in-own-network")}) {
        EXPECT_NE(failure.find(part), std::string::npos) << "no \"" << part << "\" in: " << failure;
    }

    // The first one still serves.
    Client client(testaddr::kEmulatorTaken);
    // A failed start on the same address must not disturb the emulator that already holds it.
    client.ask(1);
    EXPECT_FALSE(client.answer().empty());
}

}  // namespace
