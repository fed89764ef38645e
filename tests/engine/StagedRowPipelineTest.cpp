// The staged row pipeline (decode on the decoder's thread, the resolution
// change and the colour matching shared out over row workers, the rest in row
// order on the writer thread) against the serial one it replaces, which stays
// as the reference: for a table of jobs, on a textured page and on a near-blank
// one, both write the same page file, byte for byte, hand on the same progress
// and say the same of the page's completeness; so they do with a cancel or a
// failure in any band of rows.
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
#include <stdexcept>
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

struct Job {
    const char* name;
    uint64_t dpi;
    int colorMode;  // 2 colour, 1 grey, 0 black and white
    int paperSource;
    int twoSidedOption;
    uint64_t feederPageCount;           // odd: a back side
    uint64_t cancelAfterProgressCalls;  // 0: never
    uint64_t failAtProgressCall = 0;    // 0: never
};

struct PageRun {
    std::vector<uint8_t> file;
    std::vector<uint64_t> progress;
    bool complete = false;
    int failure = 0;
};

enum class Page { Textured, NearBlank };

// Thrown by the progress handler: a failure in the row work after the
// resolution change, in whichever band of rows it is met.
struct ProgressFailure : std::runtime_error {
    ProgressFailure() : std::runtime_error("progress failed") {}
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
    ScratchFolder folder;
    platform::Bundle bundle(LUMETOR_TEST_SHARE_DIR);
    ColorTables tables(bundle);
    MemoryPreferences preferences;
    KeepingDelegate delegate;
    const ImageScanInfo request = requestFor(job);
    ImageScanInfo turned = request;
    turned.twoSidedScanOpt = job.twoSidedOption;
    PageRun run;
    std::atomic<bool> canceled{false};
    ScanRowPipeline::Setup setup;
    setup.request = turned;
    setup.hardware = convertImageScanInfo(turned);
    setup.tables = &tables;
    setup.staged = staged;
    setup.isCanceled = [&] { return canceled.load(); };
    setup.progress = [&](uint64_t value) {
        run.progress.push_back(value);
        if (job.cancelAfterProgressCalls != 0 && run.progress.size() == job.cancelAfterProgressCalls) canceled = true;
        if (job.failAtProgressCall != 0 && run.progress.size() == job.failAtProgressCall) throw ProgressFailure();
    };
    setup.hasWindow = [] { return false; };
    setup.previewRow = [](uint64_t, const uint8_t*, uint64_t) {};
    const uint32_t channels = static_cast<uint32_t>(turned.bitPerPixel / 8);
    imaging::ImageFormatConverter converter(
        static_cast<uint32_t>(turned.widthPixels), static_cast<uint32_t>(turned.xResolution),
        static_cast<uint32_t>(turned.heightPixels), static_cast<uint32_t>(turned.yResolution), channels,
        imaging::kSaveFormatJpeg, "", preferences, folder.path().string() + "/");
    converter.setDelegate(&delegate);
    {
        ScanRowPipeline pipeline(std::move(setup));
        pipeline.setWriter(&converter);
        converter.pageStart();
        feed(pipeline);
        run.failure = pipeline.takeRowFailure();
        run.complete = pipeline.pageComplete() && run.failure == 0;
        pipeline.setWriter(nullptr);
    }
    converter.pageStop();
    converter.jobEnd();
    for (const auto& path : delegate.paths) imaging::readWholeFile(path.c_str(), 64 << 20, run.file);
    return run;
}

// A page of text: white paper with lines of dark marks.
TestImage nearBlankPage(uint32_t width, uint32_t height, uint32_t channels) {
    constexpr uint8_t kPaper = 246, kInk = 30;
    constexpr uint32_t kLinePitch = 24, kLineHeight = 7, kMarkPitch = 5, kWordMarks = 4;
    TestImage page{width, height, channels, std::vector<uint8_t>(std::size_t{width} * height * channels, kPaper)};
    for (uint32_t y = 0; y < height; ++y) {
        if (y % kLinePitch >= kLineHeight) continue;
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t mark = x / kMarkPitch;
            if (mark % (kWordMarks + 1) == kWordMarks || x % kMarkPitch >= (mark + y) % kMarkPitch) continue;
            std::fill_n(page.pixels.begin() + (std::size_t{y} * width + x) * channels, channels, kInk);
        }
    }
    return page;
}

// The page the scanner scans for the job: its hardware size, grey or colour.
TestImage scannerPage(const Job& job, Page kind = Page::Textured) {
    const HardwareRequest hardware = convertImageScanInfo(requestFor(job));
    const uint32_t channels = static_cast<uint32_t>(hardware.info.bitPerPixel / 8);
    if (kind == Page::NearBlank)
        return nearBlankPage(hardware.parameters.WidthPixels, hardware.parameters.HeightPixels, channels);
    return makeTestPage(hardware.parameters.WidthPixels, hardware.parameters.HeightPixels, channels);
}

// That page as the scanner sends it in JPEG blocks.
std::vector<std::vector<uint8_t>> scannerBlocks(const Job& job, Page kind = Page::Textured) {
    const auto jpeg = encodeJpeg(scannerPage(job, kind), kScannerQuality);
    std::vector<std::vector<uint8_t>> blocks;
    for (std::size_t at = 0; at < jpeg.size(); at += kBlockBytes)
        blocks.emplace_back(jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                            jpeg.begin() + static_cast<std::ptrdiff_t>(std::min(jpeg.size(), at + kBlockBytes)));
    return blocks;
}

std::function<void(ScanRowPipeline&)> feedBlocks(const std::vector<std::vector<uint8_t>>& blocks, const Job& job) {
    return [&blocks, &job](ScanRowPipeline& pipeline) {
        for (std::size_t b = 0; b < blocks.size(); ++b)
            pipeline.jpegBlock(b, blocks[b].data(), blocks[b].size(), b + 1 == blocks.size(), job.feederPageCount);
    };
}

// After a cancel the job thread drops the page's remaining blocks, so whether
// the decoder got all of them before the cancel came is the machine's timing,
// on either path: a cancelled page's completeness is not compared.
void expectSameRun(const PageRun& staged, const PageRun& serial, const std::string& what, bool canceled) {
    if (!canceled) {
        EXPECT_EQ(staged.complete, serial.complete) << what;
    }
    EXPECT_EQ(staged.failure, serial.failure) << what;
    EXPECT_EQ(staged.progress, serial.progress) << what;
    EXPECT_TRUE(staged.file == serial.file)
        << what << ": " << staged.file.size() << " bytes against " << serial.file.size();
}

TEST(StagedRowPipelineTest, WritesTheSerialPipelinesBytes) {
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
    for (const Page kind : {Page::Textured, Page::NearBlank}) {
        for (const Job& job : jobs) {
            const std::string what =
                std::string(job.name) + (kind == Page::NearBlank ? ", near-blank page" : ", textured page");
            const auto blocks = scannerBlocks(job, kind);
            const PageRun serial = runPage(job, false, feedBlocks(blocks, job));
            const PageRun staged = runPage(job, true, feedBlocks(blocks, job));
            if (job.cancelAfterProgressCalls == 0) {
                ASSERT_FALSE(serial.file.empty()) << what;
                EXPECT_TRUE(serial.complete) << what;
            }
            expectSameRun(staged, serial, what, job.cancelAfterProgressCalls != 0);
        }
    }
}

// A cancel, and a failure in the row work after the resolution change, met in
// every band of rows the workers share out, front and turned back side alike:
// the rows before it are written, none after it, as on the serial path.
TEST(StagedRowPipelineTest, ACancelOrAFailureInAnyBandEndsThePageAsTheSerialPathDoes) {
    constexpr uint64_t kStep = 7;  // under the output rows of a band, so that every band is met
    const Job front{"300 -> 200 colour", 200, 2, 1, 0, 0, 0};
    const Job back{"300 -> 200 colour, turned back side", 200, 2, 3, 1, 1, 0};
    for (const Job& base : {front, back}) {
        const auto blocks = scannerBlocks(base);
        const uint64_t rows = requestFor(base).heightPixels;
        for (uint64_t call = 1; call <= rows; call += kStep) {
            for (const bool fail : {false, true}) {
                Job job = base;
                (fail ? job.failAtProgressCall : job.cancelAfterProgressCalls) = call;
                const std::string what = std::string(base.name) + (fail ? ", failing" : ", cancelled") +
                                         " at progress call " + std::to_string(call);
                const PageRun serial = runPage(job, false, feedBlocks(blocks, job));
                const PageRun staged = runPage(job, true, feedBlocks(blocks, job));
                if (fail) {
                    ASSERT_NE(serial.failure, 0) << what;
                    ASSERT_FALSE(serial.complete) << what;
                }
                expectSameRun(staged, serial, what, !fail);
            }
        }
    }
}

// Raw rows are finished on the job's own thread: the page must not end before
// the writer thread has written the last of them.
TEST(StagedRowPipelineTest, RawRowsAreAllWrittenBeforeThePageEnds) {
    struct RawJob {
        Job job;
        bool oddRows;  // now and then a short row, a long one or one without bytes
    };
    const RawJob jobs[] = {
        {{"300 -> 200 colour, raw rows", 200, 2, 1, 0, 0, 0}, false},
        {{"300 -> 100 grey, raw rows", 100, 1, 1, 0, 0, 0}, false},
        // A resolution whose rows save none for hundreds of rows: bands are cut
        // where the change cannot start afresh, and carry the row saved before them.
        {{"300 -> 299 colour, raw rows", 299, 2, 1, 0, 0, 0}, false},
        {{"300 -> 150 grey, odd raw rows", 150, 1, 1, 0, 0, 0}, true},
        {{"300 -> 299 grey, odd raw rows", 299, 1, 1, 0, 0, 0}, true},
        {{"300 -> 300 colour, odd raw rows", 300, 2, 1, 0, 0, 0}, true},
    };
    for (const RawJob& raw : jobs) {
        const Job& job = raw.job;
        const TestImage page = scannerPage(job);
        const uint64_t rowBytes = uint64_t{page.width} * page.components;
        const auto feed = [&](ScanRowPipeline& pipeline) {
            for (uint64_t row = 0; row < page.height; ++row) {
                const uint8_t* bytes = page.pixels.data() + row * rowBytes;
                uint64_t length = rowBytes;
                if (raw.oddRows && row % 17 == 9) length = rowBytes / 3;
                if (raw.oddRows && row % 23 == 4 && row + 1 < page.height) length = 2 * rowBytes;
                if (raw.oddRows && row % 29 == 14) {
                    bytes = nullptr;
                    length = 0;
                }
                pipeline.rawRow(row, bytes, length, row + 1 == page.height, job.feederPageCount);
            }
        };
        const PageRun serial = runPage(job, false, feed);
        const PageRun staged = runPage(job, true, feed);
        ASSERT_FALSE(serial.file.empty()) << job.name;
        EXPECT_EQ(staged.progress, serial.progress) << job.name;
        EXPECT_TRUE(staged.file == serial.file)
            << job.name << ": " << staged.file.size() << " bytes against " << serial.file.size();
    }
}

// A row shorter than the page is written with its own bytes and zeros after
// them, on both paths: as the same rows handed over padded with zeros.
TEST(StagedRowPipelineTest, AShortRowKeepsItsBytesAndIsCompletedWithZeros) {
    const Job job{"300 -> 300 grey, short raw rows", 300, 1, 1, 0, 0, 0};
    const TestImage page = scannerPage(job);
    const uint64_t rowBytes = uint64_t{page.width} * page.components;
    const uint64_t shortBytes = rowBytes / 2;
    std::vector<uint8_t> padded(rowBytes);
    const auto feed = [&](bool pad) {
        return [&, pad](ScanRowPipeline& pipeline) {
            for (uint64_t row = 0; row < page.height; ++row) {
                const uint8_t* bytes = page.pixels.data() + row * rowBytes;
                std::copy(bytes, bytes + shortBytes, padded.begin());
                std::fill(padded.begin() + static_cast<std::ptrdiff_t>(shortBytes), padded.end(), 0);
                pipeline.rawRow(row, pad ? padded.data() : bytes, pad ? rowBytes : shortBytes, row + 1 == page.height,
                                job.feederPageCount);
            }
        };
    };
    for (const bool staged : {false, true}) {
        const PageRun padRun = runPage(job, staged, feed(true));
        const PageRun shortRun = runPage(job, staged, feed(false));
        ASSERT_FALSE(padRun.file.empty());
        EXPECT_TRUE(shortRun.file == padRun.file) << (staged ? "staged" : "serial");
    }
    // And not as a page of zeros: the short rows' bytes are there.
    const PageRun zeros = runPage(job, false, [&](ScanRowPipeline& pipeline) {
        std::fill(padded.begin(), padded.end(), 0);
        for (uint64_t row = 0; row < page.height; ++row)
            pipeline.rawRow(row, padded.data(), rowBytes, row + 1 == page.height, job.feederPageCount);
    });
    EXPECT_FALSE(zeros.file == runPage(job, true, feed(false)).file);
}

// Bands still queued when the pipeline goes are finished before it has gone:
// the writer thread stops only after the workers have handed on their last
// band. Without a page file the writer thread keeps up with the workers, so
// that it would find the next band missing if it were stopped too soon.
TEST(StagedRowPipelineTest, BandsQueuedWhenThePipelineGoesAreFinished) {
    constexpr uint64_t kRows = 1200;
    // 600 -> 400 dpi: two output rows of every three, so that the workers have
    // a resolution change to do and lag behind the rows handed over.
    const Job job{"600 -> 400 colour, raw rows, no page end", 400, 2, 1, 0, 0, 0};
    const ImageScanInfo request = requestFor(job);
    const HardwareRequest hardware = convertImageScanInfo(request);
    const uint64_t rowBytes = hardware.info.widthPixels * 3;
    const std::vector<uint8_t> row(rowBytes, 0x80);
    platform::Bundle bundle(LUMETOR_TEST_SHARE_DIR);
    ColorTables tables(bundle);
    std::atomic<uint64_t> finished{0};
    ScanRowPipeline::Setup setup;
    setup.request = request;
    setup.hardware = hardware;
    setup.tables = &tables;
    setup.isCanceled = [] { return false; };
    setup.progress = [&](uint64_t) { finished.fetch_add(1); };
    setup.hasWindow = [] { return false; };
    setup.previewRow = [](uint64_t, const uint8_t*, uint64_t) {};
    {
        ScanRowPipeline pipeline(std::move(setup));
        for (uint64_t i = 0; i < kRows; ++i) pipeline.rawRow(i, row.data(), rowBytes, false, 0);
    }
    // Every row is in a queued band but those of the band being filled, which
    // holds fewer than kMaxRowsPerBand.
    EXPECT_GE(finished.load(), (kRows - kMaxRowsPerBand) * 2 / 3);
    EXPECT_LE(finished.load(), kRows * 2 / 3);
}

}  // namespace
}  // namespace lumetor::scan
