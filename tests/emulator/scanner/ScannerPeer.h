#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lumetor::emulator {

constexpr uint16_t kScannerPeerPort = 53550;

// What goes wrong in one block of a page.
enum class BlockFault {
    None,
    Stall,             // a pause before the block
    HeaderSplitStall,  // half the header, a pause, the rest
    BadMagic,
    CorruptJpeg,      // the block's data overwritten with garbage
    MissingLastFlag,  // the page's last block is not flagged
    SkipIndex,        // the block carries the index after its own
    RepeatIndex,      // the block carries the index before its own
    IndexTooLarge,    // the block carries index 768
    ZeroSize,         // an extra empty block at this place
    SizeTooLarge,     // the header announces far more than the cap
    CloseMidPage,     // the connection is closed inside the block
    RandomBytes,      // the block's data replaced by random bytes (damaged, not all of one value)
    // Harmless: a few bytes between the page's entropy data and its end marker.
    BytesBeforeEndMarker,
    // No block of the page is flagged last, and blocks of `blockSize` bytes
    // follow the page up to block 767.
    EndlessData,
    // The block's header, then one byte of its data every `stall`, `trickleBytes` of
    // them; then nothing more.
    Trickle,
};

// The scanner type the information query answers by default.
constexpr uint8_t kScannerPeerFlatbedAndFeeder = 0x03;

struct ScannerPeerFaults {
    // Status command.
    int warmUpAnswers = 0;  // answers "warming up" this many times, then ready
    bool warmUpForever = false;
    bool busy = false;
    bool staleStatusFirst = false;  // an answer with an older time comes before each right one
    bool statusSilent = false;      // the status command is never answered
    int jamAtSheet = 0;             // 1-based sheet at which the feeder reports a jam
    int coverOpenAtSheet = 0;
    int sheets = 1;                   // sheets in the feeder
    bool feederNeverEmpties = false;  // the feeder reports paper after every sheet
    // Information query.
    bool infoWrongTimeEcho = false;
    bool infoSilent = false;
    bool infoBusy = false;
    uint8_t infoDeviceStatus = 0;                            // bit 0 cover open, bits 1 and 2 paper jam
    uint8_t infoScannerType = kScannerPeerFlatbedAndFeeder;  // bit 0 flatbed, 1 feeder, 2 and 3 two-sided feeders
    // Job.
    bool jobIdZero = false;
    bool parameterSilent = false;   // the get-parameters command is never answered
    bool refuseConnection = false;  // no TCP listener at all
    // Image data.
    BlockFault blockFault = BlockFault::None;
    int faultBlock = 1;  // index of the block the fault applies to
    int faultSheet = 0;  // 1-based sheet the block fault applies to; 0: every sheet
    int trickleBytes = 0;
    std::chrono::milliseconds stall{0};
    // Told on the peer's thread as a BlockFault::Stall begins.
    std::function<void()> stallStarted;
    size_t blockSize = 2048;
    // Sent for every sheet instead of the synthetic page when set (it must have
    // the size the job asks for).
    std::shared_ptr<const std::vector<uint8_t>> page;
};

struct ScannerCommandRecord {
    uint32_t command;     // the command word; kLoggedInfoQuery for an information query
    uint32_t secondWord;  // job id, time or the get-parameters word
};

constexpr uint32_t kLoggedInfoQuery = 0x10;
constexpr uint32_t kScannerPeerJobId = 7;
constexpr char kScannerPeerNetworkId[] = "NETD";

// The scanner half of the printer emulator: the information query on UDP, the
// job protocol on TCP, a synthetic page as "TWAINJPG" blocks.
class ScannerPeer {
public:
    explicit ScannerPeer(ScannerPeerFaults faults = {});
    ~ScannerPeer();
    ScannerPeer(const ScannerPeer&) = delete;
    ScannerPeer& operator=(const ScannerPeer&) = delete;

    bool start(const std::string& address, uint16_t port = kScannerPeerPort);
    void stop();

    // The text sent back to the printer search's probe; empty: no answer.
    void setSearchReply(const std::string& text);

    std::vector<ScannerCommandRecord> commands() const;
    std::vector<uint32_t> commandWords() const;  // the command words only, in order
    bool waitForCommand(uint32_t command, std::chrono::milliseconds timeout) const;
    // The JPEG image of the last page streamed, whole.
    std::vector<uint8_t> lastPage() const;
    int searchProbesAnswered() const { return searchProbes_.load(); }
    // Bytes sent on the job connection so far (nearly all of them page data).
    uint64_t bytesStreamed() const { return bytesStreamed_.load(); }
    // Bytes of a trickle sent by the time `command` first came; -1 when it never came.
    int trickledBytesAt(uint32_t command) const;

private:
    void udpLoop();
    void tcpLoop();
    void serveConnection(int fd);
    void streamPage(int fd);
    void trickle(int fd, const std::vector<uint8_t>& data);
    void streamFiller(int fd, size_t firstIndex);
    bool sendAll(int fd, const uint8_t* data, size_t length);
    void record(uint32_t command, uint32_t word);
    std::vector<uint8_t> statusAnswer(uint32_t time);

    ScannerPeerFaults faults_;
    std::string searchReply_;
    int udpFd_ = -1;
    int tcpFd_ = -1;
    int connectionFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> cancelPage_{false};
    std::atomic<int> searchProbes_{0};
    std::atomic<uint64_t> bytesStreamed_{0};
    std::atomic<int> trickled_{0};
    std::thread udpThread_;
    std::thread tcpThread_;
    std::thread writerThread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::mutex sendMutex_;
    std::vector<ScannerCommandRecord> log_;
    std::vector<int> trickledAtCommand_;  // beside log_, one entry a command
    std::vector<uint8_t> lastPage_;
    // The synthetic page as encoded for its size: the page writer's alone (one
    // writer thread at a time, each joined before the next starts).
    std::vector<uint8_t> encodedPage_;
    uint32_t encodedWidth_ = 0;
    uint32_t encodedHeight_ = 0;
    int encodedComponents_ = 0;
    int statusAnswers_ = 0;
    int sheetsDone_ = 0;
    uint8_t pageWidthComponents_ = 3;
    uint32_t pageWidth_ = 0;
    uint32_t pageHeight_ = 0;
};

}  // namespace lumetor::emulator
