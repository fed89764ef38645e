/*
 * Serves the emulator's link over UDP and TCP on one address and port, with a thread for each. A
 * datagram goes to the emulator, whose LinkAnswer decides whether, when and from which address a
 * reply is sent; bytes from TCP are only handed over, and nothing is written back here. Both
 * threads also poll a wake pipe, through which stop() ends them before it closes the descriptors.
 */
#include "LinkPeer.h"

#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "PrinterEmulator.h"

namespace lumetor::emulator {

namespace {

constexpr int kListenBacklog = 16;
// Larger than any UDP payload, so no datagram is cut short.
constexpr size_t kReceiveBufferSize = 65536;

// Resetting the descriptor to -1 lets closeSockets() run again without closing a number that has
// since been reused.
void closeIfOpen(int& fd) {
    if (fd != -1) close(fd);
    fd = -1;
}

// A socket of `type` bound to address; -1 when it cannot be bound.
int boundSocket(const SocketAddress& address, int type) {
    int fd = socket(address.family(), type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    // For TCP this allows a new bind while old connections linger in TIME_WAIT. UDP goes without
    // it, so a second emulator on the same address fails to bind and does not share the port.
    if (type == SOCK_STREAM) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (address.family() == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    if (bind(fd, address.get(), address.length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

LinkPeer::LinkPeer(PrinterEmulator& emulator) : emulator_(emulator) {}

LinkPeer::~LinkPeer() { stop(); }

bool LinkPeer::start() {
    auto address = numericAddress(emulator_.address(), emulator_.linkPort());
    if (!address) return false;
    // Both sockets are bound here and not in the threads, so whatever a client sends once start()
    // has returned true is queued by the kernel.
    udpSocket_ = boundSocket(*address, SOCK_DGRAM);
    listenSocket_ = boundSocket(*address, SOCK_STREAM);
    int wake[2];
    // pipe2 comes last, so no later step can fail and leave its two descriptors unowned.
    bool ready = udpSocket_ != -1 && listenSocket_ != -1 && listen(listenSocket_, kListenBacklog) == 0 &&
                 pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0;
    if (!ready) {
        closeSockets();
        return false;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    stopping_ = false;
    udpThread_ = std::thread([this] { serveDatagrams(); });
    tcpThread_ = std::thread([this] { serveConnections(); });
    return true;
}

void LinkPeer::stop() {
    if (wakeWrite_ != -1) {
        // The flag is set before the byte is written, so a thread woken by it already sees
        // stopping_.
        stopping_ = true;
        const char wake = 1;
        [[maybe_unused]] ssize_t written = write(wakeWrite_, &wake, 1);
    }
    if (udpThread_.joinable()) udpThread_.join();
    if (tcpThread_.joinable()) tcpThread_.join();
    closeSockets();
}

void LinkPeer::closeSockets() {
    closeIfOpen(udpSocket_);
    closeIfOpen(listenSocket_);
    closeIfOpen(wakeRead_);
    closeIfOpen(wakeWrite_);
}

// Uses the wake pipe as a sleep that can be cut short: poll returns 0 only when the whole delay
// has passed without a wake byte.
bool LinkPeer::sleepUnlessStopping(std::chrono::milliseconds delay) {
    pollfd wake{wakeRead_, POLLIN, 0};
    return poll(&wake, 1, static_cast<int>(delay.count())) == 0 && !stopping_;
}

void LinkPeer::serveDatagrams() {
    std::vector<uint8_t> buffer(kReceiveBufferSize);
    while (!stopping_) {
        pollfd entries[2] = {{udpSocket_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(entries, 2, -1) < 0) continue;
        // The byte is left unread on purpose: it keeps the pipe readable, so one write wakes both
        // threads.
        if (entries[1].revents != 0) break;
        if ((entries[0].revents & POLLIN) == 0) continue;
        sockaddr_storage client{};
        socklen_t clientLength = sizeof client;
        ssize_t received =
            recvfrom(udpSocket_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&client), &clientLength);
        if (received < 0) continue;
        std::vector<uint8_t> request(buffer.begin(), buffer.begin() + received);
        LinkAnswer reply = emulator_.takeLinkRequest(addressText(client), addressPort(client), request);
        if (!reply.send) continue;
        // Holding and delaying happen on the receiving thread, so later datagrams wait in the
        // socket and are answered in the order they came.
        if (!emulator_.waitWhileHeld()) break;
        if (reply.delay.count() > 0 && !sleepUnlessStopping(reply.delay)) break;
        answer(reply, client, clientLength);
    }
}

void LinkPeer::answer(const LinkAnswer& reply, const sockaddr_storage& client, socklen_t clientLength) {
    const auto* to = reinterpret_cast<const sockaddr*>(&client);
    if (reply.fromAddress.empty()) {
        sendto(udpSocket_, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL, to, clientLength);
        return;
    }
    // A foreign sender: the same answer from another local address.
    auto from = numericAddress(reply.fromAddress, 0);
    if (!from) return;
    // A socket sends from the address it is bound to, so a foreign sender needs one of its own.
    // Port 0 gives it an ephemeral port, so the client sees a different address and a different
    // port.
    int fd = boundSocket(*from, SOCK_DGRAM);
    if (fd == -1) return;
    sendto(fd, reply.bytes.data(), reply.bytes.size(), MSG_NOSIGNAL, to, clientLength);
    close(fd);
}

void LinkPeer::serveConnections() {
    struct Connection {
        int fd;
        uint64_t id;
    };
    std::vector<Connection> connections;
    std::vector<uint8_t> buffer(kReceiveBufferSize);
    while (!stopping_) {
        // The list is rebuilt each round: entry 0 is the listener, entry 1 the wake pipe, and
        // connection i sits at i + 2.
        std::vector<pollfd> entries = {{listenSocket_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        for (const auto& connection : connections) entries.push_back({connection.fd, POLLIN, 0});
        if (poll(entries.data(), entries.size(), -1) < 0) continue;
        if (entries[1].revents != 0) break;
        // Going backwards keeps that mapping valid while connections are erased. If connection 1
        // of 0, 1 and 2 closes, only 2 moves down, and it has already been handled.
        for (size_t i = connections.size(); i-- > 0;) {
            if (entries[i + 2].revents == 0) continue;
            ssize_t received = recv(connections[i].fd, buffer.data(), buffer.size(), 0);
            if (received > 0) {
                emulator_.takeTcpBytes(connections[i].id, buffer.data(), static_cast<size_t>(received));
                continue;
            }
            if (received < 0 && errno == EINTR) continue;
            // Reached when the client has closed (0 bytes) or the connection failed; the emulator
            // is told before the descriptor is released.
            emulator_.closeTcpConnection(connections[i].id);
            close(connections[i].fd);
            connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // New connections are accepted after the loop above, since they have no entry in this
        // round's list.
        if (entries[0].revents & POLLIN) {
            sockaddr_storage peer{};
            socklen_t peerLength = sizeof peer;
            int fd = accept4(listenSocket_, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
            if (fd != -1) connections.push_back({fd, emulator_.openTcpConnection(addressText(peer))});
        }
    }
    // Connections still open at the stop are reported as closed too, so each id that was opened is
    // also closed.
    for (const auto& connection : connections) {
        emulator_.closeTcpConnection(connection.id);
        close(connection.fd);
    }
}

}  // namespace lumetor::emulator
