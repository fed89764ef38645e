// A scanner that sends damaged data, trickles, never ends a page or never runs
// out of paper, and faults on the engine's own threads: what the window hears,
// what is saved, and that nothing is left in the temporary folder.
#include "EngineTestSupport.h"
#include "FolderListing.h"

#include <algorithm>
#include <new>

namespace lumetor::scan {
namespace {

using lumetor::testing::EngineFixture;
using lumetor::testing::quickSettings;
using lumetor::testing::ScratchFolder;
using lumetor::testing::smallScanRequest;
using lumetor::testing::sortedFileNames;

using emulator::BlockFault;
using emulator::ScannerPeerFaults;
using namespace scan_status;

constexpr uint32_t kJobDone = 13;
constexpr auto kScannerCommandWait = std::chrono::seconds(5);

int count(const std::vector<int>& statuses, int status) {
    return static_cast<int>(std::count(statuses.begin(), statuses.end(), status));
}

class EngineHostileScannerTest : public EngineFixture {};

// A block whose bytes are replaced by noise: libjpeg fills the rest of the page
// with grey and says so only in a warning. The page is lost, not saved as good.
TEST_F(EngineHostileScannerTest, DamagedBlockLosesThePageAndSaysSo) {
    struct Case {
        const char* address;
        int saveFormat;
    };
    const Case cases[] = {{"127.0.15.1", 0}, {"127.0.15.2", 1}, {"127.0.15.3", 2}};
    for (const auto& c : cases) {
        ScratchFolder folder;
        ScannerPeerFaults faults;
        faults.blockSize = 1024;
        faults.blockFault = BlockFault::RandomBytes;
        faults.faultBlock = 2;
        if (peer_) peer_->stop();
        ASSERT_NO_FATAL_FAILURE(startScanner(c.address, faults));
        const auto before = window_.statuses().size();
        runJob(smallScanRequest(1, 2, c.saveFormat, folder.path(), 300));
        const auto all = window_.statuses();
        EXPECT_EQ(std::vector<int>(all.begin() + long(before), all.end()),
                  (std::vector<int>{Connected, PageStarted, TimeoutOrSendFailure, JobDone}))
            << c.saveFormat;
        EXPECT_TRUE(sortedFileNames(folder.path()).empty()) << c.saveFormat;
        EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty()) << c.saveFormat;
    }
}

// The harmless warnings (bytes before a marker) do not cost the page.
TEST_F(EngineHostileScannerTest, ExtraneousBytesBeforeAMarkerKeepThePage) {
    ScannerPeerFaults faults;
    faults.blockSize = 1024;
    faults.blockFault = BlockFault::BytesBeforeEndMarker;
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.15.4", faults));
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path(), 300));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, PageDone, JobDone}));
    EXPECT_EQ(sortedFileNames(saveFolder_.path()).size(), 1u);
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
}

// The connection drops inside the second sheet of a PDF job: the first page
// is saved as the job's document; nothing of the second stays behind.
TEST_F(EngineHostileScannerTest, PageCutMidPdfLeavesNoPartialPageBehind) {
    ScannerPeerFaults faults;
    faults.sheets = 3;
    faults.blockSize = 1024;
    faults.blockFault = BlockFault::CloseMidPage;
    faults.faultBlock = 3;
    faults.faultSheet = 2;
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.15.5", faults));
    runJob(smallScanRequest(2, 2, 1, saveFolder_.path(), 300));
    EXPECT_EQ(window_.statuses(),
              (std::vector<int>{Connected, PageStarted, PageDone, PageStarted, TimeoutOrSendFailure, JobDone}));
    const auto saved = sortedFileNames(saveFolder_.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].find(".pdf"), std::string::npos);
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
}

// Blocks keep coming, none marked last: the page ends once its compressed data
// is far beyond what its pixels can need, long before 768 blocks have come.
TEST_F(EngineHostileScannerTest, EndlessPageDataEndsThePageEarly) {
    ScannerPeerFaults faults;
    faults.blockFault = BlockFault::EndlessData;
    faults.blockSize = 256 * 1024;
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.15.6", faults));
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, TimeoutOrSendFailure, JobDone}));
    // 768 blocks would be 192 MiB; the page is 0.2 MB of pixels. The socket
    // buffers hold a few MiB more than the engine read.
    constexpr uint64_t kFarLessThanAllBlocks = 32ull * 1024 * 1024;
    EXPECT_LT(peer_->bytesStreamed(), kFarLessThanAllBlocks);
    EXPECT_TRUE(sortedFileNames(saveFolder_.path()).empty());
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
}

// One byte at a time, each just within the read's wait: the page's limit ends
// it all the same, while the scanner is still trickling.
TEST_F(EngineHostileScannerTest, TricklingScannerMeetsThePageLimit) {
    ScannerPeerFaults faults;
    faults.blockFault = BlockFault::Trickle;
    faults.faultBlock = 0;
    faults.stall = std::chrono::milliseconds(100);  // the test's read wait is 300 ms
    faults.trickleBytes = 100;                      // 10 s; the test's page limit is 3 s
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.15.7", faults));
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, TimeoutOrSendFailure, JobDone}));
    ASSERT_TRUE(peer_->waitForCommand(kJobDone, kScannerCommandWait));
    EXPECT_LT(peer_->trickledBytesAt(kJobDone), faults.trickleBytes);
    EXPECT_TRUE(sortedFileNames(saveFolder_.path()).empty());
}

TEST_F(EngineHostileScannerTest, CancelStopsATricklingRead) {
    ScannerPeerFaults faults;
    faults.blockFault = BlockFault::Trickle;
    faults.faultBlock = 0;
    faults.stall = std::chrono::milliseconds(100);
    faults.trickleBytes = 100;
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.15.8", faults));
    makeEngine();
    window_.onStatus = [engine = engine_.get()](int status) {
        if (status == PageStarted) engine->cancelScan();
    };
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, Cancelled, JobDone}));
    ASSERT_TRUE(peer_->waitForCommand(kJobDone, kScannerCommandWait));
    EXPECT_LT(peer_->trickledBytesAt(kJobDone), faults.trickleBytes);
}

// A feeder that always reports paper: the disk space is checked before every
// page, and the job ends with -11 when it runs short.
TEST_F(EngineHostileScannerTest, FeederThatNeverEmptiesStopsWhenTheDiskFills) {
    ScannerPeerFaults faults;
    faults.feederNeverEmpties = true;
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.15.9", faults));
    ImageScanDeviceSettings settings = quickSettings();
    std::atomic<int> asked{0};
    // Both folders are asked before each page: room for the first two pages only.
    settings.freeSpace = [&asked](const std::string&) { return ++asked > 4 ? 0.1 : 1000.0; };
    makeEngine(settings);
    // Without the check the job would run for ever: the test cuts it short.
    std::atomic<int> pages{0};
    window_.onStatus = [engine = engine_.get(), &pages](int status) {
        if (status == PageDone && ++pages > 4) engine->cancelScan();
    };
    runJob(smallScanRequest(2, 2, 0, saveFolder_.path()));
    EXPECT_EQ(window_.statuses(),
              (std::vector<int>{Connected, PageStarted, PageDone, PageStarted, PageDone, DiskFull, JobDone}));
    EXPECT_EQ(sortedFileNames(saveFolder_.path()).size(), 2u);
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
}

// An exception on the job thread or on the decoder thread ends the job with
// its error status; the program goes on.
TEST_F(EngineHostileScannerTest, ExceptionOnAnEngineThreadEndsTheJob) {
    {
        ASSERT_NO_FATAL_FAILURE(startScanner("127.0.15.10"));
        ImageScanDeviceSettings settings = quickSettings();
        settings.freeSpace = [](const std::string&) -> double { throw std::bad_alloc(); };
        makeEngine(settings);
        runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
        EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, OutOfMemory}));
    }
    peer_->stop();
    {
        ScratchFolder folder;
        const auto before = window_.statuses().size();
        ASSERT_NO_FATAL_FAILURE(startScanner("127.0.15.11"));
        makeEngine();
        // The progress call runs on the decoder thread.
        window_.onProgress = [](uint64_t percentage) {
            if (percentage > 0) throw std::bad_alloc();
        };
        runJob(smallScanRequest(1, 2, 0, folder.path()));
        window_.onProgress = nullptr;
        const auto all = window_.statuses();
        const std::vector<int> job(all.begin() + long(before), all.end());
        EXPECT_EQ(job, (std::vector<int>{Connected, PageStarted, OutOfMemory, JobDone}));
        EXPECT_EQ(count(job, PageDone), 0);
        EXPECT_TRUE(sortedFileNames(folder.path()).empty());
    }
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
}

}  // namespace
}  // namespace lumetor::scan
