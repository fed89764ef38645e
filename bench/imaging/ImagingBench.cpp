// The scan image pipeline against its floors, measured on the same page in the
// same run, on a textured page and on a near-blank one (a page of text): the
// decode of the scanner's page alone and the encode of the output page alone,
// the slower of which no pipeline of stages can beat. Each floor runs beside
// every measured iteration, outside its timing, so that load from elsewhere on
// the machine weighs on both sides of the ratio: ratio_to_floor over all
// iterations, and the median of each iteration's own ratio, which a page slowed
// down by that load does not move. The vector paths are measured beside their plain references. Peak
// memory is measured per case, each in a child process.
//
//   build/bench/bin/imaging_bench
#include "BenchFloors.h"
#include "BenchPage.h"
#include "Bundle.h"
#include "ChildPeakMemory.h"
#include "ColorMatch.h"
#include "ColorMatchKernels.h"
#include "ColorTables.h"
#include "HardwareRequest.h"
#include "ImageFormatConverter.h"
#include "ImageTransform.h"
#include "JpegTestImages.h"
#include "ScanRequestBuilder.h"
#include "PagePipelineRun.h"
#include "ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Counts heap allocations, to show that the row stages allocate nothing per row.
static std::atomic<uint64_t> gAllocations{0};
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace lumetor::bench {
namespace {

using namespace lumetor::imaging;
using Clock = std::chrono::steady_clock;

constexpr int kIterations300 = 12;
constexpr int kIterations600 = 6;
constexpr uint32_t kPageFileDpi = 200;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

scan::ImageScanInfo letterRequest(uint64_t dpi, int saveFormat) {
    return testing::ScanRequestBuilder()
        .paperSource(1)
        .resolution(dpi)
        .areaInHundredths(kPageWidthHundredths, kPageHeightHundredths)
        .saveTo("", saveFormat)
        .build();
}

// The page the scanner sends at 300 dpi, decoded once, for the row stages alone.
const testing::TestImage& decodedPage300() {
    static const testing::TestImage image = testing::decodeJpeg(scannerPage(300).jpeg);
    return image;
}

// A page of the benchmark's letter size through the row pipeline.
class PipelineRun : public PagePipelineRun {
public:
    PipelineRun(uint32_t hardwareDpi, uint32_t targetDpi, PageKind kind)
        : PagePipelineRun(scannerPage(hardwareDpi, kind), letterRequest(targetDpi, kSaveFormatJpeg),
                          LUMETOR_BENCH_SHARE_DIR) {}
};

std::string pipelineCase(int64_t hardwareDpi, int64_t targetDpi, int64_t kind) {
    return "pipeline-" + std::to_string(hardwareDpi) + "-" + std::to_string(targetDpi) + "-" +
           pageKindName(static_cast<PageKind>(kind));
}

void reportChildMemory(benchmark::State& state, const std::string& caseName) {
    const ChildMemory memory = measureInChild(caseName);
    if (!memory.ok) {
        state.SkipWithError(("the memory case " + caseName + " failed").c_str());
        return;
    }
    state.counters["peak_MB"] = memory.peakMegabytes;
    state.counters["setup_MB"] = memory.setupMegabytes;
}

// The page over its slowest floor: its decode alone or the encode alone of the
// output page, whichever took longer in the same iteration (on a page of text
// the encode of a 300 dpi output can outlast the decode).
void BM_PagePipeline(benchmark::State& state) {
    const auto kind = static_cast<PageKind>(state.range(2));
    PipelineRun pipeline(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)), kind);
    const ScannerPage& page = pipeline.page();
    const OutputPage output = outputPageOf(page.jpeg, pipeline.outWidth(), pipeline.outHeight());
    double total = 0, serialTotal = 0, floorTotal = 0;
    std::vector<double> ratios, serialRatios, decodes, encodes, drains, closes;
    for (auto _ : state) {
        state.PauseTiming();
        const double decode = decodeSeconds(page.jpeg);
        const double encode = encodeSeconds(output);
        const double floor = std::max(decode, encode);
        decodes.push_back(decode);
        encodes.push_back(encode);
        floorTotal += floor;
        // The serial pipeline, the reference, beside the staged one.
        const auto serialStart = Clock::now();
        pipeline.run(false);
        const double serial = seconds(Clock::now() - serialStart);
        serialTotal += serial;
        serialRatios.push_back(serial / floor);
        state.ResumeTiming();
        const auto start = Clock::now();
        const PageEnd end = pipeline.run();
        const double wall = seconds(Clock::now() - start);
        total += wall;
        ratios.push_back(wall / floor);
        drains.push_back(end.drainSeconds);
        closes.push_back(end.closeSeconds);
    }
    constexpr double kMs = 1000;
    state.counters["ratio_to_floor"] = total / floorTotal;
    // The typical page, apart from the few the machine's other load slows down.
    state.counters["median_ratio_to_floor"] = median(ratios);
    state.counters["serial_median_ratio"] = median(serialRatios);
    state.counters["decode_ms"] = median(decodes) * kMs;
    state.counters["encode_ms"] = median(encodes) * kMs;
    state.counters["end_drain_ms"] = median(drains) * kMs;
    state.counters["end_close_ms"] = median(closes) * kMs;
    state.counters["jpeg_bits_per_pixel"] =
        static_cast<double>(page.jpeg.size()) * 8 / (static_cast<double>(page.width) * page.height);
    reportChildMemory(state, pipelineCase(state.range(0), state.range(1), state.range(2)));
}
constexpr int64_t kTextured = static_cast<int64_t>(PageKind::Textured);
constexpr int64_t kNearBlank = static_cast<int64_t>(PageKind::NearBlank);
BENCHMARK(BM_PagePipeline)
    ->Args({300, 200, kTextured})
    ->Args({300, 200, kNearBlank})
    ->Args({300, 300, kTextured})
    ->Args({300, 300, kNearBlank})
    ->Args({300, 100, kTextured})
    ->ArgNames({"dpi", "to", "blank"})
    ->Iterations(kIterations300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PagePipeline)
    ->Args({600, 600, kTextured})
    ->Args({600, 600, kNearBlank})
    ->ArgNames({"dpi", "to", "blank"})
    ->Iterations(kIterations600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

struct NeutralLattice {
    std::unique_ptr<COLORMATCH_LUT> lut = std::make_unique<COLORMATCH_LUT>();
    NeutralLattice() {
        ColorMatchInit(lut.get());
        ColorMatchLoadFile(lut.get(), LUMETOR_BENCH_SHARE_DIR "/orvan32_fb.bmp");
    }
    ~NeutralLattice() { ColorMatchFree(lut.get()); }
};

// The AVX2 colour match beside the plain one, page by page in turn.
void BM_ColorMatch(benchmark::State& state) {
    const testing::TestImage& image = decodedPage300();
    NeutralLattice lattice;
    if (!lattice.lut->pPairLUT) {
        state.SkipWithError("no AVX2 on this processor");
        return;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    std::vector<uint8_t> out(rowBytes);
    const auto matchPage = [&](auto apply) {
        const auto start = Clock::now();
        for (uint32_t y = 0; y < image.height; ++y) {
            apply(*lattice.lut, image.pixels.data() + y * rowBytes, out.data(), image.width);
            benchmark::DoNotOptimize(out.data());
        }
        return seconds(Clock::now() - start);
    };
    double vectorTotal = 0, plainTotal = 0;
    for (auto _ : state) {
        vectorTotal += matchPage(colormatch::applyAvx2);
        state.PauseTiming();
        plainTotal += matchPage(colormatch::applyScalar);
        state.ResumeTiming();
    }
    const double megapixels = static_cast<double>(image.width) * image.height / 1e6 * state.iterations();
    state.counters["avx2_Mpixel_per_s"] = megapixels / vectorTotal;
    state.counters["plain_Mpixel_per_s"] = megapixels / plainTotal;
    state.counters["speedup"] = plainTotal / vectorTotal;
}
BENCHMARK(BM_ColorMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole-number resolution change beside the double formula, page by page in turn.
void BM_ResolutionChange(benchmark::State& state) {
    const testing::TestImage& image = decodedPage300();
    const uint32_t target = static_cast<uint32_t>(state.range(0));
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    ImageTransform exact(RowArithmetic::Exact), reference(RowArithmetic::Double);
    const ImageTransform::RowBlock sink = [](uint64_t, const uint8_t* row, uint64_t, uint64_t) {
        benchmark::DoNotOptimize(row);
    };
    const auto zoomPage = [&](ImageTransform& transform) {
        const auto start = Clock::now();
        for (uint32_t y = 0; y < image.height; ++y)
            transform.zoom(true, y, image.pixels.data() + y * rowBytes, rowBytes, 300, 3, target, sink);
        return seconds(Clock::now() - start);
    };
    // A first page sizes the buffers; the measured pages must then allocate nothing.
    zoomPage(exact);
    zoomPage(reference);
    uint64_t allocations = 0;
    double exactTotal = 0, doubleTotal = 0;
    for (auto _ : state) {
        const uint64_t allocationsBefore = gAllocations.load();
        exactTotal += zoomPage(exact);
        allocations += gAllocations.load() - allocationsBefore;
        state.PauseTiming();
        doubleTotal += zoomPage(reference);
        state.ResumeTiming();
    }
    const double rows = static_cast<double>(image.height) * static_cast<double>(state.iterations());
    state.counters["exact_source_rows_per_s"] = rows / exactTotal;
    state.counters["double_source_rows_per_s"] = rows / doubleTotal;
    state.counters["speedup"] = doubleTotal / exactTotal;
    state.counters["allocations_per_row"] = static_cast<double>(allocations) / rows;
}
BENCHMARK(BM_ResolutionChange)->Arg(200)->Arg(100)->ArgName("to")->Unit(benchmark::kMillisecond)->UseRealTime();

// The 300 dpi page reduced to 200 dpi, as rows ready for the page file.
const std::vector<std::vector<uint8_t>>& pageFileRows() {
    static const std::vector<std::vector<uint8_t>> rows = [] {
        const testing::TestImage& image = decodedPage300();
        const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
        ImageTransform transform;
        std::vector<std::vector<uint8_t>> out;
        for (uint32_t y = 0; y < scannerPage(300).rows; ++y) {
            transform.zoom(
                true, y, image.pixels.data() + y * rowBytes, rowBytes, 300, 3, kPageFileDpi,
                [&](uint64_t, const uint8_t* row, uint64_t length, uint64_t) { out.emplace_back(row, row + length); });
        }
        return out;
    }();
    return rows;
}

class PageFileRun {
public:
    explicit PageFileRun(int format) : format_(format), rows_(pageFileRows()) {}
    uint32_t width() const { return static_cast<uint32_t>(rows_.front().size() / 3); }
    uint32_t height() const { return static_cast<uint32_t>(rows_.size()); }
    void run() {
        ImageFormatConverter converter(width(), kPageFileDpi, height(), kPageFileDpi, 3, format_, "", preferences_,
                                       temporaryFolderOf(folder_));
        converter.setDelegate(&delegate_);
        converter.pageStart();
        for (uint32_t y = 0; y < height(); ++y) converter.writeImageLine(y, rows_[y].data(), rows_[y].size());
        converter.pageStop();
        converter.jobEnd();
    }

private:
    int format_;
    const std::vector<std::vector<uint8_t>>& rows_;
    NoPreferences preferences_;
    DiscardingDelegate delegate_;
    testing::ScratchFolder folder_;
};

std::string pageFileCase(int64_t format) { return "pagefile-" + std::to_string(format); }

// The 200 dpi page written as JPEG, TIFF or a one-page PDF.
void BM_PageFile(benchmark::State& state) {
    PageFileRun pageFile(static_cast<int>(state.range(0)));
    const ScannerPage& page = scannerPage(300);
    double total = 0, decodeEncodeTotal = 0;
    for (auto _ : state) {
        state.PauseTiming();
        decodeEncodeTotal += decodeEncodeSeconds(page.jpeg, pageFile.width(), pageFile.height());
        state.ResumeTiming();
        const auto start = Clock::now();
        pageFile.run();
        total += seconds(Clock::now() - start);
    }
    state.counters["ratio_to_decode_encode"] = total / decodeEncodeTotal;
    reportChildMemory(state, pageFileCase(state.range(0)));
}
BENCHMARK(BM_PageFile)
    ->Arg(kSaveFormatJpeg)
    ->Arg(kSaveFormatTiff)
    ->Arg(kSaveFormatPdf)
    ->ArgName("format")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

MemoryCases memoryCases() {
    MemoryCases cases;
    for (const auto& [dpi, target] :
         {std::pair{300, 200}, std::pair{300, 100}, std::pair{300, 300}, std::pair{600, 600}}) {
        for (PageKind kind : {PageKind::Textured, PageKind::NearBlank}) {
            cases[pipelineCase(dpi, target, static_cast<int64_t>(kind))] = [dpi, target,
                                                                            kind](const std::function<void()>& ready) {
                PipelineRun pipeline(dpi, target, kind);
                ready();
                pipeline.run();
            };
        }
    }
    for (int format : {kSaveFormatJpeg, kSaveFormatTiff, kSaveFormatPdf}) {
        cases[pageFileCase(format)] = [format](const std::function<void()>& ready) {
            PageFileRun pageFile(format);
            ready();
            pageFile.run();
        };
    }
    return cases;
}

}  // namespace
}  // namespace lumetor::bench

int main(int argc, char** argv) { return lumetor::bench::benchmarkMain(argc, argv, lumetor::bench::memoryCases()); }
