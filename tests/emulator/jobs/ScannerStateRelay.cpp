/*
 * Relays a scanner's job connection and information queries, and changes one byte of the query
 * answers once image data flows. One thread serves UDP and one serves TCP, both on the port given
 * to start(), which is also the scanner's port. The TCP side counts the scanner's bytes in pass()
 * and sets pageBegan_; the UDP side reads that flag before it sends an answer back. stop() sets
 * the flag the loops poll and joins both threads before it closes their sockets.
 */
#include "ScannerStateRelay.h"

#include "ScannerPeerWire.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace lumetor::emulator {

namespace {

constexpr int kPollSliceMs = 50;
constexpr int kScannerReplyWaitMs = 1'000;
// More than the status and parameter answers together: image data is flowing.
constexpr uint64_t kBytesBeforeImageData = 12 * 4 + 36;
constexpr size_t kDeviceStatusByte = 13;
constexpr size_t kChunkBytes = 64 * 1024;

sockaddr_in ipv4(const std::string& address, uint16_t port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    return where;
}

// Also true on a hang-up or socket error, so the recv that follows gets to report the end.
bool readable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeoutMs) > 0;
}

}  // namespace

ScannerStateRelay::ScannerStateRelay(std::string scannerAddress, uint8_t deviceStatusDuringPage)
    : scannerAddress_(std::move(scannerAddress)), deviceStatus_(deviceStatusDuringPage) {}

ScannerStateRelay::~ScannerStateRelay() { stop(); }

// The threads start only once both sockets are bound and TCP listens. After a false return, stop()
// closes whatever was opened.
bool ScannerStateRelay::start(const std::string& address, uint16_t port) {
    port_ = port;
    const sockaddr_in where = ipv4(address, port);
    const int on = 1;
    udpFd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    tcpFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (udpFd_ < 0 || tcpFd_ < 0) return false;
    setsockopt(tcpFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(udpFd_, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 ||
        bind(tcpFd_, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || listen(tcpFd_, 1) != 0)
        return false;
    udpThread_ = std::thread([this] { udpLoop(); });
    tcpThread_ = std::thread([this] { tcpLoop(); });
    return true;
}

void ScannerStateRelay::stop() {
    stopping_ = true;
    if (udpThread_.joinable()) udpThread_.join();
    if (tcpThread_.joinable()) tcpThread_.join();
    for (int* fd : {&udpFd_, &tcpFd_}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

void ScannerStateRelay::udpLoop() {
    const int upstream = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const sockaddr_in scanner = ipv4(scannerAddress_, port_);
    // Connecting the UDP socket fixes the scanner as destination and lets in datagrams from it
    // alone.
    connect(upstream, reinterpret_cast<const sockaddr*>(&scanner), sizeof scanner);
    while (!stopping_) {
        if (!readable(udpFd_, kPollSliceMs)) continue;
        uint8_t query[256];
        sockaddr_in sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t n = recvfrom(udpFd_, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (n <= 0 || send(upstream, query, size_t(n), 0) != n || !readable(upstream, kScannerReplyWaitMs)) continue;
        uint8_t answer[scanner_wire::kInfoReply];
        const ssize_t got = recv(upstream, answer, sizeof answer, 0);
        if (got != static_cast<ssize_t>(sizeof answer)) continue;
        if (pageBegan_) answer[kDeviceStatusByte] = deviceStatus_;
        // Sent from the listening socket, so the client sees the answer come from the address it
        // asked.
        sendto(udpFd_, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&sender), senderLength);
    }
    close(upstream);
}

void ScannerStateRelay::tcpLoop() {
    while (!stopping_) {
        if (!readable(tcpFd_, kPollSliceMs)) continue;
        const int client = accept4(tcpFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        const int upstream = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in scanner = ipv4(scannerAddress_, port_);
        if (connect(upstream, reinterpret_cast<const sockaddr*>(&scanner), sizeof scanner) == 0) {
            // Each direction needs its own loop; the scanner's runs on this thread, so its end
            // decides when the connection is torn down.
            std::thread toScanner([&] { pass(client, upstream, false); });
            pass(upstream, client, true);
            // Wakes the other direction so that join() returns; the descriptors are closed only
            // after that, while nobody uses them.
            shutdown(upstream, SHUT_RDWR);
            shutdown(client, SHUT_RDWR);
            toScanner.join();
        }
        close(upstream);
        close(client);
    }
}

void ScannerStateRelay::pass(int from, int to, bool fromScanner) {
    std::vector<uint8_t> chunk(kChunkBytes);
    while (!stopping_) {
        if (!readable(from, kPollSliceMs)) continue;
        const ssize_t n = recv(from, chunk.data(), chunk.size(), 0);
        if (n <= 0) break;
        // 84 bytes leave the flag unset, the 85th sets it. The count runs on across connections.
        if (fromScanner && (scannerBytes_ += uint64_t(n)) > kBytesBeforeImageData) pageBegan_ = true;
        if (send(to, chunk.data(), size_t(n), MSG_NOSIGNAL) != n) break;
    }
    // Passes the end of the stream on while the opposite direction can still carry data.
    shutdown(to, SHUT_WR);
}

}  // namespace lumetor::emulator
