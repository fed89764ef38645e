#include "PagePipelineRun.h"

#include "HardwareRequest.h"
#include "ScanRowPipeline.h"

#include <atomic>
#include <chrono>
#include <filesystem>

namespace lumetor::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The blocks are all at hand: a decoder that ran ahead of the loop storing
// them must not sleep the scanner's 50 ms poll, which would measure the
// machine's scheduling instead of the row work.
constexpr std::chrono::milliseconds kBlockPoll{1};
constexpr uint64_t kLastRowPercent = 100;
constexpr uint32_t kColour = 3;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

void DiscardingDelegate::formatConvertCompeleted(const std::string& path, int) { std::filesystem::remove(path); }

std::string temporaryFolderOf(const testing::ScratchFolder& folder) { return folder.path().string() + "/"; }

PagePipelineRun::PagePipelineRun(const ScannerPage& page, const scan::ImageScanInfo& request,
                                 const std::string& bundlePath)
    : page_(page), bundle_(bundlePath), tables_(bundle_), request_(request) {}

PageEnd PagePipelineRun::run(bool staged) {
    scan::ScanRowPipeline::Setup setup;
    setup.staged = staged;
    setup.request = request_;
    setup.hardware = scan::convertImageScanInfo(request_);
    setup.tables = &tables_;
    setup.decoderTiming.pollInterval = kBlockPoll;
    setup.isCanceled = [] { return false; };
    std::atomic<int64_t> lastRowAt{0};
    setup.progress = [&lastRowAt](uint64_t percent) {
        if (percent == kLastRowPercent) lastRowAt.store(Clock::now().time_since_epoch().count());
    };
    setup.hasWindow = [] { return false; };
    setup.previewRow = [](uint64_t, const uint8_t*, uint64_t) {};
    imaging::ImageFormatConverter converter(outWidth(), static_cast<uint32_t>(request_.xResolution), outHeight(),
                                            static_cast<uint32_t>(request_.yResolution), kColour, request_.save2Format,
                                            "", preferences_, temporaryFolderOf(folder_));
    converter.setDelegate(&delegate_);
    scan::ScanRowPipeline pipeline(std::move(setup));
    pipeline.setWriter(&converter);
    converter.pageStart();
    for (std::size_t b = 0; b < page_.blocks.size(); ++b)
        pipeline.jpegBlock(b, page_.blocks[b].data(), page_.blocks[b].size(), b + 1 == page_.blocks.size(), 0);
    const auto decoded = Clock::now();
    pipeline.setWriter(nullptr);
    converter.pageStop();
    converter.jobEnd();
    PageEnd end;
    end.drainSeconds = seconds(decoded - Clock::time_point(Clock::duration(lastRowAt.load())));
    end.closeSeconds = seconds(Clock::now() - decoded);
    return end;
}

}  // namespace lumetor::bench
