// Everything after the scanner's rows arrive, with fuzzed job parameters:
// the scan request (source, mode, colour, sides, resolution, odd sizes, bit
// depth, file format) is turned into the hardware request as the engine does,
// and raw rows of fuzzed bytes and lengths go through the row pipeline: the
// resolution change, the 180-degree turn of upside-down back sides, colour
// matching or the tone table, black and white, and the JPEG, PDF or TIFF
// writer, page by page, into a scratch folder emptied after every input.
#include "ColorTables.h"
#include "FuzzBytes.h"
#include "HardwareRequest.h"
#include "ImageFormatConverter.h"
#include "ImageTransform.h"
#include "ScanRowPipeline.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using lumetor::fuzzing::FuzzBytes;
using namespace lumetor::scan;
namespace imaging = lumetor::imaging;
namespace fs = std::filesystem;

constexpr uint64_t kMaxWidth = 200;
constexpr uint64_t kMaxHeight = 24;
// The scanner's highest resolution: the row transform only reduces.
constexpr uint64_t kMaxResolution = 600;
constexpr int kMaxPages = 3;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

class MemoryPreferences : public imaging::IntegerPreferences {
public:
    std::optional<int> integerForKey(const std::string& key) const override {
        const auto it = values_.find(key);
        return it == values_.end() ? std::nullopt : std::optional<int>(it->second);
    }
    void setIntegerForKey(const std::string& key, int value) override { values_[key] = value; }

private:
    std::map<std::string, int> values_;
};

// A scratch bundle with a lattice that swaps the colours a little and a tone
// table, so that colour matching and the tone table do real work.
struct Scratch {
    fs::path top;
    fs::path bundle;
    fs::path output;
    fs::path temporary;

    Scratch() {
        char pattern[] = "/tmp/fuzz_scan_pipeline.XXXXXX";
        check(mkdtemp(pattern) != nullptr);
        top = pattern;
        bundle = top / "bundle";
        output = top / "out";
        temporary = top / "tmp";
        fs::create_directories(bundle);
        fs::create_directories(output);
        fs::create_directories(temporary);
        std::vector<uint8_t> lattice(imaging::kLatticeMinFileBytes, 0);
        lattice[0] = 'B';
        lattice[1] = 'M';
        for (size_t i = 0; i < imaging::kLatticeBytes; ++i)
            lattice[imaging::kLatticeMinFileBytes - imaging::kLatticeBytes + i] = static_cast<uint8_t>(i * 7);
        for (const char* name : {kFlatbedLatticeResource, kFeederLatticeResource}) {
            std::ofstream(bundle / (std::string(name) + "." + kLatticeResourceType), std::ios::binary)
                .write(reinterpret_cast<const char*>(lattice.data()), static_cast<std::streamsize>(lattice.size()));
        }
        std::ofstream tone(bundle / (std::string(kToneTableResource) + "." + kToneTableResourceType));
        for (int i = 0; i < imaging::kToneTableEntries; ++i) tone << (255 - i) << "\n";
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
    void emptyOutput() {
        for (const fs::path& folder : {output, temporary}) {
            std::error_code ignored;
            for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
        }
    }
};

ImageScanInfo fuzzedRequest(FuzzBytes& in) {
    ImageScanInfo r;
    r.paperSource = static_cast<int>(in.inRange(1, 4));
    r.scanMode = in.byte() % 2;
    r.colorMode = in.byte() % 3;
    r.twoSidedScanOpt = in.byte() % 5;
    r.save2Format = in.byte() % 3;
    r.format = 0;
    static const uint64_t kResolutions[] = {75, 100, 150, 200, 300, 400, 500, 600};
    r.xResolution = in.flag() ? kResolutions[in.byte() % 8] : in.inRange(1, kMaxResolution);
    r.yResolution = r.xResolution;
    r.widthPixels = in.inRange(1, kMaxWidth);
    r.heightPixels = in.inRange(1, kMaxHeight);
    // Colour is 24 bits, grey 8; black and white comes as 1 or as 8.
    r.bitPerPixel = r.colorMode == 2 ? 24 : r.colorMode == 1 ? 8 : (in.flag() ? 1 : 8);
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    static const ColorTables tables{lumetor::platform::Bundle(scratch.bundle)};
    FuzzBytes input(data, size);
    const ImageScanInfo request = fuzzedRequest(input);
    const HardwareRequest hardware = convertImageScanInfo(request);
    check(hardware.info.xResolution == kLowHardwareResolution || hardware.info.xResolution == kHighHardwareResolution);

    ScanRowPipeline::Setup setup;
    setup.request = request;
    setup.hardware = hardware;
    setup.tables = &tables;
    setup.landscape = input.flag();
    const uint8_t cancelAt = input.byte();
    uint64_t calls = 0;
    setup.isCanceled = [&] { return cancelAt != 0 && ++calls > cancelAt * 8u; };
    setup.progress = [](uint64_t percent) { check(percent <= 100); };
    setup.hasWindow = [] { return true; };
    const uint64_t channels = request.bitPerPixel / 8;
    setup.previewRow = [&](uint64_t row, const uint8_t* bytes, uint64_t length) {
        check(row < request.heightPixels && length == request.widthPixels * std::max<uint64_t>(channels, 1) &&
              (length == 0 || bytes != nullptr));
    };
    {
        ScanRowPipeline pipeline(std::move(setup));
        MemoryPreferences preferences;
        imaging::ImageFormatConverter writer(
            static_cast<uint32_t>(request.widthPixels), static_cast<uint32_t>(request.xResolution),
            static_cast<uint32_t>(request.heightPixels), static_cast<uint32_t>(request.yResolution),
            static_cast<uint32_t>(channels), request.save2Format, scratch.output.string(), preferences,
            scratch.temporary.string());
        if (!pipeline.isPreview()) pipeline.setWriter(&writer);
        const uint64_t hardwareChannels = std::max<uint64_t>(hardware.info.bitPerPixel / 8, 1);
        const uint64_t rowLength = hardware.info.widthPixels * hardwareChannels;
        const uint64_t rows = std::min<uint64_t>(hardware.info.heightPixels, 4 * kMaxHeight);
        const int pages = static_cast<int>(input.inRange(1, kMaxPages));
        for (int page = 0; page < pages; ++page) {
            if (!pipeline.isPreview() && !writer.pageStart()) break;
            for (uint64_t row = 0; row < rows; ++row) {
                // Mostly whole rows, now and then a short or a long one.
                const uint8_t form = input.byte();
                const uint64_t length = form < 0xE0 ? rowLength : input.inRange(0, 2 * rowLength);
                std::vector<uint8_t> bytes = input.take(length);
                bytes.resize(length, static_cast<uint8_t>(row * 37));
                bytes.reserve(1);  // an empty row still comes as a buffer, as the transport hands it over
                const bool end = row + 1 == rows || form == 0xDF;
                pipeline.rawRow(row, bytes.data(), bytes.size(), end, static_cast<uint64_t>(page));
                if (end) break;
            }
            check(pipeline.takeRowFailure() == 0);
            if (!pipeline.isPreview()) writer.pageStop();
        }
        if (!pipeline.isPreview()) writer.jobEnd();
    }

    // The turn and the mirror on their own, with lengths that do not fit the channels.
    imaging::ImageTransform transform;
    std::vector<uint8_t> row = input.take(input.inRange(0, 3 * kMaxWidth));
    const uint8_t mirrorChannels = static_cast<uint8_t>(input.inRange(0, 4));
    imaging::ImageTransform::mirrorImageBuffer(row.data(), static_cast<uint32_t>(row.size()), mirrorChannels);
    const uint64_t turnChannels = input.inRange(1, 3);
    const uint64_t turnRows = input.inRange(1, 6);
    transform.reservePageRows(input.inRange(0, 8));
    for (uint64_t i = 0; i < turnRows; ++i)
        transform.rotate180(i, row.data(), row.size(), turnChannels, i + 1 == turnRows,
                            [&](uint64_t k, const uint8_t*, uint64_t length, uint64_t) {
                                check(k < turnRows && length == row.size());
                            });
    scratch.emptyOutput();
    return 0;
}
