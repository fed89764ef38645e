/*
 * Plays a scanner towards a client, with deliberate faults where the settings ask for them. One
 * thread answers datagrams, a second serves one TCP connection at a time, and a third, started by
 * command 4, streams the page while the second goes on reading commands. Command 3 leaves the
 * page's size for that writer, command 30 waits for it and counts the sheet, and command 12
 * cancels it. The log, the page size and the open connection are shared under mutex_, while two
 * atomic flags end the loops.
 */
#include "ScannerPeer.h"

#include "ScannerPeerPage.h"
#include "ScannerPeerWire.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

namespace lumetor::emulator {

using namespace scanner_wire;

namespace {

constexpr int kPollSliceMs = 50;  // how often the loops look at the stop flag
constexpr uint32_t kFarTooLargeBlock = 0x40000000;
constexpr uint16_t kFirstIndexTooLarge = 768;
constexpr size_t kSplitHeaderAt = 10;
constexpr uint8_t kGarbage = 0xA5;
constexpr char kMagic[] = "TWAINJPG";
constexpr char kBadMagic[] = "TWAINJPX";
constexpr char kModelText[] = "Orvan MFP Emulator";
constexpr uint32_t kRandomBlockSeed = 15;
constexpr uint8_t kBytesBeforeEndMarker[] = {0x00, 0x11, 0x22, 0x33};
constexpr size_t kEndMarkerSize = 2;
constexpr size_t kLastBlockIndex = 767;

// A colon in the text selects IPv6, anything else is read as dotted IPv4. Names are not resolved,
// so a host name gives false.
bool makeAddress(const std::string& text, uint16_t port, sockaddr_storage& out, socklen_t& length) {
    out = {};
    if (text.find(':') != std::string::npos) {
        auto& a6 = reinterpret_cast<sockaddr_in6&>(out);
        a6.sin6_family = AF_INET6;
        a6.sin6_port = htons(port);
        length = sizeof a6;
        return inet_pton(AF_INET6, text.c_str(), &a6.sin6_addr) == 1;
    }
    auto& a4 = reinterpret_cast<sockaddr_in&>(out);
    a4.sin_family = AF_INET;
    a4.sin_port = htons(port);
    length = sizeof a4;
    return inet_pton(AF_INET, text.c_str(), &a4.sin_addr) == 1;
}

// Answers a bound descriptor that the caller must close, or -1 with nothing left open. Stream
// sockets also listen.
int boundSocket(const sockaddr_storage& address, socklen_t length, int type) {
    const int fd = socket(address.ss_family, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        (type == SOCK_STREAM && listen(fd, 4) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

// Waits at most one slice, so a caller that loops on it sees a stop within about 50 ms. An error
// or hang-up also counts as readable; the read that follows reports it.
bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, kPollSliceMs) > 0;
}

}  // namespace

ScannerPeer::ScannerPeer(ScannerPeerFaults faults) : faults_(faults) {}

ScannerPeer::~ScannerPeer() { stop(); }

void ScannerPeer::setSearchReply(const std::string& text) {
    std::lock_guard lock(mutex_);
    searchReply_ = text;
}

// Both sockets are bound before either thread starts, so a failure here has only descriptors to
// undo. With refuseConnection no listener exists and the system itself turns connections away.
bool ScannerPeer::start(const std::string& address, uint16_t port) {
    sockaddr_storage where{};
    socklen_t length = 0;
    if (!makeAddress(address, port, where, length)) return false;
    udpFd_ = boundSocket(where, length, SOCK_DGRAM);
    if (udpFd_ < 0) return false;
    if (!faults_.refuseConnection) {
        tcpFd_ = boundSocket(where, length, SOCK_STREAM);
        if (tcpFd_ < 0) {
            stop();
            return false;
        }
        tcpThread_ = std::thread([this] { tcpLoop(); });
    }
    udpThread_ = std::thread([this] { udpLoop(); });
    return true;
}

// The order matters: the flags go up first, the shutdown then wakes a thread blocked in a send,
// and the descriptors are closed only after the joins, so no loop polls a closed number. The page
// writer is joined by tcpLoop on its way out. A second call finds nothing left to do. stopping_
// stays set, so a stopped peer does not serve again.
void ScannerPeer::stop() {
    stopping_ = true;
    cancelPage_ = true;
    {
        std::lock_guard lock(mutex_);
        if (connectionFd_ >= 0) shutdown(connectionFd_, SHUT_RDWR);
    }
    if (udpThread_.joinable()) udpThread_.join();
    if (tcpThread_.joinable()) tcpThread_.join();
    if (udpFd_ >= 0) close(udpFd_);
    if (tcpFd_ >= 0) close(tcpFd_);
    udpFd_ = tcpFd_ = -1;
}

// Both lists grow under one lock, which keeps their indices paired. Takes mutex_ itself, so a
// caller must not hold it.
void ScannerPeer::record(uint32_t command, uint32_t word) {
    std::lock_guard lock(mutex_);
    log_.push_back({command, word});
    trickledAtCommand_.push_back(trickled_.load());
    changed_.notify_all();
}

std::vector<ScannerCommandRecord> ScannerPeer::commands() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::vector<uint32_t> ScannerPeer::commandWords() const {
    std::vector<uint32_t> words;
    for (const auto& c : commands()) words.push_back(c.command);
    return words;
}

// Searches the whole log, so a command that came before the call is found at once, without
// waiting.
bool ScannerPeer::waitForCommand(uint32_t command, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        for (const auto& c : log_)
            if (c.command == command) return true;
        return false;
    });
}

// Looks up the count noted when the command first came; later repeats of the command do not change
// the answer.
int ScannerPeer::trickledBytesAt(uint32_t command) const {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < log_.size(); ++i)
        if (log_[i].command == command) return trickledAtCommand_[i];
    return -1;
}

std::vector<uint8_t> ScannerPeer::lastPage() const {
    std::lock_guard lock(mutex_);
    return lastPage_;
}

void ScannerPeer::udpLoop() {
    while (!stopping_) {
        if (!readable(udpFd_)) continue;
        uint8_t query[256];
        sockaddr_storage sender{};
        socklen_t senderLength = sizeof sender;
        const ssize_t n = recvfrom(udpFd_, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
        // Both kinds of query have this one length; datagrams of another size are dropped without
        // an answer or a log entry.
        if (n != static_cast<ssize_t>(kInfoQuery)) continue;
        if (query[4] == kSearchProbeMarker) {
            std::string reply;
            {
                // The text is copied so that the lock is not held during the send.
                std::lock_guard lock(mutex_);
                reply = searchReply_;
            }
            if (!reply.empty()) {
                sendto(udpFd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&sender), senderLength);
                ++searchProbes_;
            }
            continue;
        }
        if (query[4] != kInfoQueryMarker) continue;
        const uint32_t time = le32(query + 8);
        // Logged before the silent case is looked at, so a test can wait for a query that gets no
        // answer.
        record(kLoggedInfoQuery, time);
        if (faults_.infoSilent) continue;
        std::array<uint8_t, kInfoReply> answer{};
        std::memcpy(answer.data(), kScannerPeerNetworkId, 4);
        answer[4] = kInfoReplyMarker;
        answer[5] = faults_.infoBusy ? 1 : 0;
        // The client's time goes back unchanged so that it can match answer to query; the fault
        // sends it one higher, 500 as 501.
        putLe32(answer.data() + 8, faults_.infoWrongTimeEcho ? time + 1 : time);
        answer[12] = faults_.infoScannerType;
        answer[13] = faults_.infoDeviceStatus;
        // The text goes in without its terminating zero; its 18 characters fill bytes 16 to 33 of
        // an answer that starts out all zero.
        std::memcpy(answer.data() + 16, kModelText, sizeof kModelText - 1);
        sendto(udpFd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&sender), senderLength);
    }
}

void ScannerPeer::tcpLoop() {
    while (!stopping_) {
        if (!readable(tcpFd_)) continue;
        const int fd = accept4(tcpFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Each header, block and answer leaves as it is sent. Held back until the
        // one before is acknowledged, it stalled the client for the delayed
        // acknowledgement (40 ms and more, at random): a delay of the emulator's
        // own that made the receive-only floor of the benchmarks swing by half.
        const int sendAtOnce = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &sendAtOnce, sizeof sendAtOnce);
        {
            std::lock_guard lock(mutex_);
            // Published so that stop() can shut down a connection that another thread is using.
            connectionFd_ = fd;
        }
        serveConnection(fd);
        // The writer may still be streaming when the client leaves. It is cancelled and joined
        // before the close, or it could write to a descriptor number already given to something
        // else.
        cancelPage_ = true;
        if (writerThread_.joinable()) writerThread_.join();
        // Clearing the field and closing happen under one lock, so stop() cannot shut down a
        // number that has been closed and reused.
        std::lock_guard lock(mutex_);
        connectionFd_ = -1;
        close(fd);
    }
}

namespace {

// Reads exactly length bytes; false when the peer closed or the emulator stops.
bool readAll(int fd, uint8_t* out, size_t length, const std::atomic<bool>& stopping) {
    size_t got = 0;
    while (got < length) {
        if (stopping) return false;
        if (!readable(fd)) continue;
        const ssize_t n = recv(fd, out + got, length - got, 0);
        if (n <= 0) return false;
        got += size_t(n);
    }
    return true;
}

}  // namespace

// The lock is held for the whole buffer, since the command loop and the page writer both send on
// the connection and partial sends must not mix. MSG_NOSIGNAL turns a closed peer into a false
// answer instead of a signal that ends the process. Status and parameter answers count in
// bytesStreamed_ too.
bool ScannerPeer::sendAll(int fd, const uint8_t* data, size_t length) {
    std::lock_guard lock(sendMutex_);
    size_t sent = 0;
    while (sent < length) {
        const ssize_t n = send(fd, data + sent, length - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
        bytesStreamed_ += uint64_t(n);
    }
    return true;
}

std::vector<uint8_t> ScannerPeer::statusAnswer(uint32_t time) {
    uint8_t behavior = 1;
    // With warmUpAnswers 2, the first two answers carry 2 and the third carries 1, or 3 when busy.
    // The count runs on across connections.
    if (faults_.warmUpForever || statusAnswers_ < faults_.warmUpAnswers)
        behavior = 2;
    else if (faults_.busy)
        behavior = 3;
    ++statusAnswers_;
    // Faults name sheets from 1, while sheetsDone_ counts finished ones: before the first command
    // 30 this is sheet 1.
    const int sheet = sheetsDone_ + 1;
    uint8_t feederStatus = 0;
    if (faults_.jamAtSheet == sheet)
        feederStatus = 1;
    else if (faults_.coverOpenAtSheet == sheet)
        feederStatus = 4;
    // With two sheets, paper is reported while sheetsDone_ is 0 or 1 and no longer at 2.
    const uint8_t feederPaper = faults_.feederNeverEmpties || sheetsDone_ < faults_.sheets ? 1 : 0;
    std::vector<uint8_t> out;
    if (faults_.staleStatusFirst) {
        // The outdated answer shares a buffer with the right one, so the two leave together and in
        // this order.
        const auto stale = statusReply(behavior, feederPaper, feederStatus, time - 1);
        out.insert(out.end(), stale.begin(), stale.end());
    }
    const auto reply = statusReply(behavior, feederPaper, feederStatus, time);
    out.insert(out.end(), reply.begin(), reply.end());
    return out;
}

// Each command is an eight-byte or longer head, of which the first two words are used, followed by
// a body for commands 2 and 3. A body has to be read even when no answer follows, or its bytes
// would be taken for the next head. Unknown commands are logged and treated as having no body.
void ScannerPeer::serveConnection(int fd) {
    uint8_t head[kCommandHead];
    while (readAll(fd, head, sizeof head, stopping_)) {
        const uint32_t command = le32(head);
        const uint32_t word = le32(head + 4);
        switch (command) {
        case 1: {
            record(command, word);
            if (faults_.statusSilent) break;
            const auto answer = statusAnswer(word);
            sendAll(fd, answer.data(), answer.size());
            break;
        }
        case 2: {
            uint8_t tail[kGetParameterTail];
            if (!readAll(fd, tail, sizeof tail, stopping_)) return;
            record(command, word);
            if (faults_.parameterSilent) break;
            const auto answer = getParameterReply(faults_.jobIdZero ? 0 : kScannerPeerJobId);
            sendAll(fd, answer.data(), answer.size());
            break;
        }
        case 3: {
            uint8_t body[kSetParameterBody];
            if (!readAll(fd, body, sizeof body, stopping_)) return;
            // Has to come before the lock below: record() takes the same mutex, which is not
            // recursive.
            record(command, word);
            const PageParameters p = readPageParameters(body);
            std::lock_guard lock(mutex_);
            pageWidth_ = p.widthPixels;
            pageHeight_ = p.heightPixels;
            pageWidthComponents_ = p.bitsPerPixel == 24 ? 3 : 1;
            break;
        }
        case 4:
            record(command, word);
            // The earlier writer is joined before the flag is cleared, or a cancelled page would
            // start flowing again. Assigning to a thread that is still joinable would also end the
            // process.
            if (writerThread_.joinable()) writerThread_.join();
            cancelPage_ = false;
            writerThread_ = std::thread([this, fd] { streamPage(fd); });
            break;
        case 30:
            record(command, word);
            // Waits for the page to run out rather than cancelling it. sheetsDone_ needs no lock
            // because it changes only here, when no writer is running.
            if (writerThread_.joinable()) writerThread_.join();
            ++sheetsDone_;
            break;
        case 12:
            record(command, word);
            // The writer looks at the flag between blocks, so a block or pause already begun is
            // finished before the join returns.
            cancelPage_ = true;
            if (writerThread_.joinable()) writerThread_.join();
            break;
        default: record(command, word); break;
        }
    }
}

void ScannerPeer::streamPage(int fd) {
    uint32_t width, height;
    int components;
    {
        // Copied once, because a further command 3 may change the size while this page is being
        // made.
        std::lock_guard lock(mutex_);
        width = pageWidth_;
        height = pageHeight_;
        components = pageWidthComponents_;
    }
    const int sheet = sheetsDone_ + 1;
    const BlockFault pageFault =
        faults_.faultSheet == 0 || faults_.faultSheet == sheet ? faults_.blockFault : BlockFault::None;
    // Every sheet of a job is the same page: it is encoded once, not per sheet,
    // so that the scanner's side costs next to nothing in a benchmark. Encoded
    // outside mutex_: a large page takes long on a loaded machine, and held
    // under it, the information answers that the client asks for while it
    // waits for the first block were held back too, and it gave the scanner up.
    if (faults_.page) {
        encodedPage_ = *faults_.page;
    } else if (encodedPage_.empty() || encodedWidth_ != width || encodedHeight_ != height ||
               encodedComponents_ != components) {
        encodedPage_ = encodeSyntheticPage(width, height, components);
        encodedWidth_ = width;
        encodedHeight_ = height;
        encodedComponents_ = components;
    }
    // A copy, so that bytes inserted for one faulty sheet do not stay in the encoded page kept for
    // the next.
    std::vector<uint8_t> page = encodedPage_;
    if (pageFault == BlockFault::BytesBeforeEndMarker && page.size() >= kEndMarkerSize)
        page.insert(page.end() - kEndMarkerSize, std::begin(kBytesBeforeEndMarker), std::end(kBytesBeforeEndMarker));
    {
        // Kept before the block faults are applied: it holds the inserted bytes, but not the
        // garbage or random data a block may carry, and it is set even when streaming is cut
        // short.
        std::lock_guard lock(mutex_);
        lastPage_ = page;
    }
    const size_t blockSize = faults_.blockSize > 0 ? faults_.blockSize : page.size();
    // Rounds up: 5000 bytes in blocks of 2048 make 3, the last with 904 bytes. A block size of 0
    // puts the whole page in one block.
    const size_t blocks = (page.size() + blockSize - 1) / blockSize;
    uint16_t shift = 0;
    // stopping_ is checked as well, since command 4 may clear cancelPage_ after stop() has set it.
    for (size_t i = 0; i < blocks && !cancelPage_ && !stopping_; ++i) {
        const bool faultHere = static_cast<int>(i) == faults_.faultBlock;
        const BlockFault fault = faultHere ? pageFault : BlockFault::None;
        const size_t offset = i * blockSize;
        std::vector<uint8_t> data(page.begin() + offset, page.begin() + std::min(page.size(), offset + blockSize));
        bool last = i + 1 == blocks;
        uint16_t index = static_cast<uint16_t>(i + shift);
        uint32_t size = static_cast<uint32_t>(data.size());
        const char* magic = kMagic;

        switch (fault) {
        case BlockFault::Stall:
            if (faults_.stallStarted) faults_.stallStarted();
            std::this_thread::sleep_for(faults_.stall);
            break;
        case BlockFault::BadMagic: magic = kBadMagic; break;
        case BlockFault::CorruptJpeg: std::fill(data.begin(), data.end(), kGarbage); break;
        case BlockFault::RandomBytes: {
            // The fixed seed gives the same damage on every run.
            std::mt19937 generator(kRandomBlockSeed);
            for (auto& byte : data) byte = static_cast<uint8_t>(generator());
            break;
        }
        // Only this block's number is off. At block 1 the client sees 0, 2, 2, 3; with RepeatIndex
        // it sees 0, 0, 2, 3.
        case BlockFault::SkipIndex: index = static_cast<uint16_t>(index + 1); break;
        case BlockFault::RepeatIndex: index = static_cast<uint16_t>(index - 1); break;
        case BlockFault::IndexTooLarge: index = kFirstIndexTooLarge; break;
        // Only the announced size changes; the block's own data still follows at its real length.
        case BlockFault::SizeTooLarge: size = kFarTooLargeBlock; break;
        case BlockFault::ZeroSize: {
            const auto empty = blockHeader(kMagic, 0, false, index);
            sendAll(fd, empty.data(), empty.size());
            // The empty block takes this index, so the real one and all after it move up by one:
            // at block 1 the numbers run 0, 1 (empty), 2, 3.
            shift = 1;
            index = static_cast<uint16_t>(i + shift);
            break;
        }
        default: break;
        }
        // Tests the page's fault, not the block's, so faultBlock plays no part for these two.
        if ((pageFault == BlockFault::MissingLastFlag || pageFault == BlockFault::EndlessData) && last) last = false;

        const auto header = blockHeader(magic, size, last, index);
        if (fault == BlockFault::HeaderSplitStall) {
            sendAll(fd, header.data(), kSplitHeaderAt);
            std::this_thread::sleep_for(faults_.stall);
            sendAll(fd, header.data() + kSplitHeaderAt, header.size() - kSplitHeaderAt);
        } else {
            sendAll(fd, header.data(), header.size());
        }
        if (fault == BlockFault::CloseMidPage) {
            sendAll(fd, data.data(), data.size() / 2);
            // Shut down, not closed: tcpLoop owns the descriptor and closes it once its read has
            // ended.
            shutdown(fd, SHUT_RDWR);
            return;
        }
        if (fault == BlockFault::Trickle) {
            trickle(fd, data);
            // The header promised the whole block, so nothing may follow the trickled bytes; the
            // connection stays open for commands.
            return;
        }
        if (!sendAll(fd, data.data(), data.size())) return;
    }
    if (pageFault == BlockFault::EndlessData) streamFiller(fd, blocks);
}

// The pause comes before each byte, and the flags are read before the pause, so one more byte can
// leave after a cancel. trickled_ is not reset between pages.
void ScannerPeer::trickle(int fd, const std::vector<uint8_t>& data) {
    for (int i = 0; i < faults_.trickleBytes && i < static_cast<int>(data.size()) && !cancelPage_ && !stopping_; ++i) {
        std::this_thread::sleep_for(faults_.stall);
        if (!sendAll(fd, data.data() + i, 1)) return;
        ++trickled_;
    }
}

// Numbering goes on where the page ended: after 3 blocks, the filler runs from 3 to 767 unless it
// is cancelled. The filler has at least one byte, so a block size of 0 does not produce empty
// blocks.
void ScannerPeer::streamFiller(int fd, size_t firstIndex) {
    const std::vector<uint8_t> filler(std::max<size_t>(faults_.blockSize, 1), kGarbage);
    for (size_t i = firstIndex; i <= kLastBlockIndex && !cancelPage_ && !stopping_; ++i) {
        const auto header = blockHeader(kMagic, static_cast<uint32_t>(filler.size()), false, static_cast<uint16_t>(i));
        if (!sendAll(fd, header.data(), header.size()) || !sendAll(fd, filler.data(), filler.size())) return;
    }
}

}  // namespace lumetor::emulator
