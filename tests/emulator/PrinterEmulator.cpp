#include "PrinterEmulator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "LinkPeer.h"

namespace lumetor::emulator {

namespace {

constexpr uint8_t kNotReadyByte = 0xFF;

std::string failureText(const std::string& address, const char* peer, int error) {
    std::string text =
        "cannot serve on " + address + ": the " + peer + " peer cannot bind (" + std::strerror(error) + ")";
    if (error == EADDRINUSE) {
        text += "; another test run or emulator holds " + address +
                ": run the test program through tests/emulator/run-in-own-network (as root, it gets a network "
                "namespace of its own; ctest does this), or end the other run";
    }
    return text;
}

}  // namespace

PrinterEmulator::PrinterEmulator(std::string address, uint16_t linkPort)
    : address_(std::move(address)), linkPort_(linkPort) {}

// Stops the peers while the mutex, tables and logs they reach through their reference still exist.
PrinterEmulator::~PrinterEmulator() { stop(); }

bool PrinterEmulator::start(bool withRegisteredPeers) {
    if (running_) return true;
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    startedPeers_.clear();
    startedPeers_.push_back(std::make_unique<LinkPeer>(*this));
    if (withRegisteredPeers) {
        for (EmulatorPeerFactory factory : registeredPeerFactories()) startedPeers_.push_back(factory(*this));
    }
    std::vector<EmulatorPeer*> all;
    for (auto& peer : startedPeers_) all.push_back(peer.get());
    for (auto& peer : addedPeers_) all.push_back(peer.get());
    startFailure_.clear();
    for (size_t i = 0; i < all.size(); ++i) {
        errno = 0;
        if (!all[i]->start()) {
            startFailure_ = failureText(address_, all[i]->name(), errno);
            for (size_t j = 0; j < i; ++j) all[j]->stop();
            startedPeers_.clear();
            return false;
        }
    }
    running_ = true;
    return true;
}

void PrinterEmulator::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes a thread blocked in waitWhileHeld before the peers are stopped; a peer's stop() that
    // joins such a thread would otherwise never return.
    changed_.notify_all();
    // The peers stay in their lists, and the destructor calls stop() again, so a peer's stop()
    // must accept repeated calls.
    for (auto& peer : startedPeers_) peer->stop();
    for (auto& peer : addedPeers_) peer->stop();
    running_ = false;
}

void PrinterEmulator::setBlock(uint8_t code, const StatusBlock& block) {
    std::lock_guard lock(mutex_);
    blocks_[code] = block;
}

void PrinterEmulator::eraseBlock(uint8_t code) {
    std::lock_guard lock(mutex_);
    blocks_.erase(code);
}

std::optional<StatusBlock> PrinterEmulator::block(uint8_t code) const {
    std::lock_guard lock(mutex_);
    auto found = blocks_.find(code);
    if (found == blocks_.end()) return std::nullopt;
    return found->second;
}

void PrinterEmulator::editBlocks(const std::function<void(BlockTable&)>& edit) {
    std::lock_guard lock(mutex_);
    // The callback runs with mutex_ held, so its edits appear to requests as one change. It must
    // not call the emulator's locking methods, as the mutex is not recursive.
    edit(blocks_);
}

void PrinterEmulator::setFaults(const LinkFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
    // Makes dropFirstRequests count from this call, whatever arrived before.
    requestsSeen_ = 0;
}

LinkFaults PrinterEmulator::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

void PrinterEmulator::holdReplies() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void PrinterEmulator::releaseReplies() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

std::vector<LinkRequest> PrinterEmulator::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<TcpConnectionLog> PrinterEmulator::tcpConnections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

void PrinterEmulator::clearLogs() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    // Connections still open keep their ids, so their later bytes are recorded.
    std::erase_if(connections_, [](const TcpConnectionLog& connection) { return connection.closed; });
    // From here waitForTcpBytes counts only new bytes, while open connections still count for
    // waitForTcpConnections.
    for (auto& connection : connections_) connection.bytes.clear();
}

bool PrinterEmulator::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

size_t PrinterEmulator::tcpByteCountLocked() const {
    // The caller must hold mutex_; the wait predicate that calls this already does.
    size_t total = 0;
    for (const auto& connection : connections_) total += connection.bytes.size();
    return total;
}

bool PrinterEmulator::waitForTcpBytes(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return tcpByteCountLocked() >= count; });
}

bool PrinterEmulator::waitForTcpConnections(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return connections_.size() >= count; });
}

void PrinterEmulator::addTcpDataListener(TcpDataListener listener) {
    std::lock_guard lock(mutex_);
    listeners_.push_back(std::move(listener));
}

void PrinterEmulator::addPeer(std::unique_ptr<EmulatorPeer> peer) {
    // On a running emulator the peer starts now and is destroyed if that fails; otherwise it only
    // waits for the next start().
    if (running_ && !peer->start()) return;
    addedPeers_.push_back(std::move(peer));
}

LinkAnswer PrinterEmulator::takeLinkRequest(const std::string& source, uint16_t sourcePort,
                                            const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    LinkRequest request{source, sourcePort, bytes, false};
    LinkAnswer answer;
    // Empty and silenced datagrams count too. With dropFirstRequests = 2, indexes 0 and 1 get no
    // answer and index 2 is the first that can.
    const unsigned index = requestsSeen_++;
    if (bytes.empty() || faults_.silent || index < faults_.dropFirstRequests) {
        requests_.push_back(std::move(request));
        changed_.notify_all();
        return answer;
    }
    const uint8_t code = bytes[0];
    StatusBlock reply{};
    if (faults_.notReady) {
        reply.fill(kNotReadyByte);
    } else {
        auto found = blocks_.find(code);
        if (found != blocks_.end()) reply = found->second;
        // Written over whatever the stored block has at byte 4. The cast wraps, so a wrong code
        // for 255 is 0.
        reply[kBlockCodeOffset] = faults_.wrongCode ? static_cast<uint8_t>(code + 1) : code;
    }
    // An unset length gives 64 bytes, 0 gives an empty datagram, and 100 is cut to 64.
    size_t length = std::min(faults_.replyLength.value_or(kStatusBlockSize), kStatusBlockSize);
    answer.send = true;
    answer.bytes.assign(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(length));
    answer.fromAddress = faults_.replyFromAddress;
    answer.delay = faults_.replyDelay;
    // Set before the caller sends, so a request whose reply is held or delayed already shows as
    // answered.
    request.answered = true;
    requests_.push_back(std::move(request));
    changed_.notify_all();
    return answer;
}

bool PrinterEmulator::waitWhileHeld() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !held_ || stopping_; });
    // Stopping wins over a release: the answer is then to be given up.
    return !stopping_;
}

uint64_t PrinterEmulator::openTcpConnection(const std::string& peer) {
    std::lock_guard lock(mutex_);
    TcpConnectionLog connection;
    connection.id = nextConnectionId_++;
    connection.peer = peer;
    connections_.push_back(connection);
    changed_.notify_all();
    return connection.id;
}

void PrinterEmulator::takeTcpBytes(uint64_t connectionId, const uint8_t* data, size_t size) {
    std::vector<TcpDataListener> listeners;
    {
        std::lock_guard lock(mutex_);
        // Copied so that listeners run without mutex_ and may themselves call editBlocks.
        listeners = listeners_;
    }
    // Listeners first, so that whoever waits for the bytes also sees their effect.
    for (const auto& listener : listeners) listener(connectionId, data, size);
    {
        std::lock_guard lock(mutex_);
        for (auto& connection : connections_) {
            if (connection.id == connectionId) connection.bytes.insert(connection.bytes.end(), data, data + size);
        }
    }
    changed_.notify_all();
}

void PrinterEmulator::closeTcpConnection(uint64_t connectionId) {
    {
        std::lock_guard lock(mutex_);
        for (auto& connection : connections_) {
            if (connection.id == connectionId) connection.closed = true;
        }
    }
    changed_.notify_all();
}

}  // namespace lumetor::emulator
