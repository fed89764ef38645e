// Whole scan jobs of the engine against the emulated scanner over loopback.
// Figures are ratios to a floor measured in the same run, CPU shares and
// megabytes, never bare times:
//  - a ten-sheet feeder job at 300 dpi colour saved as JPEG, against ten times
//    libjpeg-turbo's own decode plus encode of the page the scanner sends;
//  - the CPU the job uses while it waits for a stalled block;
//  - the peak memory of a ten-page 600 dpi colour PDF job, in a child process.
#include "Bundle.h"
#include "EngineDoubles.h"
#include "ImageScanDevice.h"
#include "JpegTestImages.h"
#include "ScanRequestBuilder.h"
#include "ScanStatusCodes.h"
#include "ScannerPeer.h"
#include "ScannerPeerPage.h"
#include "ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

namespace lumetor::scan {
namespace {

using namespace lumetor::testing;
using Clock = std::chrono::steady_clock;

constexpr char kBenchAddress[] = "127.0.7.200";
constexpr int kSheets = 10;
constexpr std::size_t kScannerBlockBytes = 64 * 1024;
constexpr auto kStall = std::chrono::milliseconds(2'000);
constexpr int kFloorQuality = 75;
constexpr uint64_t kLetterWidthHundredths = 850, kLetterHeightHundredths = 1100;

class CountingWindow : public ImageScanDeviceDelegate {
public:
    void imageScanStatus(int code) override {
        if (code < 0 && code != scan_status::Cancelled) failed = true;
        if (code == scan_status::PageDone) ++pages;
    }
    void imageScanProgress(uint64_t) override {}
    void imageScanPreviewData(uint64_t, const uint8_t*, uint64_t) override {}
    std::atomic<bool> failed{false};
    std::atomic<int> pages{0};
};

ImageScanInfo letterRequest(int source, uint64_t dpi, int saveFormat, const std::string& folder) {
    return ScanRequestBuilder()
        .paperSource(source)
        .resolution(dpi)
        .areaInHundredths(kLetterWidthHundredths, kLetterHeightHundredths)
        .saveTo(folder, saveFormat, "bench")
        .build();
}

struct JobRun {
    double seconds = 0;
    double cpuSeconds = 0;
    int pages = 0;
    bool failed = false;
};

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One job from submit to its end, with the scanner emulated on loopback.
JobRun runJob(const emulator::ScannerPeerFaults& faults, const ImageScanInfo& request, const std::string& temporary) {
    emulator::ScannerPeer peer(faults);
    JobRun run;
    if (!peer.start(kBenchAddress)) {
        run.failed = true;
        return run;
    }
    InlineMainThread main;
    MemoryPreferences preferences;
    platform::Bundle bundle(LUMETOR_BENCH_SHARE_DIR);
    CountingWindow window;
    ImageScanDeviceSettings settings;
    settings.temporaryFolder = temporary;
    const auto started = Clock::now();
    const double cpuStarted = processCpuSeconds();
    {
        ImageScanDevice engine(main, preferences, bundle, settings);
        engine.setDelegate(&window);
        engine.doScanImageWithURL(kBenchAddress, request, {});
    }  // waits for the job
    run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    run.cpuSeconds = processCpuSeconds() - cpuStarted;
    run.pages = window.pages;
    run.failed = window.failed;
    peer.stop();
    return run;
}

// Takes away what the last job saved, so that the next finds an empty folder.
void emptyFolder(const ScratchFolder& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// The page the emulator sends for a request, decoded and encoded again by libjpeg alone.
double floorSecondsPerPage(const ImageScanInfo& request) {
    const uint64_t width = (request.widthPixels * 300 / request.xResolution + 11) / 12 * 12;
    const uint64_t height = (request.heightPixels * 300 / request.xResolution + 7) / 8 * 8;
    const auto page = emulator::encodeSyntheticPage(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 3);
    const auto started = Clock::now();
    benchmark::DoNotOptimize(lumetor::testing::reencodeJpeg(page, kFloorQuality));
    return std::chrono::duration<double>(Clock::now() - started).count();
}

void BM_TenSheetFeederJob(benchmark::State& state) {
    ScratchFolder save, temporary;
    emulator::ScannerPeerFaults faults;
    faults.sheets = kSheets;
    faults.blockSize = kScannerBlockBytes;
    const ImageScanInfo request = letterRequest(2, 300, 0, save.path().string());
    double total = 0, floorTotal = 0;
    for (auto _ : state) {
        const JobRun run = runJob(faults, request, temporary.path().string());
        state.SetIterationTime(run.seconds);
        if (run.failed || run.pages != kSheets) {
            state.SkipWithError("the job did not scan every sheet");
            return;
        }
        total += run.seconds;
        state.PauseTiming();
        floorTotal += kSheets * floorSecondsPerPage(request);
        emptyFolder(save);
        state.ResumeTiming();
    }
    state.counters["ratio_to_floor"] = total / floorTotal;
    state.counters["sheets_per_s"] =
        benchmark::Counter(static_cast<double>(kSheets) * static_cast<double>(state.iterations()) / total);
}
BENCHMARK(BM_TenSheetFeederJob)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_IdleWhileWaitingForBlocks(benchmark::State& state) {
    ScratchFolder save, temporary;
    emulator::ScannerPeerFaults quick;
    quick.blockSize = kScannerBlockBytes / 16;
    emulator::ScannerPeerFaults stalled = quick;
    stalled.blockFault = emulator::BlockFault::Stall;
    stalled.faultBlock = 2;
    stalled.stall = kStall;
    const ImageScanInfo request = letterRequest(1, 300, 0, save.path().string());
    double waitCpu = 0, waitSeconds = 0;
    for (auto _ : state) {
        const JobRun plain = runJob(quick, request, temporary.path().string());
        const JobRun slow = runJob(stalled, request, temporary.path().string());
        state.SetIterationTime(slow.seconds);
        if (plain.failed || slow.failed) {
            state.SkipWithError("a job failed");
            return;
        }
        waitCpu += std::max(0.0, slow.cpuSeconds - plain.cpuSeconds);
        waitSeconds += slow.seconds - plain.seconds;
        emptyFolder(save);
    }
    // Share of one core used by the whole process while the scanner sends nothing.
    state.counters["cpu_share_while_waiting"] = waitSeconds > 0 ? waitCpu / waitSeconds : 0;
}
BENCHMARK(BM_IdleWhileWaitingForBlocks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

void BM_PeakMemoryTenPage600DpiPdf(benchmark::State& state) {
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            ScratchFolder save, temporary;
            emulator::ScannerPeerFaults faults;
            faults.sheets = kSheets;
            faults.blockSize = kScannerBlockBytes;
            const JobRun run =
                runJob(faults, letterRequest(2, 600, 1, save.path().string()), temporary.path().string());
            _exit(run.failed || run.pages != kSheets ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the PDF job failed");
            return;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // One page as the job holds it at most: its rows at 600 dpi, 3 bytes a pixel.
    state.counters["page_MB"] = 600.0 * 8.5 * 600.0 * 11.0 * 3.0 / 1048576.0;
}
BENCHMARK(BM_PeakMemoryTenPage600DpiPdf)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace lumetor::scan

BENCHMARK_MAIN();
