// Whole scan jobs of the engine against the emulated scanner over loopback.
// Figures are ratios to floors measured in the same run, CPU shares and
// megabytes, never bare times:
//  - a ten-sheet feeder job at 300 dpi colour saved as JPEG, against a client
//    that only receives the same job (the same commands and waits, no image
//    work), against the decode plus the encode at the output size of the page
//    the scanner sends (the same page the imaging benchmark measures), and
//    against its decode alone, ten times over, and against the pause plus its
//    ten pages each through the row pipeline on its own; the protocol's fixed
//    pause before the parameter answer is reported apart;
//  - the CPU the job uses while it waits for a stalled block;
//  - the peak memory of a ten-page 600 dpi colour PDF job, in a child process
//    of its own that leaves nothing behind.
//
//   build/bench/bin/engine_bench
#include "BenchFloors.h"
#include "BenchPage.h"
#include "Bundle.h"
#include "ChildPeakMemory.h"
#include "EngineDoubles.h"
#include "HardwareRequest.h"
#include "PagePipelineRun.h"
#include "ImageScanDevice.h"
#include "ScanDevice.h"
#include "ScanRequestBuilder.h"
#include "ScanStatusCodes.h"
#include "ScannerPeer.h"
#include "ScannerPeerPage.h"
#include "ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lumetor::scan {
namespace {

using namespace lumetor::testing;
using Clock = std::chrono::steady_clock;

constexpr char kBenchAddress[] = "127.0.7.200";
constexpr int kSheets = 10;
constexpr std::size_t kScannerBlockBytes = bench::kScannerBlockBytes;
constexpr auto kStall = std::chrono::milliseconds(2'000);
// The stall's CPU is measured from this long after its start to this long before its end.
constexpr auto kStallSettle = std::chrono::milliseconds(200);
constexpr auto kStallStartTimeout = std::chrono::seconds(30);
constexpr char kPdfMemoryCase[] = "pdf-600-ten-pages";
constexpr char kSerialPdfMemoryCase[] = "pdf-600-ten-pages-serial";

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
        .areaInHundredths(bench::kPageWidthHundredths, bench::kPageHeightHundredths)
        .saveTo(folder, saveFormat, "bench")
        .build();
}

struct JobRun {
    double seconds = 0;
    int pages = 0;
    bool failed = false;
};

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One job from submit to its end, with the scanner emulated on loopback.
JobRun runJob(const emulator::ScannerPeerFaults& faults, const ImageScanInfo& request, const std::string& temporary,
              bool stagedRows = true) {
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
    settings.stagedRows = stagedRows;
    const auto started = Clock::now();
    {
        ImageScanDevice engine(main, preferences, bundle, settings);
        engine.setDelegate(&window);
        engine.doScanImageWithURL(kBenchAddress, request, {});
    }  // waits for the job
    run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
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

const bench::ScannerPage& scannerPageFor(const ImageScanInfo& request) {
    return bench::scannerPage(static_cast<uint32_t>(convertImageScanInfo(request).info.xResolution));
}

// The page the emulator sends for a request, decoded and encoded at the
// request's size by libjpeg alone.
double floorSecondsPerPage(const ImageScanInfo& request) {
    return bench::decodeEncodeSeconds(scannerPageFor(request).jpeg, static_cast<uint32_t>(request.widthPixels),
                                      static_cast<uint32_t>(request.heightPixels));
}

// Takes the scanner's statuses and blocks and does nothing with them.
class ReceivingOnly : public ScanDeviceDelegate {
public:
    void scanDeviceStatus(int) override {}
    void scanImageRow(uint64_t, const uint8_t* data, uint64_t, bool) override { benchmark::DoNotOptimize(data); }
};

// The same feeder job as the engine runs it, command for command, by a client
// that only receives the pages: the time the scanner and the protocol take.
JobRun runReceiveOnly(const emulator::ScannerPeerFaults& faults, const ImageScanInfo& request) {
    emulator::ScannerPeer peer(faults);
    JobRun run;
    if (!peer.start(kBenchAddress)) {
        run.failed = true;
        return run;
    }
    const HardwareRequest hardware = convertImageScanInfo(request);
    ReceivingOnly receiver;
    const auto started = Clock::now();
    {
        ScanDevice device(kScannerNetworkId);
        device.setPaperSource(request.paperSource);
        device.setDelegate(&receiver);
        if (device.connect(kBenchAddress, false) && device.checkScanStatusIgnorePaperEmpty(false) &&
            device.getScannerParameter().JobIdentify != 0) {
            do {
                if (!device.setScanParameter(hardware.parameters) || !device.startScan() || !device.getImageData() ||
                    !device.pageScanDone())
                    break;
                ++run.pages;
            } while (device.checkScanStatusIgnorePaperEmpty(false));
            device.jobScanDone();
        }
        device.disconnect();
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    peer.stop();
    return run;
}

void BM_TenSheetFeederJob(benchmark::State& state) {
    ScratchFolder save, temporary;
    emulator::ScannerPeerFaults faults;
    faults.sheets = kSheets;
    faults.blockSize = kScannerBlockBytes;
    faults.page = std::make_shared<const std::vector<uint8_t>>(bench::scannerPage(300).jpeg);
    const ImageScanInfo request = letterRequest(2, 300, 0, save.path().string());
    // The engine asks for the parameters once a job and waits this long for the answer.
    const double pause = std::chrono::duration<double>(ScanDeviceWaits{}.parameterSettle).count();
    // Each sheet's page through the row pipeline on its own, blocks in memory to its file.
    bench::PagePipelineRun ownPage(bench::scannerPage(300), request, LUMETOR_BENCH_SHARE_DIR);
    double total = 0, receiveTotal = 0, floorTotal = 0, decodeTotal = 0, ownPagesTotal = 0;
    for (auto _ : state) {
        const JobRun run = runJob(faults, request, temporary.path().string());
        state.SetIterationTime(run.seconds);
        if (run.failed || run.pages != kSheets) {
            state.SkipWithError("the job did not scan every sheet");
            return;
        }
        total += run.seconds;
        state.PauseTiming();
        const JobRun receive = runReceiveOnly(faults, request);
        if (receive.failed || receive.pages != kSheets) {
            state.SkipWithError("the receiving client did not get every sheet");
            return;
        }
        receiveTotal += receive.seconds;
        floorTotal += kSheets * floorSecondsPerPage(request);
        decodeTotal += kSheets * bench::decodeSeconds(scannerPageFor(request).jpeg);
        for (int sheet = 0; sheet < kSheets; ++sheet) {
            const auto pageStart = Clock::now();
            ownPage.run();
            ownPagesTotal += std::chrono::duration<double>(Clock::now() - pageStart).count();
        }
        emptyFolder(save);
        state.ResumeTiming();
    }
    const double jobs = static_cast<double>(state.iterations());
    state.counters["ratio_to_receive_only"] = total / receiveTotal;
    state.counters["ratio_to_receive_only_without_pause"] = (total - jobs * pause) / (receiveTotal - jobs * pause);
    state.counters["ratio_to_codec_floor_plus_pause"] = total / (floorTotal + jobs * pause);
    // The least a job can take that decodes its pages one after another, as the
    // protocol has it (the next sheet is asked for once the page is saved).
    state.counters["ratio_to_decode_floor_plus_pause"] = total / (decodeTotal + jobs * pause);
    // The job over what its parts take on their own: the pause and each page
    // through the pipeline (the goal is 1.10).
    state.counters["ratio_to_own_pages_plus_pause"] = total / (ownPagesTotal + jobs * pause);
    state.counters["pause_share_of_job"] = jobs * pause / total;
    state.counters["sheets_per_s"] = benchmark::Counter(static_cast<double>(kSheets) * jobs / total);
}
BENCHMARK(BM_TenSheetFeederJob)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The process's CPU time over a window inside the scanner's stall, which
// leaves out the job's own work before and after it.
class StallSample {
public:
    void stallStarted() {
        {
            std::lock_guard lock(mutex_);
            stallStart_ = Clock::now();
            started_ = true;
        }
        changed_.notify_all();
    }
    // Waits for the stall, then measures from kStallSettle after its start to
    // kStallSettle before its end; false if no stall came.
    bool measure() {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, kStallStartTimeout, [this] { return started_; })) return false;
        const Clock::time_point from = stallStart_ + kStallSettle, to = stallStart_ + kStall - kStallSettle;
        lock.unlock();
        std::this_thread::sleep_until(from);
        const double cpuFrom = processCpuSeconds();
        const auto wallFrom = Clock::now();
        std::this_thread::sleep_until(to);
        cpu_ = processCpuSeconds() - cpuFrom;
        seconds_ = std::chrono::duration<double>(Clock::now() - wallFrom).count();
        return true;
    }
    double cpu() const { return cpu_; }
    double seconds() const { return seconds_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    Clock::time_point stallStart_;
    double cpu_ = 0, seconds_ = 0;
};

void BM_IdleWhileWaitingForBlocks(benchmark::State& state) {
    ScratchFolder save, temporary;
    emulator::ScannerPeerFaults stalled;
    stalled.blockSize = kScannerBlockBytes / 16;
    stalled.blockFault = emulator::BlockFault::Stall;
    stalled.faultBlock = 2;
    stalled.stall = kStall;
    const ImageScanInfo request = letterRequest(1, 300, 0, save.path().string());
    double waitCpu = 0, waitSeconds = 0;
    for (auto _ : state) {
        auto sample = std::make_shared<StallSample>();
        stalled.stallStarted = [sample] { sample->stallStarted(); };
        bool sampled = false;
        std::thread sampler([&] { sampled = sample->measure(); });
        const JobRun slow = runJob(stalled, request, temporary.path().string());
        sampler.join();
        state.SetIterationTime(slow.seconds);
        if (slow.failed || !sampled) {
            state.SkipWithError("the job failed or the scanner never stalled");
            return;
        }
        waitCpu += sample->cpu();
        waitSeconds += sample->seconds();
        emptyFolder(save);
    }
    // Share of one core used by the whole process while the scanner sends nothing.
    state.counters["cpu_share_while_waiting"] = waitSeconds > 0 ? waitCpu / waitSeconds : 0;
}
BENCHMARK(BM_IdleWhileWaitingForBlocks)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// The job in a child of its own (bench::measureInChild), which ends as any
// process does, so its scratch folders go with it.
bool runTenPage600DpiPdfJob(bool stagedRows) {
    ScratchFolder save, temporary;
    emulator::ScannerPeerFaults faults;
    faults.sheets = kSheets;
    faults.blockSize = kScannerBlockBytes;
    faults.page = std::make_shared<const std::vector<uint8_t>>(bench::scannerPage(600).jpeg);
    const JobRun run =
        runJob(faults, letterRequest(2, 600, 1, save.path().string()), temporary.path().string(), stagedRows);
    return !run.failed && run.pages == kSheets;
}

// The staged job beside the serial one (every page's row work on the decoder's
// thread), each in a child of its own, in turn.
void BM_PeakMemoryTenPage600DpiPdf(benchmark::State& state) {
    bench::ChildMemory staged, serial;
    for (auto _ : state) {
        staged = bench::measureInChild(kPdfMemoryCase);
        serial = bench::measureInChild(kSerialPdfMemoryCase);
        if (!staged.ok || !serial.ok) {
            state.SkipWithError("the PDF job failed");
            return;
        }
    }
    state.counters["peak_MB"] = staged.peakMegabytes;
    state.counters["setup_MB"] = staged.setupMegabytes;
    state.counters["serial_peak_MB"] = serial.peakMegabytes;
    state.counters["peak_to_serial"] = staged.peakMegabytes / serial.peakMegabytes;
    // One page as the job holds it at most: its rows at 600 dpi, 3 bytes a pixel.
    state.counters["page_MB"] = 600.0 * 8.5 * 600.0 * 11.0 * 3.0 / 1048576.0;
}
BENCHMARK(BM_PeakMemoryTenPage600DpiPdf)->Unit(benchmark::kSecond)->Iterations(1);

bench::MemoryCases memoryCases() {
    bench::MemoryCases cases;
    for (const bool stagedRows : {true, false}) {
        cases[stagedRows ? kPdfMemoryCase : kSerialPdfMemoryCase] = [stagedRows](const std::function<void()>& ready) {
            bench::scannerPage(600);  // the page the emulated scanner sends, made before the figures start
            ready();
            if (!runTenPage600DpiPdfJob(stagedRows)) std::exit(1);
        };
    }
    return cases;
}

}  // namespace
}  // namespace lumetor::scan

int main(int argc, char** argv) { return lumetor::bench::benchmarkMain(argc, argv, lumetor::scan::memoryCases()); }
