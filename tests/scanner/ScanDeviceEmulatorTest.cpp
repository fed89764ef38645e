/*
 * Runs ScanDevice against an emulated scanner over loopback sockets and checks the status codes
 * the delegate receives, the commands the peer logs and the page bytes that arrive. A job
 * connects, checks readiness, fetches a job id, sets the page, starts the scan, reads the image
 * and then closes the page and the job. ScannerPeerFaults makes the peer misbehave at a chosen
 * step, so that each failure can be matched to its code and to the time it takes. The
 * parameterized suite at the end does the same for faults within the image blocks. Tests use
 * separate addresses so that their peers do not meet.
 */
#include "ScanStatusCodes.h"
#include "ScannerTestSupport.h"

#include <atomic>
#include <thread>

namespace lumetor::scan {
namespace {

using namespace lumetor::testing;
using emulator::BlockFault;
using emulator::ScannerPeerFaults;
using Clock = std::chrono::steady_clock;

class ScanDeviceTest : public ScannerFixture {};

TEST_F(ScanDeviceTest, FlatbedJobRunsTheWholeProtocol) {
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.1"));
    bool gotAnswer = false;
    // Opened with true for the information query; connectJob then makes the connection for the
    // job. Both connections report status 1, hence the two leading 1s in the expected list.
    ASSERT_TRUE(device_.connect(address_, true));
    EXPECT_TRUE(device_.checkScannerAttributeBlcok([&](const tagResponseDeviceInfo& info) {
        gotAnswer = info.hasNetworkId(reinterpret_cast<const uint8_t*>("NETD")) && info.ScannerType() == 3;
    }));
    EXPECT_TRUE(gotAnswer);
    ASSERT_TRUE(connectJob());
    ASSERT_TRUE(device_.checkScanStatusIgnorePaperEmpty(true));
    device_.setPaperSource(1);
    EXPECT_EQ(device_.getScannerParameter().JobIdentify, emulator::kScannerPeerJobId);
    ASSERT_TRUE(device_.setScanParameter(smallPage(24)));
    ASSERT_TRUE(device_.startScan());
    ASSERT_TRUE(device_.getImageData());
    ASSERT_TRUE(device_.pageScanDone());
    ASSERT_TRUE(device_.jobScanDone());
    device_.disconnect();

    EXPECT_EQ(delegate_.statuses, (std::vector<int>{1, 1, 3, 4, 5}));
    EXPECT_EQ(delegate_.bytes, peer_->lastPage());
    EXPECT_EQ(delegate_.pageEnds, 1);
    // The peer logs commands on its own side, so the last one may arrive after jobScanDone has
    // returned. Without this wait the list below could lack 13.
    ASSERT_TRUE(peer_->waitForCommand(13, std::chrono::seconds(2)));
    EXPECT_EQ(peer_->commandWords(), (std::vector<uint32_t>{emulator::kLoggedInfoQuery, 1, 2, 3, 4, 30, 13}));
    for (const auto& c : peer_->commands()) {
        // These commands come after the job id was fetched and must carry it as their second word.
        if (c.command == 3 || c.command == 4 || c.command == 30 || c.command == 13) {
            EXPECT_EQ(c.secondWord, emulator::kScannerPeerJobId) << c.command;
        }
    }
}

TEST_F(ScanDeviceTest, InformationAnswerWithAWrongTimeEchoIsNoAnswer) {
    ScannerPeerFaults faults;
    faults.infoWrongTimeEcho = true;
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.2", faults));
    ASSERT_TRUE(device_.connect(address_, true));
    // Starts at 1 so that a 0 afterwards proves the callback did run, with an empty id, even
    // though the check fails.
    uint32_t seenId = 1;
    EXPECT_FALSE(
        device_.checkScannerAttributeBlcok([&](const tagResponseDeviceInfo& info) { seenId = info.networkIdWord(); }));
    EXPECT_EQ(seenId, 0u);
}

TEST_F(ScanDeviceTest, InformationAnswerReportsDeviceStates) {
    struct Case {
        uint8_t deviceStatus;
        bool busy;
        bool ignoreBusy;
        bool want;
        int status;
    };
    // Bit 0x01 is an open cover, 0x02 a feeder jam and 0x04 a paper jam. With 0x03 two bits are
    // set and the cover is the one reported. A status of 0 means that no error code is expected.
    const Case cases[] = {
        {0x01, false, false, false, scan_status::CoverOpen},  {0x02, false, false, false, scan_status::FeederPaperJam},
        {0x04, false, false, false, scan_status::PaperJam},   {0x03, false, false, false, scan_status::CoverOpen},
        {0x00, true, false, false, scan_status::ScannerBusy}, {0x00, true, true, true, 0},
    };
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.3"));
    // Frees the address, because each case starts a peer of its own there with its own faults.
    peer_->stop();
    int n = 0;
    for (const auto& c : cases) {
        ScannerPeerFaults faults;
        faults.infoDeviceStatus = c.deviceStatus;
        faults.infoBusy = c.busy;
        emulator::ScannerPeer peer(faults);
        ASSERT_TRUE(peer.start("127.0.3.3"));
        // A new delegate and device for each case, so codes from the case before cannot satisfy
        // the check.
        RecordingDelegate delegate;
        ScanDevice device(kScannerNetworkId);
        device.setDelegate(&delegate);
        device.setWaits(quickDeviceWaits());
        ASSERT_TRUE(device.connect(address_, true));
        EXPECT_EQ(device.checkScannerInfo(nullptr, c.ignoreBusy), c.want) << n;
        if (c.status != 0)
            EXPECT_EQ(delegate.statuses.back(), c.status) << n;
        else
            EXPECT_EQ(delegate.statuses, (std::vector<int>{1})) << n;
        device.disconnect();
        peer.stop();
        ++n;
    }
}

TEST_F(ScanDeviceTest, WarmUpThenReady) {
    ScannerPeerFaults faults;
    // Three warming answers and then a ready one make four status commands but three reports of
    // code 2, since being ready reports nothing.
    faults.warmUpAnswers = 3;
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.4", faults));
    ASSERT_TRUE(connectJob());
    EXPECT_TRUE(device_.checkScanStatusIgnorePaperEmpty(true));
    EXPECT_EQ(delegate_.statuses, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(peer_->commandWords(), (std::vector<uint32_t>{1, 1, 1, 1}));
}

TEST_F(ScanDeviceTest, WarmUpPastTheLimit) {
    ScannerPeerFaults faults;
    faults.warmUpForever = true;
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.5", faults));
    ASSERT_TRUE(connectJob());
    device_.setTimeoutBeforeScan(1);
    EXPECT_FALSE(device_.checkScanStatusIgnorePaperEmpty(true));
    EXPECT_TRUE(delegate_.saw(scan_status::WarmingUp));
    // A scanner that answers but stays cold ends with WarmUpTimeout, unlike a silent one, which
    // gives -3.
    EXPECT_EQ(delegate_.statuses.back(), scan_status::WarmUpTimeout);
}

TEST_F(ScanDeviceTest, StaleStatusAnswersAreSkipped) {
    ScannerPeerFaults faults;
    // The old answer must be dropped without a report, which leaves a single 2 for the one real
    // warm-up answer.
    faults.staleStatusFirst = true;
    faults.warmUpAnswers = 1;
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.6", faults));
    ASSERT_TRUE(connectJob());
    EXPECT_TRUE(device_.checkScanStatusIgnorePaperEmpty(true));
    EXPECT_EQ(delegate_.statuses, (std::vector<int>{1, 2}));
}

TEST_F(ScanDeviceTest, ReadinessFailuresGiveTheirCodes) {
    // The jam, cover and empty feeder cases pass false for ignorePaperEmpty; busy is refused even
    // with true.
    struct Case {
        const char* name;
        ScannerPeerFaults faults;
        bool ignorePaperEmpty;
        int status;
    };
    ScannerPeerFaults busy, jam, cover, empty;
    busy.busy = true;
    jam.jamAtSheet = 1;
    cover.coverOpenAtSheet = 1;
    empty.sheets = 0;
    const Case cases[] = {
        {"busy", busy, true, scan_status::ScannerBusy},
        {"jam", jam, false, scan_status::PaperJam},
        {"cover open", cover, false, scan_status::CoverOpen},
        {"feeder empty", empty, false, scan_status::FeederEmpty},
    };
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.7"));
    // The cases reuse this address for their own peers, so the fixture's peer has to let go of it
    // first.
    peer_->stop();
    for (const auto& c : cases) {
        emulator::ScannerPeer peer(c.faults);
        ASSERT_TRUE(peer.start("127.0.3.7"));
        RecordingDelegate delegate;
        ScanDevice device(kScannerNetworkId);
        device.setDelegate(&delegate);
        device.setWaits(quickDeviceWaits());
        ASSERT_TRUE(device.connect(address_, false)) << c.name;
        EXPECT_FALSE(device.checkScanStatusIgnorePaperEmpty(c.ignorePaperEmpty)) << c.name;
        EXPECT_EQ(delegate.statuses.back(), c.status) << c.name;
        device.disconnect();
        peer.stop();
    }
}

TEST_F(ScanDeviceTest, FeederJamsAtTheNamedSheet) {
    ScannerPeerFaults faults;
    faults.sheets = 2;
    // Two sheets scan normally and the fault waits at the third. The check after the first page
    // (sheet 0) succeeds; the one after the second must fail with PaperJam, although the feeder
    // has also run out by then.
    faults.jamAtSheet = 3;
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.8", faults));
    ASSERT_TRUE(connectJob());
    device_.setPaperSource(2);
    ASSERT_TRUE(device_.checkScanStatusIgnorePaperEmpty(false));
    for (int sheet = 0; sheet < 2; ++sheet) {
        ASSERT_TRUE(scanOnePage()) << sheet;
        ASSERT_TRUE(device_.pageScanDone());
        const bool more = device_.checkScanStatusIgnorePaperEmpty(false);
        EXPECT_EQ(more, sheet == 0) << sheet;
    }
    EXPECT_EQ(delegate_.statuses.back(), scan_status::PaperJam);
    EXPECT_EQ(delegate_.pageEnds, 2);
}

TEST_F(ScanDeviceTest, SilentScannerRunsOutTheWaits) {
    ScannerPeerFaults faults;
    faults.statusSilent = true;
    faults.parameterSilent = true;
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.13", faults));
    ASSERT_TRUE(connectJob());
    // Both limits are cut to one second, so the two waits below end quickly but can still be
    // measured.
    device_.setTimeoutBeforeScan(1);
    device_.setTimeoutDuringScan(1);
    auto before = Clock::now();
    EXPECT_FALSE(device_.checkScanStatusIgnorePaperEmpty(true));
    EXPECT_GE(Clock::now() - before, std::chrono::seconds(1));
    EXPECT_EQ(delegate_.statuses, (std::vector<int>{1, -3}));

    before = Clock::now();
    // A job id of 0 is how a failed parameter query shows. It adds a second -3 to the one from the
    // status check.
    EXPECT_EQ(device_.getScannerParameter().JobIdentify, 0u);
    EXPECT_GE(Clock::now() - before, std::chrono::seconds(1));
    EXPECT_EQ(delegate_.statuses, (std::vector<int>{1, -3, -3}));
}

TEST_F(ScanDeviceTest, ScannerThatHangsUpEndsTheWaitsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.14"));
    ASSERT_TRUE(connectJob());
    // The connection is already open, so the device learns of the loss while it waits. The codes
    // match those of a silent scanner, but both calls together must end in under two seconds.
    peer_->stop();
    const auto before = Clock::now();
    EXPECT_FALSE(device_.checkScanStatusIgnorePaperEmpty(true));
    EXPECT_EQ(device_.getScannerParameter().JobIdentify, 0u);
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(2));
    EXPECT_EQ(delegate_.statuses, (std::vector<int>{1, -3, -3}));
}

TEST_F(ScanDeviceTest, JobOverIPv6Loopback) {
    // One IPv6 case, on its own port so that it meets no other test's peer.
    constexpr uint16_t kIPv6TestPort = 53551;
    // This test starts its own peer instead of calling startPeer, so it sets the waits, port and
    // delegate itself.
    setScannerTransportWaits(quickTransportWaits());
    emulator::ScannerPeer peer;
    ASSERT_TRUE(peer.start("::1", kIPv6TestPort));
    device_.setPort(kIPv6TestPort);
    device_.setDelegate(&delegate_);
    device_.setWaits(quickDeviceWaits());
    // The first connection names the interface after the address and the second leaves it out;
    // both forms must work.
    ASSERT_TRUE(device_.connect("::1%lo", true));
    EXPECT_TRUE(device_.checkScannerAttributeBlcok(nullptr));
    ASSERT_TRUE(device_.connect("::1", false));
    device_.setTimeoutDuringScan(3);
    EXPECT_TRUE(device_.checkScanStatusIgnorePaperEmpty(true));
    EXPECT_TRUE(scanOnePage());
    EXPECT_EQ(delegate_.bytes, peer.lastPage());
    device_.disconnect();
    peer.stop();
}

TEST_F(ScanDeviceTest, JobIdZeroMeansNoJob) {
    ScannerPeerFaults faults;
    faults.jobIdZero = true;
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.9", faults));
    ASSERT_TRUE(connectJob());
    EXPECT_EQ(device_.getScannerParameter().JobIdentify, 0u);
    // The stored id must be 0 as well as the returned one, so that later calls do not see a job.
    EXPECT_EQ(device_.jobIdentify(), 0u);
}

TEST_F(ScanDeviceTest, RefusedConnectionIsNoConnection) {
    ScannerPeerFaults faults;
    faults.refuseConnection = true;
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.10", faults));
    EXPECT_FALSE(connectJob());
    // The list holds one code: a failed connection must not report the 1 of a successful one.
    EXPECT_EQ(delegate_.statuses, (std::vector<int>{scan_status::NoConnection}));
}

TEST_F(ScanDeviceTest, CancelAlwaysReportsAndPauses) {
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.11"));
    ASSERT_TRUE(connectJob());
    ASSERT_NE(device_.getScannerParameter().JobIdentify, 0u);
    const auto before = Clock::now();
    EXPECT_TRUE(device_.cancelScan());
    // cancelScan itself takes at least a second, even though the scanner is answering.
    EXPECT_GE(Clock::now() - before, std::chrono::seconds(1));
    EXPECT_TRUE(device_.jobScanDone());
    EXPECT_EQ(delegate_.statuses, (std::vector<int>{1, -9, 5}));
    ASSERT_TRUE(peer_->waitForCommand(13, std::chrono::seconds(2)));
    // No status check was made here, so the log starts with the parameter query 2, followed by 12
    // for the cancel and 13 for the end of the job.
    EXPECT_EQ(peer_->commandWords(), (std::vector<uint32_t>{2, 12, 13}));

    // Once the scanner is gone, the commands are not sent, but the codes still come.
    peer_->stop();
    device_.disconnect();
    // A fresh delegate separates the code of this last call from those already recorded.
    RecordingDelegate after;
    device_.setDelegate(&after);
    EXPECT_FALSE(device_.jobScanDone());
    EXPECT_EQ(after.statuses, (std::vector<int>{5}));
}

TEST_F(ScanDeviceTest, StopEndsTheDataWait) {
    ScannerPeerFaults faults;
    faults.blockFault = BlockFault::Stall;
    faults.faultBlock = 0;
    // Longer than the test allows the read to take, so finishing in time proves that the stop
    // ended it and not the arrival of data.
    faults.stall = std::chrono::milliseconds(2'000);
    ASSERT_NO_FATAL_FAILURE(startPeer("127.0.3.12", faults));
    ASSERT_TRUE(connectJob());
    ASSERT_NE(device_.getScannerParameter().JobIdentify, 0u);
    ASSERT_TRUE(device_.setScanParameter(smallPage()));
    ASSERT_TRUE(device_.startScan());
    // Asked again until the read has ended: getImageData clears the flag when
    // it begins, so a single early stop on a loaded machine would be lost.
    std::atomic<bool> readEnded{false};
    std::thread stopper([&] {
        while (!readEnded) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            device_.stopGetImageData();
        }
    });
    const auto before = Clock::now();
    EXPECT_FALSE(device_.getImageData());
    // Must be set before the join, or the stopper would loop forever. The check above is an EXPECT
    // for the same reason: leaving the test there would destroy a thread that is still joinable,
    // which terminates the program.
    readEnded = true;
    stopper.join();
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(2));
    // A requested stop must not be reported as a timeout.
    EXPECT_FALSE(delegate_.saw(scan_status::TimeoutOrSendFailure));
}

// The fault starts at faultBlock, counted from 0. When pageComplete is true, endsAtOnce is not
// looked at.
struct BlockFaultCase {
    const char* name;
    BlockFault fault;
    int faultBlock;
    bool pageComplete;
    bool endsAtOnce;  // no wait for the page limit
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then print the case name instead of raw bytes.
void PrintTo(const BlockFaultCase& c, std::ostream* os) { *os << c.name; }

class BlockFaultTest : public ScannerFixture, public ::testing::WithParamInterface<std::pair<int, BlockFaultCase>> {};

TEST_P(BlockFaultTest, PageReadHandlesTheFault) {
    const auto& [n, c] = GetParam();
    ScannerPeerFaults faults;
    faults.blockFault = c.fault;
    faults.faultBlock = c.faultBlock;
    faults.stall = std::chrono::milliseconds(700);  // longer than the read wait
    // Small blocks spread the page over several of them, so that faults at block 1 or 2 have a
    // block to hit.
    faults.blockSize = 256;
    const std::string address = "127.0.3." + std::to_string(20 + n);
    ASSERT_NO_FATAL_FAILURE(startPeer(address.c_str(), faults));
    ASSERT_TRUE(connectJob());
    // The stall of 700 ms fits within these two seconds, so a stalled page can still complete. The
    // same two seconds are the bound for the timing checks below.
    device_.setTimeoutDuringScan(2);
    const auto before = Clock::now();
    const bool complete = scanOnePage();
    const auto took = Clock::now() - before;
    EXPECT_EQ(complete, c.pageComplete);
    if (c.pageComplete) {
        const auto page = peer_->lastPage();
        // Damaged image data is passed on as it came: the size agrees with the page sent, the
        // content does not.
        if (c.fault == BlockFault::CorruptJpeg) {
            EXPECT_EQ(delegate_.bytes.size(), page.size());
            EXPECT_NE(delegate_.bytes, page);
        } else {
            EXPECT_EQ(delegate_.bytes, page);
        }
        EXPECT_EQ(delegate_.pageEnds, 1);
        EXPECT_EQ(std::count(delegate_.lengths.begin(), delegate_.lengths.end(), 0u), 0);
        // An empty block is left out, but its index is still used up. With faultBlock 1 the
        // delegate sees 0, 2, 3 and so on, so entry 1 must hold index 2.
        for (size_t i = 0; i < delegate_.indices.size(); ++i)
            EXPECT_EQ(delegate_.indices[i], c.fault == BlockFault::ZeroSize && i >= size_t(c.faultBlock) ? i + 1 : i);
    } else {
        EXPECT_EQ(delegate_.statuses.back(), scan_status::TimeoutOrSendFailure);
        EXPECT_EQ(delegate_.pageEnds, 0);
        // A bad index, an excessive size or a closed connection ends the read early. A bad magic
        // or a missing last flag keeps it waiting until the limit.
        if (c.endsAtOnce)
            EXPECT_LT(took, std::chrono::seconds(2));
        else
            EXPECT_GE(took, std::chrono::seconds(2));
    }
    if (c.fault == BlockFault::Stall || c.fault == BlockFault::HeaderSplitStall) {
        // The data wait asked the information query while the scanner stalled.
        const auto words = peer_->commandWords();
        // Connecting for a job does not log this query, as the command lists of the tests above
        // show, so finding it here points to the data wait.
        EXPECT_NE(std::find(words.begin(), words.end(), emulator::kLoggedInfoQuery), words.end());
    }
}

const BlockFaultCase kBlockFaults[] = {
    {"none", BlockFault::None, 0, true, true},
    {"stall", BlockFault::Stall, 2, true, true},
    {"header split across a stall", BlockFault::HeaderSplitStall, 1, true, true},
    {"bad magic", BlockFault::BadMagic, 1, false, false},
    {"corrupt jpeg", BlockFault::CorruptJpeg, 1, true, true},
    {"missing last flag", BlockFault::MissingLastFlag, 0, false, false},
    {"skipped index", BlockFault::SkipIndex, 2, false, true},
    {"repeated index", BlockFault::RepeatIndex, 2, false, true},
    {"index 768", BlockFault::IndexTooLarge, 1, false, true},
    {"empty block", BlockFault::ZeroSize, 1, true, true},
    {"size far too large", BlockFault::SizeTooLarge, 1, false, true},
    {"closed mid-page", BlockFault::CloseMidPage, 1, false, true},
};

std::vector<std::pair<int, BlockFaultCase>> numberedFaults() {
    std::vector<std::pair<int, BlockFaultCase>> out;
    int n = 0;
    for (const auto& c : kBlockFaults) out.emplace_back(n++, c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Faults, BlockFaultTest, ::testing::ValuesIn(numberedFaults()), [](const auto& info) {
    // GoogleTest accepts letters, digits and underscores in these names, so "bad magic" becomes
    // "bad_magic". Case names must stay distinct after that change.
    std::string name = info.param.second.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
}  // namespace lumetor::scan
