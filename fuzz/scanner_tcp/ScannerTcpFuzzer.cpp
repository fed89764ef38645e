// The scanner's command connection as the transport reads it, with a fuzzed
// peer on the other end of a local socket pair: the peer's bytes arrive in
// pieces of fuzzed sizes between reads of fuzzed lengths (up to several
// hundred KB, more than one socket buffer holds), with the peer closing, a
// drain, writes and a "TWAINJPG" page read over the same stream. Every read
// that completes must hand out exactly the next bytes the peer sent: the bytes
// of a read that ran out are kept for the next one, never lost or repeated.
#include "FuzzBytes.h"
#include "JpegBlockStream.h"
#include "ScannerNetwork.h"
#include "ScannerNetworkState.h"
#include "ScannerShared.h"
#include "ScannerTransport.h"
#include "ScannerWaits.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <vector>

namespace {

using lumetor::fuzzing::FuzzBytes;
using namespace lumetor::scan;

constexpr size_t kMaxPeerPiece = 96 * 1024;
constexpr size_t kMaxReadLength = 320 * 1024;
constexpr int kPeerSendBuffer = 1 << 20;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// The scanner's end of the socket pair and what it has sent so far.
class FakeScannerPeer {
public:
    FakeScannerPeer() {
        int ends[2];
        check(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0);
        forward_sock = ends[0];
        peer_ = ends[1];
        fcntl(forward_sock, F_SETFL, fcntl(forward_sock, F_GETFL) | O_NONBLOCK);
        fcntl(peer_, F_SETFL, fcntl(peer_, F_GETFL) | O_NONBLOCK);
        setsockopt(peer_, SOL_SOCKET, SO_SNDBUF, &kPeerSendBuffer, sizeof kPeerSendBuffer);
        auto& state = scannerNetworkState();
        state.pendingTCPBytes.clear();
        state.tcpPeerClosed = false;
    }
    ~FakeScannerPeer() {
        CloseTCPConnect();
        close(peer_);
        auto& state = scannerNetworkState();
        state.pendingTCPBytes.clear();
        state.tcpPeerClosed = false;
    }

    void queue(const std::vector<uint8_t>& bytes) {
        if (closed_) return;
        sent_.insert(sent_.end(), bytes.begin(), bytes.end());
        flush();
    }
    // Puts into the socket what fits of the bytes not yet in it.
    void flush() {
        while (!closed_ && flushed_ < sent_.size()) {
            const ssize_t r = send(peer_, sent_.data() + flushed_, sent_.size() - flushed_, MSG_NOSIGNAL);
            if (r <= 0) break;
            flushed_ += static_cast<size_t>(r);
        }
    }
    void closeSending() {
        flush();
        sent_.resize(flushed_);  // what never got into the socket is never received
        shutdown(peer_, SHUT_WR);
        closed_ = true;
    }
    // A read that completed: its bytes are the next ones sent.
    void received(const uint8_t* bytes, size_t length) {
        if (!inStep_) return;
        check(consumed_ + length <= sent_.size());
        check(length == 0 || std::memcmp(bytes, sent_.data() + consumed_, length) == 0);
        consumed_ += length;
    }
    // After a drain the reader's place in the stream is no longer known.
    void lostStep() { inStep_ = false; }
    // What the transport wrote reaches the peer unchanged.
    void checkWritten(const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> got(bytes.size());
        size_t have = 0;
        while (have < got.size()) {
            const ssize_t r = recv(peer_, got.data() + have, got.size() - have, 0);
            if (r <= 0) break;
            have += static_cast<size_t>(r);
        }
        check(have == bytes.size() && got == bytes);
    }

private:
    int peer_ = -1;
    std::vector<uint8_t> sent_;
    size_t flushed_ = 0;
    size_t consumed_ = 0;
    bool closed_ = false;
    bool inStep_ = true;
};

void setShortWaits() {
    ScannerTransportWaits waits;
    waits.tcpSend = waits.tcpRead = waits.tcpReadLong = std::chrono::milliseconds(0);
    waits.tcpDrainPoll = waits.tcpDrainErrorPause = std::chrono::milliseconds(0);
    waits.tcpDrainQuiet = std::chrono::milliseconds(1);
    setScannerTransportWaits(waits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (setShortWaits(), true);
    (void)ready;
    FuzzBytes input(data, size);
    FakeScannerPeer peer;
    const std::atomic<bool> stop{false};
    while (!input.empty()) {
        const uint8_t op = input.byte();
        switch (op % 8) {
        case 0:
        case 1: peer.queue(input.take(input.inRange(0, kMaxPeerPiece))); break;
        case 2:
        case 3: {
            std::vector<uint8_t> buffer(input.inRange(0, kMaxReadLength));
            peer.flush();
            const bool longRead = op % 8 == 3;
            const int64_t got = longRead ? TCPReadWait(buffer.data(), static_cast<uint32_t>(buffer.size()))
                                         : ScanTCPRead(buffer.data(), static_cast<uint32_t>(buffer.size()));
            if (got == static_cast<int64_t>(buffer.size()))
                peer.received(buffer.data(), buffer.size());
            else
                check(got < 0);
            break;
        }
        case 4: peer.closeSending(); break;
        case 5: {
            const auto bytes = input.take(input.inRange(1, 64));
            const int64_t sent = ScannerNET_DeviceIOControl(CM_WRITE_DATA_TO_SCANNER, 0,
                                                            static_cast<uint32_t>(bytes.size()), nullptr, bytes.data());
            if (sent > 0) peer.checkWritten(bytes);
            break;
        }
        case 6:
            if (input.byte() % 4 == 0) {
                peer.flush();
                TCPDrain();
                peer.lostStep();
            }
            break;
        case 7: {
            // A page of blocks read through the transport, as the scanner sends it.
            JpegBlockStream stream([&](uint8_t* buffer, uint32_t length) {
                peer.flush();
                const bool complete = ScannerNET_DeviceIOControl(CM_READ_DATA_FROM_SCANNER, length, 0, buffer,
                                                                 nullptr) == static_cast<int64_t>(length);
                if (complete) peer.received(buffer, length);
                return complete;
            });
            uint64_t blocks = 0;
            for (int pass = 0; pass < 3; ++pass) {
                const auto result = stream.readPage(
                    [&](uint16_t index, const uint8_t*, uint64_t length, bool) {
                        check(index < kMaxJpegBlocksPerPage && length <= kMaxJpegBlockDataSize);
                        ++blocks;
                    },
                    stop);
                if (result != JpegBlockStream::Result::ReadFailed) break;
            }
            check(blocks <= kMaxJpegBlocksPerPage);
            break;
        }
        }
    }
    return 0;
}
