#pragma once
// One page through the engine's own row pipeline, from its scanner blocks in
// memory to a JPEG page file: decode, resolution change, colour matching and
// the page file, staged (the engine's way) or serial. What both benchmarks
// take as a page's own time.

#include "BenchPage.h"
#include "Bundle.h"
#include "ColorTables.h"
#include "ImageFormatConverter.h"
#include "ImageScanInfo.h"
#include "IntegerPreferences.h"
#include "ScratchFolder.h"

#include <string>

namespace lumetor::bench {

class NoPreferences : public imaging::IntegerPreferences {
public:
    std::optional<int> integerForKey(const std::string&) const override { return 1; }
    void setIntegerForKey(const std::string&, int) override {}
};

// Removes each finished file, as the engine's move would take it away.
class DiscardingDelegate : public imaging::ImageFormatConverterDelegate {
public:
    void formatConvertCompeleted(const std::string& path, int) override;
};

// The converter's temporary folder as it takes it, ending in "/".
std::string temporaryFolderOf(const testing::ScratchFolder& folder);

// What a page's end took, apart from the rest of the page: from the last
// row's progress (the writer thread hands it on once the row is written) to
// the return of the last block's call, and the page file's close.
struct PageEnd {
    double drainSeconds = 0;
    double closeSeconds = 0;
};

class PagePipelineRun {
public:
    // `request` at the page's size; the bundle holds the colour-match tables.
    PagePipelineRun(const ScannerPage& page, const scan::ImageScanInfo& request, const std::string& bundlePath);

    uint32_t outWidth() const { return static_cast<uint32_t>(request_.widthPixels); }
    uint32_t outHeight() const { return static_cast<uint32_t>(request_.heightPixels); }
    const ScannerPage& page() const { return page_; }

    PageEnd run(bool staged = true);

private:
    const ScannerPage& page_;
    platform::Bundle bundle_;
    scan::ColorTables tables_;
    scan::ImageScanInfo request_;
    NoPreferences preferences_;
    DiscardingDelegate delegate_;
    testing::ScratchFolder folder_;
};

}  // namespace lumetor::bench
