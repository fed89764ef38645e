// Whole jobs of the engine against the emulated scanner: status sequences, the
// commands the scanner saw, and the files that came out.
#include "EngineTestSupport.h"
#include "FolderListing.h"
#include "JpegTestImages.h"
#include "TempDebugLog.h"
#include "ScannerTestSupport.h"
#include "TiffReader.h"
#include "WaitUntil.h"

#include "ImageTransform.h"
#include "MainThread.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <stdio.h>
#include <jpeglib.h>

namespace lumetor::scan {
namespace {

using namespace lumetor::testing;
using emulator::kLoggedInfoQuery;
using namespace scan_status;

// These are the words the emulated scanner logs, a different numbering from the window's statuses:
// the command kPageDone is 30 while the status PageDone is 4, and kJobDone is 13 while JobDone is
// 5. Where a test spells a status list as 1, 3, 4, 5 it means Connected, PageStarted, PageDone,
// JobDone.
constexpr uint32_t kStatus = 1, kGetParameter = 2, kSetParameter = 3, kStart = 4, kCancel = 12, kJobDone = 13,
                   kPageDone = 30;
// How long a test waits for the engine's answer: a status, a query's handler.
constexpr auto kAnswerPatience = std::chrono::seconds(20);

// `read` stays false unless libjpeg accepted the header, so a test asserts it before trusting the
// zeros in the other fields.
struct JpegFileInfo {
    bool read = false;
    uint32_t width = 0, height = 0, components = 0;
    int densityUnit = 0, xDensity = 0, yDensity = 0;
};

// Parses the header without decoding any pixels. The result holds plain copies of the numbers, so
// it outlives both the decoder and the file's bytes.
JpegFileInfo jpegFileInfo(const std::string& path) {
    JpegFileInfo info;
    const auto bytes = readFileBytes(path);
    // libjpeg treats an empty memory source as a fatal error, so a missing or empty file has to
    // leave here, with `read` false.
    if (bytes.empty()) return info;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before the decoder is created, because creation already
    // reports its errors through it.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from this buffer and takes no copy: `bytes` has to live until the
    // decoder is destroyed.
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        info = {true,
                cinfo.image_width,
                cinfo.image_height,
                static_cast<uint32_t>(cinfo.num_components),
                cinfo.density_unit,
                cinfo.X_density,
                cinfo.Y_density};
    }
    jpeg_destroy_decompress(&cinfo);
    return info;
}

class EngineJobTest : public EngineFixture {};

TEST_F(EngineJobTest, FlatbedJpegScanRunsTheWholeJob) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.1"));
    // The arguments are the source (1 is the flatbed), the colour mode (2 gives three components,
    // 1 gives grey), the file format (0 JPEG, 1 PDF, 2 TIFF) and the save folder. A fifth sets the
    // resolution.
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));

    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, PageDone, JobDone}));
    // A flatbed job asks the status once, before the page. A feeder job asks again after each
    // page, to learn whether another sheet is waiting.
    EXPECT_EQ(scannerCommandsAfterJobDone(), (std::vector<uint32_t>{kLoggedInfoQuery, kStatus, kGetParameter,
                                                                    kSetParameter, kStart, kPageDone, kJobDone}));
    EXPECT_EQ(pagesStarted_, 1);
    const auto files = sortedFileNames(saveFolder_.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(scan_\d{8}_\d{6}\.jpg)"))) << files[0];
    const JpegFileInfo info = jpegFileInfo(saveFolder_.path().string() + "/" + files[0]);
    ASSERT_TRUE(info.read);
    // The file has the requested size, not the scanned one: the scanner delivers 300 x 240 pixels,
    // and the engine reduces them by three to 100 x 80.
    EXPECT_EQ(info.width, 100u);
    EXPECT_EQ(info.height, 80u);
    EXPECT_EQ(info.components, 3u);
    // Density unit 1 means dots per inch, so the two densities below must equal the requested 100
    // dpi.
    EXPECT_EQ(info.densityUnit, 1);
    EXPECT_EQ(info.xDensity, 100);
    EXPECT_EQ(info.yDensity, 100);
    const auto progress = window_.progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0u);
    EXPECT_EQ(progress.back(), 100u);
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
}

// Every status is logged once, when it is raised: the job-done that waits for
// its command to go out is not logged a second time when it is passed on. Each
// move of the job from step to step is logged too.
TEST_F(EngineJobTest, DebugLogHasEachStatusOnceAndTheRequestLines) {
    TempDebugLog log;
    ASSERT_TRUE(log.ready);
    // Logging has to be on before the job starts, or the first move, from Querying to Connecting,
    // would be missing.
    log.switchOn();
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.7"));
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));
    // The expected log lines below are those of a job that succeeds, so any other outcome stops
    // the test here.
    ASSERT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, PageDone, JobDone}));

    std::vector<std::string> statusLines;
    std::vector<std::string> requestLines;
    std::vector<std::string> stateLines;
    for (const auto& message : log.messages()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. Each list keeps its own order; how the three kinds of line interleave is
        // not checked, and other messages are ignored.
        if (message.rfind("scanDeviceStatus: ", 0) == 0) statusLines.push_back(message);
        if (message.rfind("scan job: ", 0) == 0) stateLines.push_back(message);
        if (message.rfind("User:", 0) == 0 || message.rfind("HW:", 0) == 0) requestLines.push_back(message);
    }
    EXPECT_EQ(statusLines,
              (std::vector<std::string>{"scanDeviceStatus: statusCode: 1", "scanDeviceStatus: statusCode: 3",
                                        "scanDeviceStatus: statusCode: 4", "scanDeviceStatus: statusCode: 5"}));
    // 100 x 80 at 100 dpi is scanned as 300 x 240, sent as 300 x 240.
    EXPECT_EQ(requestLines,
              (std::vector<std::string>{"User:imageInfo.widthPixels=100", "User:imageInfo.heightPixels=80",
                                        "HW:scanParameters.WidthPixels=300", "HW:scanParameters.HeightPixels=240"}));
    // One line for each move of the job from step to step.
    EXPECT_EQ(stateLines,
              (std::vector<std::string>{"scan job: Querying -> Connecting", "scan job: Connecting -> Checking",
                                        "scan job: Checking -> AskingJob", "scan job: AskingJob -> Scanning",
                                        "scan job: Scanning -> Saving", "scan job: Saving -> Ending",
                                        "scan job: Ending -> Ended"}));
}

// Searches the raw bytes of the PDF, so it finds a box only where the page dictionary is stored
// uncompressed and the box starts at 0 0. "/MediaBox [0 0 72 57.6]" gives "72x57.6". A file that
// cannot be opened gives an empty list.
std::vector<std::string> pdfMediaBoxes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> boxes;
    const std::regex box(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), box); it != std::sregex_iterator(); ++it)
        boxes.push_back((*it)[1].str() + "x" + (*it)[2].str());
    return boxes;
}

TEST_F(EngineJobTest, PdfAndTiffFilesCarryTheirSizesAndDensities) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.2"));
    runJob(smallScanRequest(1, 1, 1, saveFolder_.path()));
    // A TIFF job from a second engine on the same scanner.
    ScratchFolder tiffFolder;
    emulator::ScannerPeerFaults faults;
    // The sheets lie in the feeder and the job scans from the flatbed, so the result is still one
    // page.
    faults.sheets = 2;
    // The first peer has to let go of the address before another one starts on it.
    peer_->stop();
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.2", faults));
    runJob(smallScanRequest(1, 2, 2, tiffFolder.path(), 200));

    // The window collects across both jobs, hence the same four statuses twice.
    EXPECT_EQ(window_.statuses(), (std::vector<int>{1, 3, 4, 5, 1, 3, 4, 5}));
    const auto pdfs = sortedFileNames(saveFolder_.path());
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_TRUE(std::regex_match(pdfs[0], std::regex(R"(scan_\d{8}_\d{6}\.pdf)"))) << pdfs[0];
    // 100 x 80 pixels at 100 dpi: 72 x 57.6 points.
    EXPECT_EQ(pdfMediaBoxes(saveFolder_.path().string() + "/" + pdfs[0]), std::vector<std::string>{"72x57.6"});
    // The one PDF moved the number on to 2; the TIFF job that followed left it there.
    EXPECT_EQ(preferences_.integerForKey("FILENUMBER"), 2);

    const auto tiffs = sortedFileNames(tiffFolder.path());
    ASSERT_EQ(tiffs.size(), 1u);
    EXPECT_TRUE(std::regex_match(tiffs[0], std::regex(R"(scan_\d{8}_\d{6}\.tiff)"))) << tiffs[0];
    const auto tiff = readTiffPage(tiffFolder.path() / tiffs[0]);
    ASSERT_TRUE(tiff.has_value());
    // The area is that of the 100 dpi request, 1 x 0.8 inch, so 200 dpi gives 200 x 160 pixels.
    EXPECT_EQ(tiff->width, 200u);
    EXPECT_EQ(tiff->height, 160u);
    EXPECT_EQ(tiff->resolutionUnit, RESUNIT_INCH);
    EXPECT_EQ(tiff->samplesPerPixel, 3);
    EXPECT_FLOAT_EQ(tiff->xResolution, 200.0f);
    EXPECT_FLOAT_EQ(tiff->yResolution, 200.0f);
    EXPECT_TRUE(sortedFileNames(temporaryFolder_.path()).empty());
}

TEST_F(EngineJobTest, FeederOfThreeSheetsGivesThreePages) {
    emulator::ScannerPeerFaults faults;
    faults.sheets = 3;
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.3", faults));
    runJob(smallScanRequest(2, 1, 0, saveFolder_.path()));

    // The feeder running empty after the third sheet is the normal end, not an error.
    EXPECT_EQ(window_.statuses(), (std::vector<int>{1, 3, 4, 3, 4, 3, 4, 5}));
    // The parameters are fetched once for the job, but set again for every sheet. The status query
    // closing each round decides whether another follows; after the third it finds the feeder
    // empty. That makes 3 + 3 x 4 + 1 = 16 commands.
    const std::vector<uint32_t> page = {kSetParameter, kStart, kPageDone, kStatus};
    std::vector<uint32_t> expected = {kLoggedInfoQuery, kStatus, kGetParameter};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), page.begin(), page.end());
    expected.push_back(kJobDone);
    EXPECT_EQ(scannerCommandsAfterJobDone(), expected);
    EXPECT_EQ(pagesStarted_, 3);
    const auto files = sortedFileNames(saveFolder_.path());
    ASSERT_EQ(files.size(), 3u);
    for (const auto& f : files) {
        // The number after the time is optional, as pages of one job can be saved within the same
        // second.
        EXPECT_TRUE(std::regex_match(f, std::regex(R"(scan_\d{8}_\d{6}(_\d+)?\.jpg)"))) << f;
        EXPECT_EQ(jpegFileInfo(saveFolder_.path().string() + "/" + f).components, 1u);
    }
}

// Mean difference of two grey pages of the same size.
double meanDifference(const TestImage& a, const TestImage& b) {
    // 255 is the largest difference two grey pages can have, so a page that failed to decode or
    // has another size never passes as a match.
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / static_cast<double>(a.pixels.size());
}

// Works on a copy, so the caller can still compare the page unturned. Rows "ab", "cd" become "dc",
// "ba", which is a half turn. With three channels the reversal would also swap the colour order,
// so the pages compared must be grey.
TestImage turned(TestImage image) {
    std::reverse(image.pixels.begin(), image.pixels.end());  // one channel: the whole page turned
    return image;
}

TEST_F(EngineJobTest, DuplexBackSidesTurnByTheTable) {
    struct Case {
        int source;
        bool landscape;
        int option;
        bool turned;
    };
    // The same option can act differently by source: option 1 turns the back side for source 3 but
    // not for source 2, the last row.
    const Case cases[] = {{3, false, 1, true}, {3, false, 2, false}, {3, true, 3, true},
                          {4, false, 3, true}, {4, true, 2, false},  {2, false, 1, false}};
    int n = 0;
    for (const auto& c : cases) {
        ScratchFolder folder;
        emulator::ScannerPeerFaults faults;
        faults.sheets = 2;
        if (peer_) peer_->stop();
        ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.4", faults));
        makeEngine();
        // The paper direction belongs to the engine, not the request, so it is set on each case's
        // new engine before the job runs.
        engine_->setLandScapePaperSize(c.landscape);
        ImageScanInfo request = smallScanRequest(c.source, 1, 0, folder.path());
        request.twoSidedScanOpt = c.option;
        runJob(request);
        const auto files = sortedFileNames(folder.path());
        ASSERT_EQ(files.size(), 2u) << n;
        // Sorting by name puts the front side first, even within one second, because "." sorts
        // before "_".
        const auto first = decodeJpeg(readFileBytes(folder.path().string() + "/" + files[0]));
        const auto second = decodeJpeg(readFileBytes(folder.path().string() + "/" + files[1]));
        const double same = meanDifference(first, second);
        const double asTurned = meanDifference(turned(first), second);
        // The right reading must be at least four times closer than the wrong one, which leaves
        // room for JPEG losses: if the pages differ by 40 as they are, they may differ by less
        // than 10 once turned.
        if (c.turned)
            EXPECT_LT(asTurned, same / 4) << n;
        else
            EXPECT_LT(same, asTurned / 4) << n;
        ++n;
    }
}

TEST_F(EngineJobTest, PreviewRowsGoToTheWindowAndTheRawFileWhichGoesWithTheJob) {
    emulator::ScannerPeerFaults faults;
    faults.blockSize = 64 * 1024;  // a whole bed at 300 dpi takes more than 768 small blocks
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.5", faults));
    makeEngine();
    const ImageScanInfo preview = engine_->getPreviewScanInfo();
    const std::string rawPath = engine_->previewDataPath();
    EXPECT_EQ(rawPath, temporaryFolder_.path().string() + "/ScanPreview.raw");
    // Held open from the first row on, the file can still be measured once the job has removed it.
    int raw = -1;
    window_.onPreviewRow = [&](uint64_t row) {
        if (row == 0) raw = open(rawPath.c_str(), O_RDONLY | O_CLOEXEC);
    };
    runJob(preview);

    EXPECT_EQ(window_.statuses(), (std::vector<int>{1, 3, 4, 5}));
    // The decoder's quarter scale gives 878 rows; the window takes the 877 it asked for.
    EXPECT_EQ(window_.previewRows(), 877u);
    // The descriptor is still -1 if row 0 never came or the file was not there at that moment.
    ASSERT_GE(raw, 0) << "the raw file exists while the preview runs";
    struct stat st {};
    ASSERT_EQ(fstat(raw, &st), 0);
    close(raw);
    // 877 rows of 638 pixels at 3 bytes make 1,678,578 bytes: the file holds exactly the rows the
    // window took, without the decoder's extra one.
    EXPECT_EQ(static_cast<uint64_t>(st.st_size), 877u * 638u * 3u);
    EXPECT_EQ(window_.progress().back(), 100u);
    EXPECT_TRUE(sortedFileNames(saveFolder_.path()).empty());
    EXPECT_EQ(sortedFileNames(temporaryFolder_.path()), std::vector<std::string>{}) << "no scratch file stays behind";
}

TEST_F(EngineJobTest, StatusesReachTheWindowOnTheMainThread) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.6"));
    // Tasks posted here wait until the test runs them, so a status can reach the window only while
    // this thread is inside runUntil or runPending.
    platform::ManualMainThread mainThread;
    ImageScanDeviceSettings settings = quickSettings();
    settings.port = emulator::kScannerPeerPort;
    settings.temporaryFolder = temporaryFolder_.path();
    auto engine = std::make_unique<ImageScanDevice>(mainThread, preferences_, bundle_, settings);
    engine->setDelegate(&window_);
    engine->doScanImageWithURL(address_, smallScanRequest(1, 2, 0, saveFolder_.path()), {});
    EXPECT_TRUE(mainThread.runUntil([&] { return window_.statuses().size() == 4; }, kAnswerPatience));
    EXPECT_EQ(window_.statuses(), (std::vector<int>{1, 3, 4, 5}));
    for (const auto& id : window_.statusThreads()) EXPECT_EQ(id, std::this_thread::get_id());
    // Once the engine is gone, statuses still queued find no window.
    engine->doScanImageWithURL(address_, smallScanRequest(1, 2, 0, saveFolder_.path()), {});
    // The engine goes before the queue is drained, so whatever the second job posted runs without
    // it. The count must stay at the first job's four.
    engine.reset();
    mainThread.runPending();
    EXPECT_EQ(window_.statuses().size(), 4u);
}

TEST_F(EngineJobTest, ARequestOfNoAreaIsRefusedAtOnceWithoutTheScanner) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.72"));
    const struct {
        const char* name;
        uint64_t width, height;
    } cases[] = {{"no width", 0, 300}, {"no height", 300, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window keeps the statuses of earlier cases, so each case looks only at what was
        // added after this point.
        const size_t before = window_.statuses().size();
        makeEngine();
        ImageScanInfo request = smallScanRequest(1, 2, 0, saveFolder_.path());
        request.widthPixels = c.width;
        request.heightPixels = c.height;
        runJob(request);
        const std::vector<int> statuses = window_.statuses();
        EXPECT_EQ(std::vector<int>(statuses.begin() + long(before), statuses.end()),
                  (std::vector<int>{TimeoutOrSendFailure}));
        // Not even the information query went out. The peer serves both cases, so this holds for
        // the two together.
        EXPECT_TRUE(scannerCommands().empty());
    }
}

TEST_F(EngineJobTest, TheScannerTypeQueryRunsOnTheJobQueue) {
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.70"));
    makeEngine();
    // -1 stands for "not answered yet". The handler writes `queryThread` first and `type` last;
    // since `type` is atomic, the test can read the plain thread id once it sees the new value.
    std::atomic<int> type{-1};
    std::thread::id queryThread;
    engine_->queueScannerInfoQuery(
        address_,
        [&](int scannerType, int, int, uint32_t) {
            queryThread = std::this_thread::get_id();
            type = scannerType;
        },
        emulator::kScannerPeerPort, quickDeviceWaits());
    ASSERT_TRUE(waitUntil([&] { return type.load() != -1; }, kAnswerPatience));
    EXPECT_EQ(type.load(), emulator::kScannerPeerFlatbedAndFeeder);
    EXPECT_NE(queryThread, std::this_thread::get_id());
}

TEST_F(EngineJobTest, AScannerTypeQueryStillWaitingEndsWithTheEngine) {
    emulator::ScannerPeerFaults faults;
    faults.infoSilent = true;
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.71", faults));
    makeEngine();
    // Run out, these tries would keep the engine's end waiting for many seconds.
    ScanDeviceWaits waits = quickDeviceWaits();
    waits.infoExchangeTries = 50;
    std::atomic<int> answers{0};
    std::atomic<int> type{-1};
    engine_->queueScannerInfoQuery(
        address_,
        [&](int scannerType, int, int, uint32_t) {
            type = scannerType;
            ++answers;
        },
        emulator::kScannerPeerPort, waits);
    const auto infoQueries = [&] {
        const auto words = peer_->commandWords();
        return std::count(words.begin(), words.end(), kLoggedInfoQuery);
    };
    // Waits until a query has reached the scanner, so that the engine is destroyed during the
    // exchange and not before it began.
    ASSERT_TRUE(waitUntil([&] { return infoQueries() > 0; }, kAnswerPatience));
    // Destroying the engine must not return before the handler has been called. The checks below
    // therefore need no wait: exactly one answer, with type 0 for a scanner that never replied.
    engine_.reset();
    EXPECT_EQ(answers.load(), 1);
    EXPECT_EQ(type.load(), 0);
    // Fewer queries than the 50 allowed show that the tries were cut short and did not simply run
    // out.
    EXPECT_LT(infoQueries(), waits.infoExchangeTries);
}

}  // namespace
}  // namespace lumetor::scan
