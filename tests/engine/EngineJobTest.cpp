// Whole jobs of the engine against the emulated scanner: status sequences, the
// commands the scanner saw, and the files that came out.
#include "EngineTestSupport.h"
#include "JpegTestImages.h"

#include <regex>

#include <stdio.h>
#include <jpeglib.h>

namespace engine_test {
namespace {

using emulator::kLoggedInfoQuery;
using namespace scan_status;

constexpr uint32_t kStatus = 1, kGetParameter = 2, kSetParameter = 3, kStart = 4, kCancel = 12, kJobDone = 13,
                   kPageDone = 30;

struct JpegFileInfo {
    bool read = false;
    uint32_t width = 0, height = 0, components = 0;
    int densityUnit = 0, xDensity = 0, yDensity = 0;
};

JpegFileInfo jpegFileInfo(const std::string& path)
{
    JpegFileInfo info;
    const auto bytes = imaging_test::readFileBytes(path);
    if (bytes.empty())
        return info;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        info = {true, cinfo.image_width, cinfo.image_height, static_cast<uint32_t>(cinfo.num_components),
                cinfo.density_unit, cinfo.X_density, cinfo.Y_density};
    }
    jpeg_destroy_decompress(&cinfo);
    return info;
}

class EngineJobTest : public EngineFixture {};

TEST_F(EngineJobTest, FlatbedJpegScanRunsTheWholeJob)
{
    ASSERT_NO_FATAL_FAILURE(startScanner("127.0.7.1"));
    runJob(smallScanRequest(1, 2, 0, saveFolder_.path()));

    EXPECT_EQ(window_.statuses(), (std::vector<int>{Connected, PageStarted, PageDone, JobDone}));
    EXPECT_EQ(scannerCommands(), (std::vector<uint32_t>{kLoggedInfoQuery, kStatus, kGetParameter, kSetParameter,
                                                        kStart, kPageDone, kJobDone}));
    EXPECT_EQ(pagesStarted_, 1);
    const auto files = saveFolder_.fileNames();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(scan_\d{8}_\d{6}\.jpg)"))) << files[0];
    const JpegFileInfo info = jpegFileInfo(saveFolder_.path() + "/" + files[0]);
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.width, 100u);
    EXPECT_EQ(info.height, 80u);
    EXPECT_EQ(info.components, 3u);
    EXPECT_EQ(info.densityUnit, 1);
    EXPECT_EQ(info.xDensity, 100);
    EXPECT_EQ(info.yDensity, 100);
    const auto progress = window_.progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0u);
    EXPECT_EQ(progress.back(), 100u);
    EXPECT_TRUE(temporaryFolder_.fileNames().empty());
}

}  // namespace
}  // namespace engine_test
