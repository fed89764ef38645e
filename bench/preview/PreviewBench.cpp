// The preview image against its floor, measured side by side in one run: appending
// one row (copy into the master, tone tables, grey conversion, under the lock)
// against a plain copy of the same row, and rebuilding every display image of an A4
// preview at its preview size against one plain copy of that image. Reported as
// ratios, with the per-row and per-rebuild figures beside them.
#include "PreviewBitmaps.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace lumetor::scan;

namespace {

// Both row benchmarks use this image size, so each passes 1100 rows of 850 * 3 = 2550 bytes before
// it starts again at the top.
constexpr uint32_t kRowPixels = 850;
constexpr int64_t kRowImageHeight = 1100;
// The engine's preview of the whole flatbed.
constexpr int64_t kPreviewWidth = 638, kPreviewHeight = 877;

// Each byte wraps modulo 256, and because 31 is odd the pattern goes through all 256 values before
// it repeats: 7, 38, 69 and so on, with index 9 wrapping from 286 to 30.
std::vector<uint8_t> testRow(uint32_t pixels) {
    std::vector<uint8_t> row(size_t(pixels) * 3);
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i * 31 + 7);
    return row;
}

// Mode and tone settings are set before the image is started, so the loop times only the appends.
// The generation returned by drawImage must accompany each append.
void BM_AppendRow(benchmark::State& state) {
    PreviewBitmaps bitmaps;
    bitmaps.setColorMode(kPreviewGray);
    bitmaps.setToneSettings({10, 10, 1.2, 1.0, 0.9});
    const auto row = testRow(kRowPixels);
    auto generation = bitmaps.drawImage(kRowPixels, kRowImageHeight);
    int64_t rows = 0;
    for (auto _ : state) {
        // After 1100 appends the image is full, so a new one is started and its generation
        // replaces the old one. The timer is paused to keep that setup out of the per-row figure.
        if (rows == kRowImageHeight) {
            state.PauseTiming();
            generation = bitmaps.drawImage(kRowPixels, kRowImageHeight);
            rows = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(bitmaps.appendImage(generation, row.data(), uint32_t(row.size()), 1));
        ++rows;
    }
}

// The destination is a whole image rather than one row, so the copy moves through memory instead
// of rewriting the same 2550 bytes.
void BM_CopyRow(benchmark::State& state) {
    const auto row = testRow(kRowPixels);
    std::vector<uint8_t> image(row.size() * size_t(kRowImageHeight));
    int64_t rows = 0;
    for (auto _ : state) {
        // Wrapping keeps the write inside the buffer: the last row starts at 1099 * 2550 =
        // 2,802,450 and ends exactly at 2,805,000.
        if (rows == kRowImageHeight) rows = 0;
        std::memcpy(image.data() + size_t(rows) * row.size(), row.data(), row.size());
        // Makes the compiler treat the copied bytes as observed; otherwise it could drop the
        // memcpy.
        benchmark::ClobberMemory();
        ++rows;
    }
}

// Gives the rebuild benchmarks a full image to work on, 877 appends of 638 * 3 = 1914 bytes,
// before their timed loops start.
void fillPreview(PreviewBitmaps& bitmaps) {
    const auto row = testRow(uint32_t(kPreviewWidth));
    const auto generation = bitmaps.drawImage(kPreviewWidth, kPreviewHeight);
    for (int64_t y = 0; y < kPreviewHeight; ++y) bitmaps.appendImage(generation, row.data(), uint32_t(row.size()), 1);
}

void BM_RebuildAll(benchmark::State& state) {
    PreviewBitmaps bitmaps;
    bitmaps.setToneSettings({10, 10, 1.2, 1.0, 0.9});
    fillPreview(bitmaps);
    for (auto _ : state) {
        bitmaps.updateImageRepBufferAndBufferAll();
        // Taking the changed rows is inside the timed loop, so its cost is part of the rebuild
        // figure.
        benchmark::DoNotOptimize(bitmaps.takeChangedRows());
    }
}

void BM_RebuildCurrent(benchmark::State& state) {
    PreviewBitmaps bitmaps;
    bitmaps.setColorMode(kPreviewGray);
    fillPreview(bitmaps);
    for (auto _ : state) {
        bitmaps.updateImageRepBuffer();
        benchmark::DoNotOptimize(bitmaps.takeChangedRows());
    }
}

// Copies 638 * 877 * 3 = 1,678,578 bytes per iteration, the divisor for both rebuild ratios.
void BM_CopyImage(benchmark::State& state) {
    const size_t size = size_t(kPreviewWidth * kPreviewHeight * 3);
    std::vector<uint8_t> from(size, 7), to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::ClobberMemory();
    }
}

// The function names registered here are the keys main looks up, so renaming one means changing
// its lookup too.
BENCHMARK(BM_AppendRow);
BENCHMARK(BM_CopyRow);
BENCHMARK(BM_RebuildAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildCurrent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyImage)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration (ns) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The base call keeps the normal console table. Aggregates such as mean or median are skipped,
    // and when a benchmark is repeated under one name the last run replaces the earlier ones.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime() * multiplier(run.time_unit);
    }
    std::map<std::string, double> nanoseconds;

private:
    // Adjusted time comes in the unit of the run, so 0.5 in milliseconds is stored as 500,000 ns.
    // Without this, ratios between benchmarks with different units would be wrong.
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kSecond: return 1e9;
        default: return 1;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.nanoseconds;
    // A command-line filter can leave benchmarks out. Both names are checked first because
    // operator[] would insert a zero for a missing one and the ratio would divide by it.
    if (t.count("BM_AppendRow") && t.count("BM_CopyRow"))
        std::printf("append of one %u-pixel grey row: %.2f us, %.1f x a plain copy of the row (goal under 5 us)\n",
                    kRowPixels, t["BM_AppendRow"] / 1e3, t["BM_AppendRow"] / t["BM_CopyRow"]);
    if (t.count("BM_RebuildAll") && t.count("BM_CopyImage"))
        std::printf(
            "rebuild of all display images, %ldx%ld preview: %.2f ms, %.1f x a plain copy of the image "
            "(goal under 10 ms)\n",
            long(kPreviewWidth), long(kPreviewHeight), t["BM_RebuildAll"] / 1e6,
            t["BM_RebuildAll"] / t["BM_CopyImage"]);
    if (t.count("BM_RebuildCurrent") && t.count("BM_CopyImage"))
        std::printf("rebuild of the current display image: %.2f ms, %.1f x a plain copy of the image\n",
                    t["BM_RebuildCurrent"] / 1e6, t["BM_RebuildCurrent"] / t["BM_CopyImage"]);
    benchmark::Shutdown();
    return 0;
}
