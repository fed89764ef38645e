// The scan image pipeline against its physical floor: libjpeg-turbo's own decode
// plus encode of the same page on one core, measured in the same run. Figures
// are reported as ratios (and megapixels or rows per second), never bare times.
#include "ColorMatch.h"
#include "ImageFormatConverter.h"
#include "ImageTransform.h"
#include "JpegDecoder.h"
#include "JpegTestImages.h"
#include "ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <unistd.h>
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

namespace lumetor::imaging {
namespace {

using namespace lumetor::testing;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBlockBytes = 64 * 1024;
constexpr int kScannerQuality = 90;
constexpr int kMemcpyRuns = 3;
constexpr uint32_t kA4Width300 = 2552, kA4Height300 = 3508;

struct BenchPage {
    uint32_t dpi;
    uint32_t targetDpi;
    TestImage image;
    std::vector<uint8_t> jpeg;
    std::vector<std::vector<uint8_t>> blocks;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// libjpeg-turbo alone: decode the scanner's page and encode it again at the
// page-file quality.
void floorDecodeEncode(const BenchPage& page) { benchmark::DoNotOptimize(reencodeJpeg(page.jpeg, 75)); }

BenchPage& pageAt(uint32_t dpi) {
    static std::map<uint32_t, std::unique_ptr<BenchPage>> pages;
    auto& slot = pages[dpi];
    if (!slot) {
        slot = std::make_unique<BenchPage>();
        const uint32_t factor = dpi / 300;
        slot->dpi = dpi;
        // Requests up to 300 dpi are scanned at 300, above at 600 with no reduction.
        slot->targetDpi = dpi == 300 ? 200 : 600;
        slot->image = makeTestPage(kA4Width300 * factor, kA4Height300 * factor, 3);
        slot->jpeg = encodeJpeg(slot->image, kScannerQuality);
        slot->blocks = splitIntoBlocks(slot->jpeg, kBlockBytes);
    }
    return *slot;
}

struct NeutralLattice {
    std::unique_ptr<COLORMATCH_LUT> lut = std::make_unique<COLORMATCH_LUT>();
    NeutralLattice() {
        ColorMatchInit(lut.get());
        ColorMatchLoadFile(lut.get(), LUMETOR_BENCH_SHARE_DIR "/orvan32_fb.bmp");
    }
    ~NeutralLattice() { ColorMatchFree(lut.get()); }
};

class NoPreferences : public IntegerPreferences {
public:
    std::optional<int> integerForKey(const std::string&) const override { return 1; }
    void setIntegerForKey(const std::string&, int) override {}
};

// Removes each finished file, as the engine's move would take it away.
class DiscardingDelegate : public ImageFormatConverterDelegate {
public:
    void formatConvertCompeleted(const std::string& path, int) override { std::filesystem::remove(path); }
};

// The converter's temporary folder as it takes it, ending in "/".
std::string temporaryFolderOf(const ScratchFolder& folder) { return folder.path().string() + "/"; }

// The floor runs once beside every measured iteration (outside its timing), so
// that load from elsewhere on the machine weighs on both sides of the ratio.
double timedFloor(const BenchPage& page) {
    const auto start = Clock::now();
    floorDecodeEncode(page);
    return seconds(Clock::now() - start);
}

struct Timings {
    double total = 0;  // seconds of the measured part, over every iteration
    double floorTotal = 0;
};

// Runs the benchmark's iterations, each the measured part timed and the floor
// beside it.
template <class Measured>
Timings timeBesideTheFloor(benchmark::State& state, const BenchPage& page, Measured&& measured) {
    Timings timings;
    for (auto _ : state) {
        state.PauseTiming();
        timings.floorTotal += timedFloor(page);
        state.ResumeTiming();
        const auto start = Clock::now();
        measured();
        timings.total += seconds(Clock::now() - start);
    }
    return timings;
}

void reportRatio(benchmark::State& state, const Timings& timings) {
    state.counters["ratio_to_floor"] = timings.total / timings.floorTotal;
    state.counters["peak_MB"] = peakMegabytes();
}

// Blocks in, decode, resolution change, colour match, JPEG page file.
void BM_PagePipeline(benchmark::State& state) {
    BenchPage& page = pageAt(static_cast<uint32_t>(state.range(0)));
    NeutralLattice lattice;
    NoPreferences preferences;
    DiscardingDelegate delegate;
    ScratchFolder folder;
    const double ratio = static_cast<double>(page.targetDpi) / page.dpi;
    const uint32_t outWidth = static_cast<uint32_t>(page.image.width * ratio + 0.00001);
    const uint32_t outHeight = static_cast<uint32_t>(page.image.height * ratio + 0.00001);
    std::vector<uint8_t> matched(static_cast<std::size_t>(outWidth) * 3);
    const Timings timings = timeBesideTheFloor(state, page, [&] {
        ImageFormatConverter converter(outWidth, page.targetDpi, outHeight, page.targetDpi, 3, kSaveFormatJpeg, "",
                                       preferences, temporaryFolderOf(folder));
        converter.setDelegate(&delegate);
        ImageTransform transform;
        JpegDecoder decoder;
        const ImageTransform::RowBlock output = [&](uint64_t k, const uint8_t* row, uint64_t length, uint64_t) {
            ColorMatchApply(lattice.lut.get(), row, matched.data(), std::min<uint64_t>(length, matched.size()) / 3);
            converter.writeImageLine(k, matched.data(), matched.size());
        };
        const JpegRowHandler rows = [&](uint32_t i, const uint8_t* row, uint64_t length, uint32_t channels) {
            transform.zoom(true, i, row, length, page.dpi, channels, page.targetDpi, output);
        };
        converter.pageStart();
        for (std::size_t b = 0; b < page.blocks.size(); ++b) {
            decoder.decodeBlockData(b, page.blocks[b].data(), page.blocks[b].size(), b + 1 == page.blocks.size(), 1,
                                    rows, {page.image.width, page.image.height, 3});
        }
        converter.pageStop();
        converter.jobEnd();
    });
    reportRatio(state, timings);
}
BENCHMARK(BM_PagePipeline)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColorMatch(benchmark::State& state) {
    BenchPage& page = pageAt(300);
    NeutralLattice lattice;
    const std::size_t rowBytes = static_cast<std::size_t>(page.image.width) * 3;
    std::vector<uint8_t> out(rowBytes);
    double memcpySeconds = 1e9;
    for (int run = 0; run < kMemcpyRuns; ++run) {
        const auto start = Clock::now();
        for (uint32_t y = 0; y < page.image.height; ++y) {
            std::memcpy(out.data(), page.image.pixels.data() + y * rowBytes, rowBytes);
            benchmark::DoNotOptimize(out.data());
        }
        memcpySeconds = std::min(memcpySeconds, seconds(Clock::now() - start));
    }
    const Timings timings = timeBesideTheFloor(state, page, [&] {
        for (uint32_t y = 0; y < page.image.height; ++y) {
            ColorMatchApply(lattice.lut.get(), page.image.pixels.data() + y * rowBytes, out.data(), page.image.width);
            benchmark::DoNotOptimize(out.data());
        }
    });
    const double perPage = timings.total / static_cast<double>(state.iterations());
    const double megapixels = static_cast<double>(page.image.width) * page.image.height / 1e6;
    state.counters["megapixels_per_s"] = megapixels / perPage;
    state.counters["ratio_to_memcpy"] = perPage / memcpySeconds;
    state.counters["ratio_to_floor"] = timings.total / timings.floorTotal;
}
BENCHMARK(BM_ColorMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResolutionChange(benchmark::State& state) {
    BenchPage& page = pageAt(300);
    const uint32_t target = static_cast<uint32_t>(state.range(0));
    const std::size_t rowBytes = static_cast<std::size_t>(page.image.width) * 3;
    ImageTransform transform;
    uint64_t emitted = 0;
    const ImageTransform::RowBlock sink = [&](uint64_t, const uint8_t* row, uint64_t, uint64_t) {
        benchmark::DoNotOptimize(row);
        ++emitted;
    };
    // A first page sizes the buffers; the measured pages must then allocate nothing.
    for (uint32_t y = 0; y < page.image.height; ++y)
        transform.zoom(true, y, page.image.pixels.data() + y * rowBytes, rowBytes, 300, 3, target, sink);
    uint64_t allocations = 0;
    const Timings timings = timeBesideTheFloor(state, page, [&] {
        const uint64_t allocationsBefore = gAllocations.load();
        for (uint32_t y = 0; y < page.image.height; ++y)
            transform.zoom(true, y, page.image.pixels.data() + y * rowBytes, rowBytes, 300, 3, target, sink);
        allocations += gAllocations.load() - allocationsBefore;
    });
    const double rows = static_cast<double>(page.image.height) * static_cast<double>(state.iterations());
    state.counters["source_rows_per_s"] = rows / timings.total;
    state.counters["allocations_per_row"] = static_cast<double>(allocations) / rows;
    state.counters["ratio_to_floor"] = timings.total / timings.floorTotal;
}
BENCHMARK(BM_ResolutionChange)->Arg(200)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 200 dpi page (the 300 dpi page reduced) written as TIFF or as a one-page PDF.
void BM_PageFile(benchmark::State& state) {
    BenchPage& page = pageAt(300);
    const int format = static_cast<int>(state.range(0));
    NoPreferences preferences;
    DiscardingDelegate delegate;
    ScratchFolder folder;
    ImageTransform transform;
    std::vector<std::vector<uint8_t>> rows;
    const std::size_t rowBytes = static_cast<std::size_t>(page.image.width) * 3;
    for (uint32_t y = 0; y < page.image.height; ++y) {
        transform.zoom(
            true, y, page.image.pixels.data() + y * rowBytes, rowBytes, 300, 3, 200,
            [&](uint64_t, const uint8_t* row, uint64_t length, uint64_t) { rows.emplace_back(row, row + length); });
    }
    const uint32_t width = static_cast<uint32_t>(rows.front().size() / 3);
    const uint32_t height = static_cast<uint32_t>(rows.size());
    const Timings timings = timeBesideTheFloor(state, page, [&] {
        ImageFormatConverter converter(width, 200, height, 200, 3, format, "", preferences, temporaryFolderOf(folder));
        converter.setDelegate(&delegate);
        converter.pageStart();
        for (uint32_t y = 0; y < height; ++y) converter.writeImageLine(y, rows[y].data(), rows[y].size());
        converter.pageStop();
        converter.jobEnd();
    });
    reportRatio(state, timings);
}
BENCHMARK(BM_PageFile)
    ->Arg(kSaveFormatJpeg)
    ->Arg(kSaveFormatTiff)
    ->Arg(kSaveFormatPdf)
    ->ArgName("format")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace lumetor::imaging

BENCHMARK_MAIN();
