// The printer emulator: the state of one pretend printer on one loopback
// address, and the peers that serve it (the link on UDP/TCP 49999, and whatever
// peers the subfolders register). Usable in-process from tests and from the
// program lumetor-printer-emulator.
//
// Everything here is guarded by one mutex, so tests may change blocks and fault
// switches while the peers serve.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "EmulatorPeer.h"

namespace lumetor::emulator {

constexpr uint16_t kLinkPort = 49999;
constexpr size_t kStatusBlockSize = 64;
constexpr size_t kBlockCodeOffset = 4;

using StatusBlock = std::array<uint8_t, kStatusBlockSize>;
using BlockTable = std::map<uint8_t, StatusBlock>;

// Fault switches of the link peer.
struct LinkFaults {
    bool silent = false;                // take every request, answer none
    unsigned dropFirstRequests = 0;     // leave the first k requests unanswered
    bool wrongCode = false;             // answer with byte 4 = requested code + 1
    bool notReady = false;              // answer all-0xFF blocks
    std::optional<size_t> replyLength;  // cut every answer to this size (0: empty datagram)
    std::string replyFromAddress;       // answer from this local address instead
    std::chrono::milliseconds replyDelay{0};
};

// One datagram taken on UDP 49999.
struct LinkRequest {
    std::string source;
    uint16_t sourcePort = 0;
    std::vector<uint8_t> bytes;
    bool answered = false;
};

// One connection taken on TCP 49999, with every byte it carried.
struct TcpConnectionLog {
    uint64_t id = 0;
    std::string peer;
    std::vector<uint8_t> bytes;
    bool closed = false;
};

// What the link peer sends back for one request.
struct LinkAnswer {
    bool send = false;
    std::vector<uint8_t> bytes;
    std::string fromAddress;  // empty: from the emulator's own address
    std::chrono::milliseconds delay{0};
};

class PrinterEmulator {
public:
    using TcpDataListener = std::function<void(uint64_t connectionId, const uint8_t* data, size_t size)>;

    explicit PrinterEmulator(std::string address, uint16_t linkPort = kLinkPort);
    ~PrinterEmulator();
    PrinterEmulator(const PrinterEmulator&) = delete;
    PrinterEmulator& operator=(const PrinterEmulator&) = delete;

    // Starts the link peer, the peers given to addPeer() and, when
    // withRegisteredPeers, one peer of every registered factory (the printer's
    // state, the setting-record taker, ...). False, with nothing left running,
    // when one cannot start.
    bool start(bool withRegisteredPeers = true);
    void stop();
    // After a start() that failed: which peer could not serve on the address,
    // why, and what to do when another run holds the address.
    const std::string& startFailure() const { return startFailure_; }

    const std::string& address() const { return address_; }
    uint16_t linkPort() const { return linkPort_; }

    // The block table: a request for a code not in it is answered with a block
    // of zeros carrying the code in byte 4.
    void setBlock(uint8_t code, const StatusBlock& block);
    void eraseBlock(uint8_t code);
    std::optional<StatusBlock> block(uint8_t code) const;
    void editBlocks(const std::function<void(BlockTable&)>& edit);

    void setFaults(const LinkFaults& faults);
    LinkFaults faults() const;
    // While held, the link peer takes requests but keeps its answers back.
    void holdReplies();
    void releaseReplies();

    std::vector<LinkRequest> requests() const;
    std::vector<TcpConnectionLog> tcpConnections() const;
    void clearLogs();
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout) const;
    // Waits until the connections together carried at least `count` bytes.
    bool waitForTcpBytes(size_t count, std::chrono::milliseconds timeout) const;
    bool waitForTcpConnections(size_t count, std::chrono::milliseconds timeout) const;

    // Called on the link peer's thread for every chunk of TCP bytes taken.
    void addTcpDataListener(TcpDataListener listener);

    // Adds a peer that start() starts and stop() stops.
    void addPeer(std::unique_ptr<EmulatorPeer> peer);

    // ---- For the link peer ----
    LinkAnswer takeLinkRequest(const std::string& source, uint16_t sourcePort, const std::vector<uint8_t>& bytes);
    // Blocks while replies are held; false when stopping.
    bool waitWhileHeld();
    uint64_t openTcpConnection(const std::string& peer);
    void takeTcpBytes(uint64_t connectionId, const uint8_t* data, size_t size);
    void closeTcpConnection(uint64_t connectionId);

private:
    size_t tcpByteCountLocked() const;

    const std::string address_;
    const uint16_t linkPort_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    BlockTable blocks_;
    LinkFaults faults_;
    unsigned requestsSeen_ = 0;
    bool held_ = false;
    bool stopping_ = false;
    std::vector<LinkRequest> requests_;
    std::vector<TcpConnectionLog> connections_;
    uint64_t nextConnectionId_ = 1;
    std::vector<TcpDataListener> listeners_;

    std::vector<std::unique_ptr<EmulatorPeer>> addedPeers_;    // by addPeer(), kept across restarts
    std::vector<std::unique_ptr<EmulatorPeer>> startedPeers_;  // link and registered, made by each start()
    bool running_ = false;
    std::string startFailure_;
};

// The factories registered by the emulator's subfolders (generated by CMake).
const std::vector<EmulatorPeerFactory>& registeredPeerFactories();

}  // namespace lumetor::emulator
