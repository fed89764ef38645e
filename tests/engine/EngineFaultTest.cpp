// Jobs that go wrong or are cancelled: what the window hears, what the
// scanner is told, and that no half page is saved as a good one.
#include "EngineTestSupport.h"
#include "FolderListing.h"
#include "LoopbackSockets.h"
#include "ScannerPeerWire.h"
#include "ScannerStateRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lumetor::scan {
namespace {

using namespace lumetor::testing;
using emulator::BlockFault;
using emulator::ScannerPeerFaults;
using namespace scan_status;

constexpr uint32_t kGetParameter = 2, kStart = 4, kCancel = 12, kJobDone = 13;

bool contains(const std::vector<uint32_t>& words, uint32_t word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

struct FaultCase {
    const char* name;
    const char* address;
    ScannerPeerFaults faults;
    std::vector<int> statuses;  // what the window hears, in order
    bool jobDoneSent;
};

ScannerPeerFaults with(std::function<void(ScannerPeerFaults&)> set) {
    ScannerPeerFaults faults;
    set(faults);
    return faults;
}

ScannerPeerFaults blockFault(BlockFault fault, int block = ScannerPeerFaults{}.faultBlock) {
    return with([&](auto& f) {
        f.blockFault = fault;
        f.faultBlock = block;
    });
}

// What the window hears when the job fails after the scanner took it, and when
// a page was under way.
const std::vector<int> kJobFailed = {Connected, TimeoutOrSendFailure, JobDone};
const std::vector<int> kPageLost = {Connected, PageStarted, TimeoutOrSendFailure, JobDone};

const FaultCase kFaultCases[] = {
    {"NoInformationAnswer", "127.0.7.20", with([](auto& f) { f.infoSilent = true; }), {NoConnection}, false},
    {"CoverOpenAtQuery", "127.0.7.21", with([](auto& f) { f.infoDeviceStatus = 0x01; }), {CoverOpen}, false},
    // A feeder jam is held back for a flatbed job, but it did end the job: the window hears it.
    {"FeederJamAtQuery", "127.0.7.22", with([](auto& f) { f.infoDeviceStatus = 0x02; }), {FeederPaperJam}, false},
    {"PaperJamAtQuery", "127.0.7.23", with([](auto& f) { f.infoDeviceStatus = 0x04; }), {PaperJam}, false},
    {"BusyAtQuery", "127.0.7.24", with([](auto& f) { f.infoBusy = true; }), {ScannerBusy}, false},
    {"ConnectionRefused", "127.0.7.25", with([](auto& f) { f.refuseConnection = true; }), {NoConnection}, false},
    {"BusyAtReadiness", "127.0.7.26", with([](auto& f) { f.busy = true; }), {Connected, ScannerBusy}, false},
    {"StatusNeverAnswered",
     "127.0.7.27",
     with([](auto& f) { f.statusSilent = true; }),
     {Connected, TimeoutOrSendFailure},
     false},
    {"JamAtReadiness", "127.0.7.28", with([](auto& f) { f.jamAtSheet = 1; }), {Connected, PaperJam}, false},
    {"CoverOpenAtReadiness",
     "127.0.7.29",
     with([](auto& f) { f.coverOpenAtSheet = 1; }),
     {Connected, CoverOpen},
     false},
    {"JobIdZero", "127.0.7.30", with([](auto& f) { f.jobIdZero = true; }), kJobFailed, true},
    {"NoParameterAnswer", "127.0.7.31", with([](auto& f) { f.parameterSilent = true; }), kJobFailed, true},
    {"BadBlockMagic", "127.0.7.32", blockFault(BlockFault::BadMagic), kPageLost, true},
    {"CorruptPage", "127.0.7.33", blockFault(BlockFault::CorruptJpeg, 0), kPageLost, true},
    {"BlockIndexTooLarge", "127.0.7.34", blockFault(BlockFault::IndexTooLarge), kPageLost, true},
    {"LastBlockNotFlagged", "127.0.7.35", blockFault(BlockFault::MissingLastFlag), kPageLost, true},
    // The scanner is gone mid-page: the job-done command cannot go out either.
    {"ConnectionDropsMidPage", "127.0.7.36", blockFault(BlockFault::CloseMidPage), kPageLost, false},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class EngineFaultTest : public EngineFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EngineFaultTest, EachFaultReachesTheWindow) {
    const FaultCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startScanner(c.address, c.faults));
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
    EXPECT_EQ(window_.statuses(), c.statuses);
    if (c.jobDoneSent)
        EXPECT_TRUE(contains(scannerCommandsAfterJobDone(), kJobDone));
    else
        EXPECT_FALSE(contains(scannerCommands(), kJobDone));
    EXPECT_TRUE(sortedFileNames(saveFolder_.path()).empty());
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, EngineFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A jam the scanner reports while a page is read, found through the relay that
// answers the state queries.
struct MidPageJam {
    const char* name;
    uint8_t deviceStatus;
    int status;  // what the window hears for it
    const char* relayAddress;
    const char* scannerAddress;
};

void PrintTo(const MidPageJam& c, std::ostream* out) { *out << c.name; }

// A feeder jam is otherwise held back from a flatbed job; here it cost the page.
const MidPageJam kMidPageJams[] = {
    {"FeederJam", 0x02, FeederPaperJam, "127.0.7.60", "127.0.7.61"},
    {"PaperJam", 0x04, PaperJam, "127.0.7.62", "127.0.7.63"},
};

class EngineMidPageTest : public EngineFixture, public ::testing::WithParamInterface<MidPageJam> {};

TEST_P(EngineMidPageTest, JamFoundWhileThePageIsReadLosesThePageAndSaysSo) {
    const MidPageJam& c = GetParam();
    ScannerPeerFaults faults;
    faults.blockFault = BlockFault::Stall;  // long enough for the reader to ask the scanner's state
    faults.stall = std::chrono::milliseconds(800);
    ASSERT_NO_FATAL_FAILURE(startScanner(c.scannerAddress, faults));
    emulator::ScannerStateRelay relay(c.scannerAddress, c.deviceStatus);
    ASSERT_TRUE(relay.start(c.relayAddress, emulator::kScannerPeerPort));
    address_ = c.relayAddress;
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, c.status, JobDone}));
    EXPECT_TRUE(relay.pageBegan());
    EXPECT_TRUE(peer_->waitForCommand(kJobDone, std::chrono::seconds(2)));
    EXPECT_TRUE(sortedFileNames(saveFolder_.path()).empty());
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
    relay.stop();
}

INSTANTIATE_TEST_SUITE_P(Jams, EngineMidPageTest, ::testing::ValuesIn(kMidPageJams),
                         [](const auto& info) { return std::string(info.param.name); });

class EngineWarmUpTest : public EngineFixture {};

TEST_F(EngineWarmUpTest, WarmUpThatNeverEndsTimesOut) {
    ScannerPeerFaults faults;
    faults.warmUpForever = true;
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.37", faults));
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
    const auto statuses = window_.statuses();
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(statuses.front(), Connected);
    EXPECT_EQ(statuses[1], WarmingUp);
    EXPECT_EQ(statuses.back(), WarmUpTimeout);
    EXPECT_FALSE(contains(scannerCommands(), kJobDone));
}

class EngineCancelTest : public EngineFixture {};

// Answers the information query only after the test has cancelled, so the
// cancel arrives while the query runs; there is no job connection to open.
TEST_F(EngineCancelTest, CancelDuringTheAttributeQueryOpensNoJob) {
    const int fd = boundUdpSocket("127.0.7.40", emulator::kScannerPeerPort);
    ASSERT_GE(fd, 0);
    address_ = "127.0.7.40";
    makeEngine();
    submit(smallScanRequest(1, 2, 0, saveFolder_.path()));

    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5'000), 1);
    uint8_t query[emulator::scanner_wire::kInfoQuery];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    ASSERT_EQ(recvfrom(fd, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&from), &fromLength),
              static_cast<ssize_t>(sizeof query));
    engine_->cancelScan();
    uint8_t answer[emulator::scanner_wire::kInfoReply] = {'N', 'E', 'T', 'D', emulator::scanner_wire::kInfoReplyMarker};
    std::memcpy(answer + 8, query + 8, 4);
    sendto(fd, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&from), fromLength);
    finishEngine();
    close(fd);
    // The window hears the cancel and that the job is over.
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Cancelled, JobDone}));
}

TEST_F(EngineCancelTest, CancelDuringTheConnectEndsWithCancelAndJobDone) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.41"));
    makeEngine();
    window_.onStatus = [engine = engine_.get()](int status) {
        if (status == Connected) engine->cancelScan();
    };
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, Cancelled, JobDone}));
    EXPECT_EQ(scannerCommandsAfterJobDone(), (std::vector<uint32_t>{emulator::kLoggedInfoQuery, kCancel, kJobDone}));
}

TEST_F(EngineCancelTest, CancelDuringTheReadinessWaitEndsWithCancelAndJobDone) {
    ScannerPeerFaults faults;
    faults.warmUpAnswers = 2;
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.42", faults));
    makeEngine();
    window_.onStatus = [engine = engine_.get()](int status) {
        if (status == WarmingUp) engine->cancelScan();
    };
    runJob(smallScanRequest(2, 2, 0, saveFolder_.path()));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, WarmingUp, WarmingUp, Cancelled, JobDone}));
    const auto commands = scannerCommandsAfterJobDone();
    EXPECT_FALSE(contains(commands, kGetParameter));
    EXPECT_FALSE(contains(commands, kStart));
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[commands.size() - 2], kCancel);
    EXPECT_EQ(commands.back(), kJobDone);
}

TEST_F(EngineCancelTest, CancelMidPageDeletesTheSavedPdf) {
    ScannerPeerFaults faults;
    faults.blockSize = 512;
    faults.blockFault = BlockFault::Stall;
    faults.faultBlock = 2;
    faults.stall = std::chrono::milliseconds(300);
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.43", faults));
    makeEngine();
    window_.onProgress = [engine = engine_.get()](uint64_t percentage) {
        if (percentage > 0) engine->cancelScan();
    };
    runJob(smallScanRequest(1, 2, 1, saveFolder_.path(), 300));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, Cancelled, JobDone}));
    const auto commands = scannerCommandsAfterJobDone();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[commands.size() - 2], kCancel);
    EXPECT_EQ(commands.back(), kJobDone);
    // The PDF was saved (the file number moved on), then deleted, never moved.
    EXPECT_EQ(preferences_.integerForKey("FILENUMBER"), 2);
    EXPECT_TRUE(sortedFileNames(saveFolder_.path()).empty());
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
}

class EngineDiskTest : public EngineFixture {};

TEST_F(EngineDiskTest, NotEnoughFreeSpaceStopsTheJobBeforeTheScan) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.50"));
    ImageScanDeviceSettings settings = quickSettings();
    std::vector<std::string> asked;
    std::mutex askedMutex;
    // A 300 x 240 colour page is 0.21 MB: three of them need more than 0.62 MB.
    settings.freeSpace = [&](const std::string& path) {
        std::lock_guard lock(askedMutex);
        asked.push_back(path);
        return path == saveFolder_.path() ? 0.6 : 1000.0;
    };
    makeEngine(settings);
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, DiskFull}));
    const auto commands = scannerCommands();
    EXPECT_FALSE(contains(commands, kGetParameter));
    EXPECT_FALSE(contains(commands, kJobDone));
    EXPECT_EQ(asked, (std::vector<std::string>{temporaryFolder_.path().string() + "/", saveFolder_.path()}));
}

TEST_F(EngineDiskTest, UnusableSaveFolderStopsTheJobBeforeTheScan) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.51"));
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path().string() + "/missing"));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, SaveFolderUnusable}));
    EXPECT_FALSE(contains(scannerCommands(), kGetParameter));
}

// A real full disk: the temporary folder on a tiny file system mounted in a
// mount namespace of this test's own.
TEST_F(EngineDiskTest, FullTemporaryFolderLosesThePageAndSaysSo) {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0)
        GTEST_SKIP() << "needs root and a mount namespace of its own (none with other threads running)";
    // A chroot whose / is no mount point cannot make it private, and some
    // sandboxes refuse a tmpfs: there is then no full disk to test against.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "cannot make the mounts private in this mount namespace: " << std::strerror(errno);
    if (mount("tmpfs", temporaryFolder_.path().c_str(), "tmpfs", 0, "size=8k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs on the temporary folder: " << std::strerror(errno);
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.52"));
    ImageScanDeviceSettings settings = quickSettings();
    settings.freeSpace = [](const std::string&) { return 1000.0; };  // the check is not what is tested here
    makeEngine(settings);
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path(), 300));
    umount(temporaryFolder_.path().c_str());
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, DiskFull, JobDone}));
    EXPECT_TRUE(sortedFileNames(saveFolder_.path()).empty());
}

}  // namespace
}  // namespace lumetor::scan
