// The staged row pipeline (decode on the decoder's thread, the rest of the row
// work on a thread of its own) against the serial one it replaces, which stays
// as the reference: for a table of jobs both write the same page file, byte for
// byte, and hand on the same progress; a cancel reaches the row thread too.
#include "Bundle.h"
#include "ColorTables.h"
#include "EngineDoubles.h"
#include "HardwareRequest.h"
#include "ImageFormatConverter.h"
#include "JpegTestImages.h"
#include "ReadWholeFile.h"
#include "ScanRequestBuilder.h"
#include "ScanRowPipeline.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace lumetor::scan {
namespace {

using namespace lumetor::testing;

// The JPEG stream is cut by byte count, without regard to where its rows or markers lie, so the
// decoder has to carry on across block borders.
constexpr std::size_t kBlockBytes = 4096;
constexpr int kScannerQuality = 85;
constexpr uint64_t kAreaWidthHundredths = 170;
constexpr uint64_t kAreaHeightHundredths = 130;

// One row of a job table. The resolution is the requested one; the first number in a job's name is
// the resolution the scanner works at.
struct Job {
    const char* name;
    uint64_t dpi;
    int colorMode;  // 2 colour, 1 grey, 0 black and white
    int paperSource;
    int twoSidedOption;
    uint64_t feederPageCount;           // odd: a back side
    uint64_t cancelAfterProgressCalls;  // 0: never
};

// What the serial and the staged run are compared by. The file stays empty when the converter
// reports no finished page.
struct PageRun {
    std::vector<uint8_t> file;
    std::vector<uint64_t> progress;
    bool complete = false;
};

class KeepingDelegate : public imaging::ImageFormatConverterDelegate {
public:
    void formatConvertCompeleted(const std::string& path, int) override { paths.push_back(path); }
    std::vector<std::string> paths;
};

// The area is 1.7 by 1.3 inches, about 340 by 260 pixels at 200 dpi. The two-sided option is left
// out here and set by runPage on its own copy.
ImageScanInfo requestFor(const Job& job) {
    return ScanRequestBuilder()
        .paperSource(job.paperSource)
        .colorMode(job.colorMode)
        .resolution(job.dpi)
        .areaInHundredths(kAreaWidthHundredths, kAreaHeightHundredths)
        .build();
}

// One page through the pipeline, its data handed over by `feed`.
PageRun runPage(const Job& job, bool staged, const std::function<void(ScanRowPipeline&)>& feed) {
    // The folder is declared first and so removed last, after the converter that writes into it is
    // gone.
    ScratchFolder folder;
    platform::Bundle bundle(LUMETOR_TEST_SHARE_DIR);
    ColorTables tables(bundle);
    MemoryPreferences preferences;
    KeepingDelegate delegate;
    const ImageScanInfo request = requestFor(job);
    ImageScanInfo turned = request;
    turned.twoSidedScanOpt = job.twoSidedOption;
    PageRun run;
    // Atomic because the progress callback may set it on one thread while another stage asks for
    // it.
    std::atomic<bool> canceled{false};
    ScanRowPipeline::Setup setup;
    setup.request = turned;
    setup.hardware = convertImageScanInfo(turned);
    setup.tables = &tables;
    setup.staged = staged;
    setup.isCanceled = [&] { return canceled.load(); };
    setup.progress = [&](uint64_t value) {
        run.progress.push_back(value);
        // The cancel is tied to a number of calls, not to time, so both pipelines are cancelled at
        // the same point. With 40, the 40th value is still recorded and isCanceled answers true
        // from then on.
        if (job.cancelAfterProgressCalls != 0 && run.progress.size() == job.cancelAfterProgressCalls) canceled = true;
    };
    setup.hasWindow = [] { return false; };
    setup.previewRow = [](uint64_t, const uint8_t*, uint64_t) {};
    // 24 bits per pixel give 3 channels, 8 bits give 1.
    const uint32_t channels = static_cast<uint32_t>(turned.bitPerPixel / 8);
    // The converter gets the requested size and resolution, not the hardware's: the pipeline has
    // to hand it rows already scaled and cut.
    imaging::ImageFormatConverter converter(
        static_cast<uint32_t>(turned.widthPixels), static_cast<uint32_t>(turned.xResolution),
        static_cast<uint32_t>(turned.heightPixels), static_cast<uint32_t>(turned.yResolution), channels,
        imaging::kSaveFormatJpeg, "", preferences, folder.path().string() + "/");
    converter.setDelegate(&delegate);
    {
        // The pipeline has a scope of its own, so it is destroyed before the converter ends the
        // page, and before the run and the cancel flag that its callbacks refer to.
        ScanRowPipeline pipeline(std::move(setup));
        pipeline.setWriter(&converter);
        converter.pageStart();
        feed(pipeline);
        // A page counts as complete when its data came to an end and no row failed on the way. The
        // writer is detached after this check, when the pipeline has had its chance to finish the
        // rows.
        run.complete = pipeline.pageComplete() && pipeline.takeRowFailure() == 0;
        pipeline.setWriter(nullptr);
    }
    converter.pageStop();
    // The job is ended before the paths are read, so that pages reported as late as this call are
    // included.
    converter.jobEnd();
    for (const auto& path : delegate.paths) imaging::readWholeFile(path.c_str(), 64 << 20, run.file);
    return run;
}

// The page the scanner scans for the job: its hardware size, grey or colour.
TestImage scannerPage(const Job& job) {
    // Uses the hardware size, which can be larger than the requested one, and ignores the
    // two-sided option: the page is as the scanner sends it, and any turning is left to the
    // pipeline.
    const HardwareRequest hardware = convertImageScanInfo(requestFor(job));
    const uint32_t channels = static_cast<uint32_t>(hardware.info.bitPerPixel / 8);
    return makeTestPage(hardware.parameters.WidthPixels, hardware.parameters.HeightPixels, channels);
}

// That page as the scanner sends it in JPEG blocks.
std::vector<std::vector<uint8_t>> scannerBlocks(const Job& job) {
    const auto jpeg = encodeJpeg(scannerPage(job), kScannerQuality);
    std::vector<std::vector<uint8_t>> blocks;
    // The last block takes what remains: a stream of 10,000 bytes gives blocks of 4096, 4096 and
    // 1808 bytes.
    for (std::size_t at = 0; at < jpeg.size(); at += kBlockBytes)
        blocks.emplace_back(jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                            jpeg.begin() + static_cast<std::ptrdiff_t>(std::min(jpeg.size(), at + kBlockBytes)));
    return blocks;
}

TEST(StagedRowPipelineTest, WritesTheSerialPipelinesBytes) {
    // The front side of the duplex job differs from the turned 200 dpi colour job in its page
    // count alone, 2 instead of 1, so the pair covers both answers to whether a side is turned.
    const Job jobs[] = {
        {"300 -> 200 colour", 200, 2, 1, 0, 0, 0},
        {"300 -> 100 grey", 100, 1, 1, 0, 0, 0},
        {"600 -> 600 colour", 600, 2, 1, 0, 0, 0},
        {"300 -> 200 black and white", 200, 0, 1, 0, 0, 0},
        {"300 -> 200 colour, turned back side", 200, 2, 3, 1, 1, 0},
        {"300 -> 100 grey, turned back side", 100, 1, 4, 2, 1, 0},
        {"600 -> 600 colour, turned back side", 600, 2, 3, 1, 1, 0},
        {"300 -> 200 colour, front side of a duplex job", 200, 2, 3, 1, 2, 0},
        {"300 -> 200 colour, cancelled after 40 rows", 200, 2, 1, 0, 0, 40},
        {"300 -> 200 colour, turned back side cancelled", 200, 2, 3, 1, 1, 40},
    };
    for (const Job& job : jobs) {
        // Encoded once per job, so both runs are fed identical bytes.
        const auto blocks = scannerBlocks(job);
        const auto feed = [&](ScanRowPipeline& pipeline) {
            for (std::size_t b = 0; b < blocks.size(); ++b)
                pipeline.jpegBlock(b, blocks[b].data(), blocks[b].size(), b + 1 == blocks.size(), job.feederPageCount);
        };
        const PageRun serial = runPage(job, false, feed);
        const PageRun staged = runPage(job, true, feed);
        // A cancelled job may leave no file, so there the two runs just have to agree. For the
        // others the checks on the serial run keep two empty files from passing as equal.
        if (job.cancelAfterProgressCalls == 0) {
            ASSERT_FALSE(serial.file.empty()) << job.name;
            EXPECT_TRUE(serial.complete) << job.name;
        }
        EXPECT_EQ(staged.complete, serial.complete) << job.name;
        EXPECT_EQ(staged.progress, serial.progress) << job.name;
        // Compared as a plain truth value, so a mismatch reports the two sizes rather than file
        // bytes.
        EXPECT_TRUE(staged.file == serial.file)
            << job.name << ": " << staged.file.size() << " bytes against " << serial.file.size();
    }
}

// Raw rows are finished on the job's own thread: the page must not end before
// the writer thread has written the last of them.
TEST(StagedRowPipelineTest, RawRowsAreAllWrittenBeforeThePageEnds) {
    const Job jobs[] = {
        {"300 -> 200 colour, raw rows", 200, 2, 1, 0, 0, 0},
        {"300 -> 100 grey, raw rows", 100, 1, 1, 0, 0, 0},
    };
    for (const Job& job : jobs) {
        const TestImage page = scannerPage(job);
        // Raw rows lie one after another without padding, so row r starts at r times this length.
        // The width is widened first so that the product is formed in 64 bits.
        const uint64_t rowBytes = uint64_t{page.width} * page.components;
        const auto feed = [&](ScanRowPipeline& pipeline) {
            for (uint64_t row = 0; row < page.height; ++row)
                pipeline.rawRow(row, page.pixels.data() + row * rowBytes, rowBytes, row + 1 == page.height,
                                job.feederPageCount);
        };
        const PageRun serial = runPage(job, false, feed);
        const PageRun staged = runPage(job, true, feed);
        // Without this, two runs that both wrote nothing would compare as equal.
        ASSERT_FALSE(serial.file.empty()) << job.name;
        EXPECT_TRUE(staged.file == serial.file)
            << job.name << ": " << staged.file.size() << " bytes against " << serial.file.size();
    }
}

}  // namespace
}  // namespace lumetor::scan
