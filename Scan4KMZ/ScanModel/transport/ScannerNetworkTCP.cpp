/*
 * Runs the TCP side of the scanner link on the shared forward_sock. InitScanTCPConnect must come
 * first; it replaces any older connection and resets the state kept with it. Both reads go through
 * receiveExactly, which hands out whole records and stores the bytes of an unfinished one for the
 * next read. The socket is non-blocking, so each connect, receive and send is bounded by a poll.
 * Once a receive or send finds the connection gone, tcpPeerClosed makes later reads end at once
 * and ScannerNET_IsLinkLost answer true.
 */
#include "DeadlinePoll.h"
#include "ScannerAddress.h"
#include "ScannerNetwork.h"
#include "ScannerNetworkState.h"
#include "ScannerShared.h"
#include "ScannerTransport.h"
#include "ScannerWaits.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace lumetor::scan {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the socket; 1 ready, 0 the wait ran out, -1 error.
int waitForSocket(int fd, short events, std::chrono::milliseconds wait) {
    using lumetor::platform::PollOutcome;
    switch (lumetor::platform::pollFor(fd, events, wait)) {
    case PollOutcome::Ready: return 1;
    case PollOutcome::TimedOut: return 0;
    case PollOutcome::Failed: break;
    }
    return -1;
}

// One wait for data of at most `wait`, in slices, so that the calling
// thread's read limit (the page's deadline, a stop) ends it at once.
// 1 ready, 0 the wait or the limit ran out, -1 error.
int waitForData(int fd, std::chrono::milliseconds wait) {
    using lumetor::platform::PollOutcome;
    const auto waitEnd = Clock::now() + wait;
    const ScannerReadLimit& limit = Scanner_ReadLimit();
    for (;;) {
        // Checked before the first poll too, so a limit that is already reached gives 0 even if
        // data is waiting on the socket.
        if (Scanner_ReadLimitReached()) return 0;
        // The nearest of three times ends the slice: with 5000 ms of wait left, a check every 200
        // ms and a deadline in 50 ms, the poll lasts 50 ms.
        const auto sliceEnd =
            std::min({waitEnd, Clock::now() + scannerTransportWaits().readLimitCheck, limit.deadline});
        switch (lumetor::platform::pollUntil(fd, POLLIN, sliceEnd)) {
        case PollOutcome::Ready: return 1;
        case PollOutcome::Failed: return -1;
        case PollOutcome::TimedOut:
            // A slice that ran out ends the wait only when waitEnd has passed; otherwise the loop
            // goes round to check the read limit again.
            if (Clock::now() >= waitEnd) return 0;
            break;
        }
    }
}

// PeerClosed also covers a read with no open socket.
enum class ReadEnd { Complete, WaitRanOut, PeerClosed, ReceiveError };

// Errors after which the connection can carry nothing more.
bool connectionGone(int error) {
    return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ECONNABORTED;
}

// After any end but Complete, count tells how many bytes had been gathered; they are already back
// in the pending store and must not be taken as delivered.
struct ReadResult {
    ReadEnd end;
    int64_t count;         // bytes in the buffer when complete
    int64_t receiveError;  // the negative receive result
};

// Receives exactly length bytes. Bytes of an unfinished read go back to the
// pending store so that the next read starts with them.
ReadResult receiveExactly(uint8_t* buffer, uint32_t length, std::chrono::milliseconds wait, bool logEachReceive) {
    auto& state = scannerNetworkState();
    // Stored bytes come first, as they are older than anything still in the socket. With 6 stored
    // and 20 wanted, the first receive asks for 14; with 30 stored, 20 are handed out, 10 stay and
    // the socket is not touched.
    size_t got = std::min<size_t>(state.pendingTCPBytes.size(), length);
    if (got > 0) std::memcpy(buffer, state.pendingTCPBytes.data(), got);
    state.pendingTCPBytes.erase(state.pendingTCPBytes.begin(), state.pendingTCPBytes.begin() + got);

    // Overwriting the store loses nothing: the loop below runs only when got < length, and then
    // the store has just been emptied into the buffer. Every unfinished return has to call this,
    // or the next read would start in the middle of a record.
    auto keepPartial = [&] { state.pendingTCPBytes.assign(buffer, buffer + got); };

    while (got < length) {
        if (forward_sock == -1 || state.tcpPeerClosed) {
            keepPartial();
            return {ReadEnd::PeerClosed, static_cast<int64_t>(got), 0};
        }
        // The wait starts anew for each receive, so it bounds the silence between pieces and not
        // the whole read.
        const int ready = waitForData(forward_sock, wait);
        if (ready == 0) {
            keepPartial();
            return {ReadEnd::WaitRanOut, static_cast<int64_t>(got), 0};
        }
        if (ready < 0) {
            keepPartial();
            return {ReadEnd::ReceiveError, static_cast<int64_t>(got), -1};
        }
        const ssize_t r = recv(forward_sock, buffer + got, length - got, 0);
        if (logEachReceive) writeDebugLog("TCPRead: recv %zd byte a time\n", r);
        if (r > 0) {
            got += static_cast<size_t>(r);
            continue;
        }
        if (r == 0) {
            // The scanner closed the connection: nothing more will come.
            state.tcpPeerClosed = true;
            keepPartial();
            return {ReadEnd::PeerClosed, static_cast<int64_t>(got), 0};
        }
        // No data was taken and the connection still stands, so wait again.
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        if (connectionGone(errno)) state.tcpPeerClosed = true;
        keepPartial();
        return {ReadEnd::ReceiveError, static_cast<int64_t>(got), static_cast<int64_t>(r)};
    }
    return {ReadEnd::Complete, static_cast<int64_t>(got), 0};
}

void logReadEntry(uint32_t length) {
    writeDebugLog("===Enter in TCPRead()===\n");
    writeDebugLog("TCPRead: require  %d byte\n", static_cast<int>(length));
}

bool connectWithWait(int fd, const ScannerSocketAddress& peer) {
    if (connect(fd, peer.raw(), peer.length) == 0) return true;
    // On a non-blocking socket connect normally returns before the connection is made. After
    // EINTR, too, the attempt goes on in the background, so both cases wait for its outcome.
    if (errno != EINPROGRESS && errno != EINTR) return false;
    const int ready = waitForSocket(fd, POLLIN | POLLOUT | POLLPRI, scannerTransportWaits().tcpConnect);
    if (ready <= 0) {
        writeDebugLog("Timeout or error() %d - %s\n", 0, strerror(0));
        return false;
    }
    writeDebugLog("Select OK!\n");
    int pending = 0;
    socklen_t len = sizeof pending;
    // A refused connection also makes the socket ready; SO_ERROR tells success from failure.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &len) != 0) pending = errno;
    if (pending != 0) {
        writeDebugLog("Error in connection() %d - %s\n", pending, strerror(pending));
        // The caller reports errno, which the calls above may have changed.
        errno = pending;
        return false;
    }
    // Only a pending error of 0 is a connection.
    return true;
}

}  // namespace

int InitScanTCPConnect(const char* address, uint16_t port) {
    writeDebugLog("===Enter in InitTCPConnect()===\n");
    if (address == nullptr || address[0] == '\0') {
        writeDebugLog("ERROR:IPv4 and IPv6 address are all empty!\n");
        return 0;
    }
    auto& state = scannerNetworkState();
    const std::string text(address);
    std::optional<ScannerSocketAddress> peer;
    if (scannerAddressIsIPv6(text)) {
        writeDebugLog("IPV6 connection!\n");
        state.isIPv6 = true;
        std::string host, scope;
        splitScannerScope(text, host, scope);
        writeDebugLog("stAddress.sin6_port is %d\n", htons(port));
        peer = makeScannerSocketAddress(host, port, scope);
        if (!peer) {
            writeDebugLog("Fail to get IPv6 address!\n");
            return 0;
        }
    } else {
        state.isIPv6 = false;
        peer = makeScannerSocketAddress(text, port, {});
        if (!peer) {
            writeDebugLog("Fail to get IPv4 address!\n");
            return 0;
        }
        const auto& a4 = reinterpret_cast<const sockaddr_in&>(peer->storage);
        writeDebugLog("stAddress.sin_addr.s_addr is 0x%08x\n", a4.sin_addr.s_addr);
        writeDebugLog("stAddress.sin_port is %d\n", a4.sin_port);
        writeDebugLog("struct stAddress is 0x");
        writeDebugLog("\n");
    }

    // Reached only once the address has converted, so a bad address leaves an existing connection
    // open. Bytes stored from the old connection must go, or they would be read as the start of
    // the new stream.
    CloseTCPConnect();
    state.pendingTCPBytes.clear();
    state.tcpPeerClosed = false;
    forward_sock = socket(peer->isIPv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (forward_sock == -1) return 0;
    const auto send = scannerTransportWaits().tcpSend;
    // Milliseconds are split into seconds and microseconds: 2500 becomes 2 and 500000.
    timeval sendTimeout{static_cast<time_t>(send.count() / 1000),
                        static_cast<suseconds_t>((send.count() % 1000) * 1000)};
    setsockopt(forward_sock, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    // Each command goes out at once: a command sent before the scanner answered
    // the one before would otherwise wait for its delayed acknowledgement.
    const int sendAtOnce = 1;
    setsockopt(forward_sock, IPPROTO_TCP, TCP_NODELAY, &sendAtOnce, sizeof sendAtOnce);
    // Set before the connect, so that connectWithWait's own limit applies instead of the system's.
    fcntl(forward_sock, F_SETFL, fcntl(forward_sock, F_GETFL) | O_NONBLOCK);

    if (connectWithWait(forward_sock, *peer)) {
        writeDebugLog("Connect Succssful!...\n");
        return 1;
    }
    // Saved at once, before the logging and closing below can change it.
    const int error = errno;
    writeDebugLog("socket errno is %d\n", error);
    std::fprintf(stderr, "Connect failed!: %s\n", strerror(error));
    CloseTCPConnect();
    writeDebugLog("Connect failure!...\n");
    return 0;
}

int64_t ScanTCPRead(void* buffer, uint32_t length) {
    if (buffer == nullptr) return 0;
    logReadEntry(length);
    const ReadResult r = receiveExactly(static_cast<uint8_t*>(buffer), length, scannerTransportWaits().tcpRead, false);
    // Every unfinished end gives -1, so a caller never sees a partial count.
    const int64_t answer = r.end == ReadEnd::Complete ? r.count : -1;
    writeDebugLog("TCPRead: Success to Get %ld byte\n", static_cast<long>(answer));
    return answer;
}

int64_t TCPReadWait(void* buffer, uint32_t length) {
    if (buffer == nullptr) return 0;
    logReadEntry(length);
    const ReadResult r =
        receiveExactly(static_cast<uint8_t*>(buffer), length, scannerTransportWaits().tcpReadLong, true);
    int64_t answer = r.count;
    switch (r.end) {
    case ReadEnd::Complete: break;
    case ReadEnd::WaitRanOut:
    case ReadEnd::PeerClosed:
        writeDebugLog("Read Time Out!\n");
        answer = -1;
        break;
    case ReadEnd::ReceiveError:
        writeDebugLog("Failure to TCPRead!\n");
        answer = r.receiveError;
        break;
    }
    writeDebugLog("TCPRead: Success to Get %ld byte\n", static_cast<long>(answer));
    return answer;
}

int TCPDrain() {
    writeDebugLog("===Enter\n");
    auto& state = scannerNetworkState();
    // Stored bytes are part of the old data and are dropped along with what is still arriving.
    state.pendingTCPBytes.clear();
    const auto& waits = scannerTransportWaits();
    auto lastData = Clock::now();
    uint8_t scratch[1024];
    // Ends after a quiet spell, not after a fixed time: each receive restarts the count, so a
    // scanner that keeps sending keeps the drain going. The thread's read limit is not consulted
    // here.
    while (forward_sock != -1 && !state.tcpPeerClosed && Clock::now() - lastData <= waits.tcpDrainQuiet) {
        const int ready = waitForSocket(forward_sock, POLLIN, waits.tcpDrainPoll);
        if (ready == 0) continue;
        const ssize_t r = ready > 0 ? recv(forward_sock, scratch, sizeof scratch, 0) : -1;
        writeDebugLog("TCPRead: recv %zd byte a time\n", r);
        if (r > 0) {
            lastData = Clock::now();
        } else if (r == 0) {
            state.tcpPeerClosed = true;
        } else if (errno != EINTR && errno != EAGAIN) {
            writeDebugLog("Failure to TCPRead!\n");
            // A failing socket answers at once; the pause keeps the loop from spinning until the
            // quiet time is over.
            std::this_thread::sleep_for(waits.tcpDrainErrorPause);
        }
    }
    writeDebugLog("TCPRead: Success to Get %ld byte\n", 0L);
    return 0;
}

int64_t ScanTCPWrite(const void* data, uint32_t length) {
    writeDebugLog("===Enter in TCPWrite()===\n");
    if (data == nullptr || forward_sock == -1) {
        writeDebugLog("Failure to TCPWrite!\n");
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    size_t sent = 0;
    // Each pass counts towards the limit, including one that sent nothing because of EINTR or a
    // full buffer.
    for (int sends = 0; sent < length && sends < kScannerTCPMaxSends; ++sends) {
        // The socket is non-blocking: wait for room instead of failing at once.
        if (waitForSocket(forward_sock, POLLOUT, scannerTransportWaits().tcpSend) <= 0) break;
        // MSG_NOSIGNAL makes a closed connection show up as EPIPE; otherwise SIGPIPE would by
        // default end the process.
        const ssize_t r = send(forward_sock, bytes + sent, length - sent, MSG_NOSIGNAL);
        if (r < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            if (connectionGone(errno)) scannerNetworkState().tcpPeerClosed = true;
            break;
        }
        sent += static_cast<size_t>(r);
    }
    // A partial send counts as failure, so 0 does not mean that nothing reached the scanner.
    if (sent < length) {
        writeDebugLog("Failure to TCPWrite!\n");
        return 0;
    }
    writeDebugLog("TCPWrite: Success to Write %ld byte\n", static_cast<long>(sent));
    return static_cast<int64_t>(sent);
}

// Stays true until the next connect or ScannerNET_CloseDriver resets the flag; a wait that merely
// ran out does not set it.
bool ScannerNET_IsLinkLost() { return scannerNetworkState().tcpPeerClosed; }

}  // namespace lumetor::scan
