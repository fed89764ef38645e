// A back side that arrives upside down is turned by 180 degrees: the page file
// holds the requested area turned, not the hardware row (padded to whole groups
// of 12 pixels) turned and then cut from the wrong end.
#include "EngineDoubles.h"
#include "EngineTestSupport.h"
#include "JpegTestImages.h"

#include "ColorTables.h"
#include "HardwareRequest.h"
#include "ImageFormatConverter.h"
#include "ScanRowPipeline.h"

#include <Bundle.h>

namespace lumetor::scan {
namespace {

using lumetor::testing::MemoryPreferences;
using lumetor::testing::ScratchFolder;
using lumetor::testing::smallScanRequest;

constexpr uint8_t kDark = 0;
constexpr uint8_t kLight = 255;
constexpr uint8_t kMidGrey = 128;
// Dark hardware columns at the left edge of the area: after the turn they sit
// at the right edge.
constexpr uint32_t kEdgeStripe = 24;

class PagePaths : public imaging::ImageFormatConverterDelegate {
public:
    std::vector<std::string> paths;
    void formatConvertCompeleted(const std::string& path, int /*format*/) override { paths.push_back(path); }
};

// The hardware page: light inside the area except its left stripe, dark in
// the columns added to reach a whole group of 12.
lumetor::testing::TestImage hardwarePage(const HardwareRequest& hardware) {
    lumetor::testing::TestImage page;
    page.width = hardware.parameters.WidthPixels;
    page.height = hardware.parameters.HeightPixels;
    page.components = 1;
    page.pixels.resize(size_t(page.width) * page.height);
    const uint64_t areaWidth = hardware.info.widthPixels;
    for (uint32_t y = 0; y < page.height; ++y)
        for (uint32_t x = 0; x < page.width; ++x)
            page.pixels[size_t(y) * page.width + x] = (x < kEdgeStripe || x >= areaWidth) ? kDark : kLight;
    return page;
}

TEST(TurnedBackSideTest, HoldsTheRequestedAreaTurned) {
    struct Case {
        uint64_t dpi;
        uint64_t width;  // letter width at that resolution
    };
    // 2550 is scanned as 2556 (6 columns more); 1700 at 200 dpi is 2550 at 300.
    const Case cases[] = {{300, 2550}, {200, 1700}, {300, 250}};
    platform::Bundle bundle{LUMETOR_TEST_SHARE_DIR};
    const ColorTables tables(bundle);
    MemoryPreferences preferences;
    for (const auto& c : cases) {
        ScratchFolder temporary;
        ImageScanInfo request = smallScanRequest(3, 1, 0, temporary.path(), c.dpi);
        request.widthPixels = c.width;
        request.heightPixels = c.dpi / 10;
        request.twoSidedScanOpt = 1;  // portrait: back sides are turned
        const HardwareRequest hardware = convertImageScanInfo(request);
        ASSERT_GT(hardware.parameters.WidthPixels, hardware.info.widthPixels) << c.width << " needs no padding";

        ScanRowPipeline::Setup setup;
        setup.request = request;
        setup.hardware = hardware;
        setup.tables = &tables;
        setup.isCanceled = [] { return false; };
        setup.progress = [](uint64_t) {};
        setup.hasWindow = [] { return false; };
        setup.previewRow = [](uint64_t, const uint8_t*, uint64_t) {};
        ScanRowPipeline pipeline(std::move(setup));

        PagePaths pages;
        imaging::ImageFormatConverter writer(static_cast<uint32_t>(request.widthPixels), uint32_t(c.dpi),
                                             static_cast<uint32_t>(request.heightPixels), uint32_t(c.dpi), 1,
                                             imaging::kSaveFormatJpeg, temporary.path(), preferences, temporary.path());
        writer.setDelegate(&pages);
        pipeline.setWriter(&writer);
        writer.pageStart();
        const auto jpeg = lumetor::testing::encodeJpeg(hardwarePage(hardware), 95);
        pipeline.jpegBlock(0, jpeg.data(), jpeg.size(), true, /*feederPageCount=*/1);
        ASSERT_TRUE(pipeline.pageComplete());
        writer.pageStop();
        ASSERT_EQ(pages.paths.size(), 1u);

        const auto saved = lumetor::testing::decodeJpeg(lumetor::testing::readFileBytes(pages.paths[0]));
        ASSERT_EQ(saved.width, c.width);
        const uint32_t row = saved.height / 2;
        const uint8_t* pixels = saved.pixels.data() + size_t(row) * saved.width;
        // The left edge of the turned page is the area's right edge: light.
        for (uint32_t x = 0; x < 8; ++x) EXPECT_GT(pixels[x], kMidGrey) << c.width << " column " << x;
        // Its right edge is the area's left stripe: dark.
        for (uint32_t x = saved.width - 8; x < saved.width; ++x)
            EXPECT_LT(pixels[x], kMidGrey) << c.width << " column " << x;
    }
}

}  // namespace
}  // namespace lumetor::scan
