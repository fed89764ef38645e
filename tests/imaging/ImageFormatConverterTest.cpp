/*
 * Drives ImageFormatConverter through a scan: pageStart, one writeImageLine a row, pageStop, and
 * jobEnd to close a PDF job. JPEG and TIFF pages are reported to the delegate when the page stops,
 * while PDF pages wait as JPEG files until jobEnd joins them and reports one PDF. The fixture
 * supplies a scratch folder, preferences held in memory and a recording delegate, so tests can
 * check return values, reports, the stored file number and what is left on disk. The last two
 * tests call writeTiffPage directly.
 */
#include "ImageFormatConverter.h"
#include "ReadWholeFile.h"
#include "TiffPageWriter.h"

#include "FolderListing.h"
#include "ScratchFolder.h"
#include "TiffReader.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "JpegTestImages.h"

namespace lumetor::imaging {

using namespace lumetor::testing;
namespace fs = std::filesystem;

namespace {

// Tests fill and read the map directly. A key that is not set gives nullopt, not 0, so the
// converter can tell an unset number from a stored one.
class MapPreferences : public IntegerPreferences {
public:
    std::map<std::string, int> values;
    std::optional<int> integerForKey(const std::string& key) const override {
        auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void setIntegerForKey(const std::string& key, int value) override { values[key] = value; }
};

struct Report {
    std::string path;
    int format;
};

// Keeps the reports in call order, with each path copied so that it outlasts the call. An empty
// list is how the tests see that nothing was announced.
class RecordingDelegate : public ImageFormatConverterDelegate {
public:
    std::vector<Report> reports;
    void formatConvertCompeleted(const std::string& path, int format) override { reports.push_back({path, format}); }
};

class ImageFormatConverterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }

    std::unique_ptr<ImageFormatConverter> make(uint32_t width, uint32_t height, uint32_t dpi, uint32_t channels,
                                               int format) {
        // The constructor takes each side followed by its resolution, unlike make, and as these
        // are plain numbers a mix-up would still compile. The preferences and delegate are fixture
        // members, so they outlive a converter held by a test.
        auto converter = std::make_unique<ImageFormatConverter>(width, dpi, height, dpi, channels, format, "/unused",
                                                                preferences_, folder_);
        converter->setDelegate(&delegate_);
        return converter;
    }

    // One page: rows of `page`, only the first `rows` of them when given.
    bool writePage(ImageFormatConverter& converter, const TestImage& page, uint32_t rows = UINT32_MAX) {
        converter.pageStart();
        const std::size_t stride = static_cast<std::size_t>(page.width) * page.components;
        for (uint32_t y = 0; y < std::min(rows, page.height); ++y) {
            // A refused row returns at once without pageStop, so the page stays open. When `rows`
            // is below the page height the loop just ends early and pageStop has to deal with the
            // missing rows.
            if (!converter.writeImageLine(y, page.pixels.data() + y * stride, stride)) return false;
        }
        return converter.pageStop();
    }

    // Must be declared before folder_, which is initialised from its path.
    ScratchFolder scratch_;
    // The converter's temporary folder as it takes it, ending in "/".
    const std::string folder_ = scratch_.path().string() + "/";
    MapPreferences preferences_;
    RecordingDelegate delegate_;
};

struct JpegInfo {
    unsigned width = 0, height = 0, densityUnit = 0, xDensity = 0, yDensity = 0;
    int components = 0;
};

// Reads the header without decoding any pixels, which is enough for the stored size, density and
// component count.
JpegInfo readJpegInfo(const std::string& path) {
    const auto bytes = readFileBytes(path);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    // The source reads from `bytes` in place, so the vector must stay alive until
    // jpeg_destroy_decompress.
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    JpegInfo info;
    if (!bytes.empty() && jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        // Filled by position, so the order must follow the fields of JpegInfo.
        info = {cinfo.image_width, cinfo.image_height, cinfo.density_unit,
                cinfo.X_density,   cinfo.Y_density,    cinfo.num_components};
    }
    jpeg_destroy_decompress(&cinfo);
    return info;
}

}  // namespace

TEST_F(ImageFormatConverterTest, JpegPageCarriesTheScanResolutionAsItsDensity) {
    auto converter = make(300, 200, 200, 3, kSaveFormatJpeg);
    ASSERT_TRUE(writePage(*converter, makeTestPage(300, 200, 3)));
    ASSERT_EQ(delegate_.reports.size(), 1u);
    EXPECT_EQ(delegate_.reports[0].path, folder_ + "tempscan001.jpg");
    EXPECT_EQ(delegate_.reports[0].format, kSaveFormatJpeg);
    const JpegInfo info = readJpegInfo(delegate_.reports[0].path);
    EXPECT_EQ(info.width, 300u);
    EXPECT_EQ(info.height, 200u);
    EXPECT_EQ(info.components, 3);
    // Unit 1 means dots per inch, so the two densities are the dpi unchanged.
    EXPECT_EQ(info.densityUnit, 1u);
    EXPECT_EQ(info.xDensity, 200u);
    EXPECT_EQ(info.yDensity, 200u);

    // The next page takes the next name.
    ASSERT_TRUE(writePage(*converter, makeTestPage(300, 200, 3)));
    EXPECT_EQ(delegate_.reports.back().path, folder_ + "tempscan002.jpg");
}

TEST_F(ImageFormatConverterTest, APageThatEndsEarlyIsCompletedWithWhiteRows) {
    auto converter = make(64, 64, 100, 1, kSaveFormatJpeg);
    // 20 of 64 rows are sent; the other 44 have to be supplied when the page stops.
    ASSERT_TRUE(writePage(*converter, makeTestPage(64, 64, 1), 20));
    ASSERT_EQ(delegate_.reports.size(), 1u);
    const TestImage decoded = decodeJpeg(readFileBytes(delegate_.reports[0].path));
    ASSERT_EQ(decoded.height, 64u);
    // The last pixel lies in the added rows. JPEG is lossy, so near white is accepted in place of
    // exactly 255.
    EXPECT_GE(decoded.pixels.back(), 250);
}

TEST_F(ImageFormatConverterTest, TiffPageCarriesResolutionTagsAndReplacesTheJpeg) {
    struct Case {
        uint32_t channels;
        uint32_t dpi;
    };
    for (const Case c : {Case{3, 300}, Case{1, 200}}) {
        delegate_.reports.clear();
        // A new converter for each case starts numbering again at 001, so both cases expect the
        // same path.
        auto converter = make(2550, 24, c.dpi, c.channels, kSaveFormatTiff);
        ASSERT_TRUE(writePage(*converter, makeTestPage(2550, 24, c.channels)));
        ASSERT_EQ(delegate_.reports.size(), 1u);
        const std::string path = delegate_.reports[0].path;
        EXPECT_EQ(path, folder_ + "tempscan001.tiff");
        EXPECT_EQ(delegate_.reports[0].format, kSaveFormatTiff);
        EXPECT_FALSE(fs::exists(folder_ + "tempscan001.jpg"));

        const auto tiff = readTiffPage(path);
        ASSERT_TRUE(tiff.has_value());
        EXPECT_EQ(tiff->width, 2550u);
        // 2550 pixels of 3 bytes make 7650 a row, and one such row fits in 8192. The grey page
        // gives 1 as well because it is stored as colour; at one byte a pixel, 3 rows would fit.
        EXPECT_EQ(tiff->rowsPerStrip, 1u) << "8192 / 7650";
        EXPECT_EQ(tiff->samplesPerPixel, 3) << "a grey page is read back as colour";
        EXPECT_EQ(tiff->bitsPerSample, 8);
        EXPECT_EQ(tiff->compression, COMPRESSION_LZW);
        EXPECT_EQ(tiff->predictor, PREDICTOR_HORIZONTAL);
        EXPECT_EQ(tiff->resolutionUnit, RESUNIT_INCH);
        EXPECT_EQ(tiff->photometric, PHOTOMETRIC_RGB);
        EXPECT_FLOAT_EQ(tiff->xResolution, static_cast<float>(c.dpi));
        EXPECT_FLOAT_EQ(tiff->yResolution, static_cast<float>(c.dpi));
        // Removed so that the second case cannot pass on the first one's file.
        fs::remove(path);
    }
}

TEST_F(ImageFormatConverterTest, ThreePagePdfJobSavesOnePdfNamedByTheFileNumber) {
    preferences_.values[kFileNumberKey] = 7;
    auto converter = make(1700, 2200, 200, 3, kSaveFormatPdf);
    const TestImage page = makeTestPage(1700, 2200, 3);
    for (int p = 1; p <= 3; ++p) {
        ASSERT_TRUE(writePage(*converter, page));
        char name[32];
        std::snprintf(name, sizeof name, "tempscan%03d.jpg", p);
        EXPECT_TRUE(fs::exists(folder_ + name)) << name;
    }
    // A PDF job reports nothing page by page; the JPEGs wait on disk for jobEnd.
    EXPECT_TRUE(delegate_.reports.empty());
    ASSERT_TRUE(converter->jobEnd());
    ASSERT_EQ(delegate_.reports.size(), 1u);
    EXPECT_EQ(delegate_.reports[0].path, folder_ + ".tempscan007.pdf");
    EXPECT_EQ(delegate_.reports[0].format, kSaveFormatPdf);
    // The listing is exact, so it also shows that the three page JPEGs are gone once the PDF is
    // saved.
    EXPECT_EQ(sortedFileNames(folder_), std::vector<std::string>{".tempscan007.pdf"});
    // The job used 7, and the preference now holds the number for the next one.
    EXPECT_EQ(preferences_.values[kFileNumberKey], 8);

    const auto pdf = readFileBytes(delegate_.reports[0].path);
    const std::string text(pdf.begin(), pdf.end());
    // The [^s] keeps the page tree's /Type /Pages from being counted as a page.
    const std::regex pageObject(R"(/Type /Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), pageObject), std::sregex_iterator()), 3);
    // A point is 1/72 inch: 1700 / 200 * 72 = 612 and 2200 / 200 * 72 = 792.
    const std::regex mediaBox(R"(/MediaBox \[ 0 0 612 792 \])");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), mediaBox), std::sregex_iterator()), 3);

    // A second job end finds nothing to save.
    EXPECT_TRUE(converter->jobEnd());
    EXPECT_EQ(delegate_.reports.size(), 1u);
}

// A PDF page is at least 3 points a side: a scan 24 x 7 pixels at 600 dpi
// (2.9 x 0.8 points) keeps its page, drawn on a page of the smallest size.
TEST_F(ImageFormatConverterTest, APdfPageSmallerThanAPdfAllowsIsWrittenOnTheSmallestPage) {
    auto converter = make(24, 7, 600, 1, kSaveFormatPdf);
    ASSERT_TRUE(writePage(*converter, makeTestPage(24, 7, 1)));
    ASSERT_TRUE(converter->jobEnd());
    ASSERT_EQ(delegate_.reports.size(), 1u);
    const auto pdf = readFileBytes(delegate_.reports[0].path);
    const std::string text(pdf.begin(), pdf.end());
    EXPECT_NE(text.find("/MediaBox [ 0 0 3 3 ]"), std::string::npos);
}

TEST_F(ImageFormatConverterTest, PdfJobEndedMidPageKeepsNoPartOfTheOpenPage) {
    auto converter = make(320, 240, 300, 3, kSaveFormatPdf);
    const TestImage page = makeTestPage(320, 240, 3);
    ASSERT_TRUE(writePage(*converter, page));
    // The second page is cut short by a failure: the job ends with it open.
    converter->pageStart();
    // Sends 40 of 240 rows, each 320 * 3 = 960 bytes, with no pageStop after them.
    for (uint32_t y = 0; y < 40; ++y) converter->writeImageLine(y, page.pixels.data() + y * 960, 960);
    EXPECT_TRUE(converter->jobEnd());
    ASSERT_EQ(delegate_.reports.size(), 1u);
    EXPECT_EQ(delegate_.reports[0].path, folder_ + ".tempscan001.pdf");
    // Destroyed before the folder is listed, so the listing shows the state after the converter's
    // own clean-up.
    converter.reset();
    EXPECT_EQ(sortedFileNames(folder_), std::vector<std::string>{".tempscan001.pdf"});
}

TEST_F(ImageFormatConverterTest, FileNumberRunsFromOneTo999AndWraps) {
    struct Case {
        std::optional<int> stored;
        int used;
        int next;
    };
    // The stored value is the number to use next. 5 and 999 are used as they are, and 999 is
    // followed by 1. Nothing stored, 0, 1000 and -3 are outside 1 to 999, so 1 is used and 2 is
    // stored.
    const Case cases[] = {{std::nullopt, 1, 2}, {5, 5, 6}, {999, 999, 1}, {0, 1, 2}, {1000, 1, 2}, {-3, 1, 2}};
    // One converter serves all the cases, so the number has to be read from the preferences at
    // each call and not kept from construction.
    auto converter = make(8, 8, 100, 1, kSaveFormatPdf);
    for (const Case& c : cases) {
        preferences_.values.clear();
        if (c.stored) preferences_.values[kFileNumberKey] = *c.stored;
        EXPECT_EQ(converter->incrementFileNumber(), c.used);
        EXPECT_EQ(preferences_.values[kFileNumberKey], c.next);
    }
}

TEST_F(ImageFormatConverterTest, AFailedCompressorFailsThePageAndReportsNothing) {
    // Two components: the library refuses the colour space when the page starts.
    auto converter = make(16, 16, 100, 2, kSaveFormatJpeg);
    TestImage page = makeTestPage(16, 16, 2);
    EXPECT_FALSE(writePage(*converter, page));
    EXPECT_TRUE(delegate_.reports.empty());
    // No partly written JPEG may be left behind, and the failed page does not make the job end
    // fail.
    EXPECT_TRUE(sortedFileNames(folder_).empty());
    EXPECT_TRUE(converter->jobEnd());
}

TEST_F(ImageFormatConverterTest, AMissingTemporaryFolderWritesNoRowAndReportsNothing) {
    ImageFormatConverter converter(16, 100, 16, 100, 1, kSaveFormatJpeg, "/unused", preferences_, folder_ + "missing/");
    converter.setDelegate(&delegate_);
    const TestImage page = makeTestPage(16, 16, 1);
    converter.pageStart();
    EXPECT_FALSE(converter.writeImageLine(0, page.pixels.data(), 16));
    // pageStop answers true although no file was written, so its result alone does not tell that a
    // page was saved; the delegate's report does.
    EXPECT_TRUE(converter.pageStop());
    EXPECT_TRUE(delegate_.reports.empty());
}

TEST_F(ImageFormatConverterTest, NothingIsDeletedBeforeTheFileThatReplacesItIsSaved) {
    // A folder in the way of the TIFF and of the PDF makes their writes fail.
    fs::create_directory(folder_ + "tempscan001.tiff");
    auto tiff = make(32, 32, 100, 3, kSaveFormatTiff);
    EXPECT_FALSE(writePage(*tiff, makeTestPage(32, 32, 3)));
    EXPECT_TRUE(delegate_.reports.empty());
    // With the TIFF not written, the JPEG is the one copy of the page left.
    EXPECT_TRUE(fs::is_regular_file(folder_ + "tempscan001.jpg"));
    // Cleared away so that the exact listing in the PDF half holds nothing from the TIFF half.
    fs::remove(folder_ + "tempscan001.jpg");
    fs::remove(folder_ + "tempscan001.tiff");

    preferences_.values[kFileNumberKey] = 4;
    fs::create_directory(folder_ + ".tempscan004.pdf");
    auto pdf = make(32, 32, 100, 3, kSaveFormatPdf);
    ASSERT_TRUE(writePage(*pdf, makeTestPage(32, 32, 3)));
    ASSERT_TRUE(writePage(*pdf, makeTestPage(32, 32, 3)));
    // The pages themselves succeed; the failure shows here, where the PDF is written. Both JPEGs
    // must stay, and the folder in the way must not be removed.
    EXPECT_FALSE(pdf->jobEnd());
    EXPECT_TRUE(delegate_.reports.empty());
    EXPECT_EQ(sortedFileNames(folder_),
              (std::vector<std::string>{".tempscan004.pdf", "tempscan001.jpg", "tempscan002.jpg"}));
    EXPECT_TRUE(fs::is_directory(folder_ + ".tempscan004.pdf"));
}

TEST_F(ImageFormatConverterTest, TiffWriterKeepsSampleOrderDepthAndParameters) {
    cv::Mat image(3, 5, CV_16UC4);
    // Each channel has values of its own, so a swap shows, and 60000 does not fit in 8 bits, so
    // lost depth shows too.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.at<cv::Vec<uint16_t, 4>>(y, x) = {uint16_t(1 + x), uint16_t(100 + y), 60000, 7};
    const std::string path = folder_ + "page.tiff";
    // A flat list of tag and value pairs. The two resolutions differ so that a swap would show,
    // and 2 rows a strip leave a short last strip in an image of 3 rows.
    const std::vector<int> params = {TIFFTAG_COMPRESSION,    COMPRESSION_NONE,
                                     TIFFTAG_ROWSPERSTRIP,   2,
                                     TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH,
                                     TIFFTAG_XRESOLUTION,    150,
                                     TIFFTAG_YRESOLUTION,    75};
    ASSERT_TRUE(writeTiffPage(path, image, params));
    const auto tiff = readTiffPage(path);
    ASSERT_TRUE(tiff.has_value());
    EXPECT_EQ(tiff->compression, COMPRESSION_NONE);
    EXPECT_EQ(tiff->bitsPerSample, 16);
    EXPECT_EQ(tiff->samplesPerPixel, 4);
    EXPECT_EQ(tiff->rowsPerStrip, 2u);
    EXPECT_FLOAT_EQ(tiff->yResolution, 75.0f);
    std::vector<uint16_t> row(5 * 4);  // the second row (y 1)
    const std::size_t rowBytes = row.size() * sizeof(uint16_t);
    // 5 pixels of 4 samples at 2 bytes make 40 bytes a row, 120 in all; the copy below starts at
    // byte 40.
    ASSERT_EQ(tiff->rows.size(), 3 * rowBytes);
    std::memcpy(row.data(), tiff->rows.data() + rowBytes, rowBytes);
    // Blue, green, red, alpha in memory; red, green, blue, alpha in the file.
    EXPECT_EQ(row[0], 60000);
    EXPECT_EQ(row[1], 101);
    EXPECT_EQ(row[2], 1);
    EXPECT_EQ(row[3], 7);
    // Pixel x = 4 starts at sample 16, and its third sample is blue: 1 + 4 = 5.
    EXPECT_EQ(row[4 * 4 + 2], 5);

    EXPECT_FALSE(writeTiffPage(folder_ + "float.tiff", cv::Mat(2, 2, CV_32FC3), {}));
    EXPECT_FALSE(writeTiffPage(folder_ + "two.tiff", cv::Mat(2, 2, CV_8UC2), {}));
    EXPECT_FALSE(fs::exists(folder_ + "float.tiff"));
    // The image is of a kind the writer accepts, so here it is the missing folder that makes the
    // call fail.
    EXPECT_FALSE(writeTiffPage(folder_ + "missing/x.tiff", cv::Mat(2, 2, CV_8UC3, cv::Scalar(1, 2, 3)), {}));
}

TEST_F(ImageFormatConverterTest, StripsCompressedOnSeveralThreadsGiveTheRowByRowFileByteForByte) {
    const auto randomImage = [](int rows, int cols, int type, int seed) {
        cv::Mat image(rows, cols, type);
        std::mt19937 generator(seed);
        // Runs of repeated bytes among random ones, so that the codec's tables fill up and reset.
        auto* byte = image.data;
        // In each group of 7 bytes the first 3 are random and the other 4 hold i / 97, which
        // changes once in 97 bytes. Walking `data` in one run works because a newly allocated Mat
        // has no gaps between rows; elemSize covers channels and depth, 6 bytes for CV_16UC3.
        for (std::size_t i = 0; i < image.total() * image.elemSize(); ++i)
            byte[i] = static_cast<uint8_t>(i % 7 < 3 ? generator() : (i / 97) & 0xFF);
        return image;
    };
    const std::vector<int> inches = {TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH, TIFFTAG_XRESOLUTION, 200,
                                     TIFFTAG_YRESOLUTION,    200};
    // The pages vary width, height, channels, depth and compression. The last one splits 400 rows
    // by 3 into 133 full strips and one of a single row.
    const struct {
        const char* what;
        cv::Mat image;
        std::vector<int> params;
    } pages[] = {
        {"a colour page of one-row strips", randomImage(700, 1700, CV_8UC3, 1), inches},
        {"a flat colour page", cv::Mat(300, 1700, CV_8UC3, cv::Scalar(250, 250, 250)), inches},
        {"a grey page of several rows a strip", randomImage(900, 1000, CV_8UC1, 2), inches},
        {"with alpha", randomImage(200, 333, CV_8UC4, 3), {}},
        {"16 bits", randomImage(150, 260, CV_16UC3, 4), {}},
        {"one pixel wide", randomImage(500, 1, CV_8UC3, 5), {}},
        {"one row", randomImage(1, 1700, CV_8UC3, 6), {}},
        {"uncompressed, 3 rows a strip",
         randomImage(400, 64, CV_8UC3, 7),
         {TIFFTAG_COMPRESSION, COMPRESSION_NONE, TIFFTAG_ROWSPERSTRIP, 3}},
    };
    for (const auto& page : pages) {
        const std::string parallel = folder_ + "parallel.tiff", rowByRow = folder_ + "rows.tiff";
        ASSERT_TRUE(writeTiffPage(parallel, page.image, page.params)) << page.what;
        // RowByRow is the reference for the default encoding used above. Both files are written
        // over for each page.
        ASSERT_TRUE(writeTiffPage(rowByRow, page.image, page.params, TiffStripEncoding::RowByRow)) << page.what;
        std::vector<uint8_t> a, b;
        ASSERT_TRUE(readWholeFile(parallel.c_str(), 1u << 30, a));
        ASSERT_TRUE(readWholeFile(rowByRow.c_str(), 1u << 30, b));
        // A TIFF header alone takes 8 bytes, so this rules out two empty files that compare equal.
        EXPECT_GT(a.size(), 8u) << page.what;
        EXPECT_TRUE(a == b) << page.what << ": " << a.size() << " bytes against " << b.size();
        // Equal files could still both be unreadable, so one is read back and its height checked.
        const auto tiff = readTiffPage(parallel);
        ASSERT_TRUE(tiff.has_value()) << page.what;
        EXPECT_EQ(tiff->height, static_cast<uint32_t>(page.image.rows)) << page.what;
    }
}

}  // namespace lumetor::imaging
