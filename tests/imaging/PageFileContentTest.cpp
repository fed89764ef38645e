// What the page files hold, not only their size: the PDF page draws the
// scanned image, which is the page that was written, and every file keeps the
// horizontal and the vertical resolution apart.
#include "ImageFormatConverter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "JpegTestImages.h"
#include "TiffReader.h"

namespace lumetor::imaging {
namespace {

namespace fs = std::filesystem;
using lumetor::testing::decodeJpeg;
using lumetor::testing::makeTestPage;
using lumetor::testing::readFileBytes;
using lumetor::testing::TestImage;

// The page is 2 inches wide and about 2.67 high, which makes 144 by 192 points. Swapped
// resolutions would give 288 by 96, so a mix-up of the two axes shows.
constexpr uint32_t kWidth = 600;
constexpr uint32_t kHeight = 400;
constexpr uint32_t kXDpi = 300;
constexpr uint32_t kYDpi = 150;
constexpr double kPointsPerInch = 72.0;
// The page files are compressed at the library's default quality.
constexpr int kPageQuality = 75;

// Answers that no key is set and drops writes, so the converter under test gets no stored
// preference and no test can influence another through one.
class Preferences : public IntegerPreferences {
public:
    std::optional<int> integerForKey(const std::string&) const override { return std::nullopt; }
    void setIntegerForKey(const std::string&, int) override {}
};

class LastFile : public ImageFormatConverterDelegate {
public:
    // Holds the most recently reported file and is not cleared between pages.
    std::string path;
    void formatConvertCompeleted(const std::string& finished, int) override { path = finished; }
};

struct PdfStream {
    std::string dictionary;
    std::string data;  // as stored
};

// The streams of an uncrypted PDF with their dictionaries, in file order.
std::vector<PdfStream> pdfStreams(const std::string& pdf) {
    std::vector<PdfStream> streams;
    size_t at = 0;
    while ((at = pdf.find("stream", at)) != std::string::npos) {
        // The search word also matches inside "endstream"; such a hit is recognised by the three
        // characters before it and stepped over.
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0) {
            at += 6;
            continue;
        }
        // Takes the nearest "<<" before the keyword, so with a nested dictionary the text begins
        // at the innermost one opened last.
        const size_t open = pdf.rfind("<<", at);
        size_t start = at + 6;
        // The line end after the keyword belongs to the syntax, not to the data, and may be CR LF
        // or a single LF.
        if (pdf.compare(start, 2, "\r\n") == 0)
            start += 2;
        else if (pdf[start] == '\n')
            start += 1;
        const size_t end = pdf.find("endstream", start);
        // A stream without a dictionary or an end stops the scan; the streams found up to then are
        // still returned.
        if (open == std::string::npos || end == std::string::npos) break;
        std::string data = pdf.substr(start, end - start);
        while (!data.empty() && (data.back() == '\n' || data.back() == '\r')) data.pop_back();
        streams.push_back({pdf.substr(open, at - open), std::move(data)});
        at = end + 9;
    }
    return streams;
}

std::string inflated(const std::string& data) {
    // The inflated size is not known beforehand, so a guess is doubled until the data fits: 100
    // stored bytes start with room for 1824, then 3648.
    std::string out(data.size() * 8 + 1024, '\0');
    for (;;) {
        // zlib reads this as the room available and overwrites it with the length produced, so it
        // is set afresh for each try.
        uLongf length = out.size();
        const int r = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                                 reinterpret_cast<const Bytef*>(data.data()), data.size());
        if (r == Z_BUF_ERROR) {
            out.resize(out.size() * 2);
            continue;
        }
        if (r != Z_OK) return {};
        out.resize(length);
        return out;
    }
}

std::string decodedStream(const PdfStream& stream) {
    // Only Flate is undone here. An image stored with DCT alone comes back as its JPEG bytes,
    // ready for decodeJpeg.
    return stream.dictionary.find("/FlateDecode") != std::string::npos ? inflated(stream.data) : stream.data;
}

double meanDifference(const TestImage& a, const TestImage& b) {
    // Pages that cannot be compared get a huge distance, which fails the limit in expectSamePage
    // instead of passing as a match. Otherwise bytes 10, 20 against 13, 19 give (3 + 1) / 2 = 2.
    if (a.pixels.size() != b.pixels.size() || a.pixels.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / double(a.pixels.size());
}

// As far from the page as one compression of it at the page files' quality.
void expectSamePage(const TestImage& saved, const TestImage& page) {
    // The limit is measured on the same page rather than fixed, so it follows the page's own
    // texture. If one compression costs a mean of 2.0, the saved file may differ by less than 2.5.
    const double oneCompression =
        meanDifference(lumetor::testing::decodeJpeg(lumetor::testing::encodeJpeg(page, kPageQuality)), page);
    EXPECT_LT(meanDifference(saved, page), oneCompression * 1.25);
}

class PageFileContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp replaces the six X characters in place, so it needs a writable string of our
        // own. An empty TMPDIR counts as unset.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/page-content-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
    }
    void TearDown() override { fs::remove_all(folder_); }

    // One page at kXDpi x kYDpi; answers the reported file.
    std::string writeOnePage(int format, const TestImage& page) {
        // Each resolution follows the dimension it belongs to: width, horizontal, height,
        // vertical.
        ImageFormatConverter converter(page.width, kXDpi, page.height, kYDpi, page.components, format, "/unused",
                                       preferences_, folder_);
        // The delegate has to be in place before the page starts, as the path returned below is
        // whatever it was told by the time the job has ended.
        converter.setDelegate(&last_);
        converter.pageStart();
        const size_t stride = size_t(page.width) * page.components;
        for (uint32_t y = 0; y < page.height; ++y) converter.writeImageLine(y, page.pixels.data() + y * stride, stride);
        converter.pageStop();
        converter.jobEnd();
        return last_.path;
    }

    std::string folder_;
    Preferences preferences_;
    LastFile last_;
};

TEST_F(PageFileContentTest, PdfPageDrawsThePageImageAtItsTwoResolutions) {
    const TestImage page = makeTestPage(kWidth, kHeight, 3);
    const std::string path = writeOnePage(kSaveFormatPdf, page);
    ASSERT_FALSE(path.empty());
    const auto bytes = readFileBytes(path);
    const std::string pdf(bytes.begin(), bytes.end());

    // Width from the horizontal resolution, height from the vertical one.
    char mediaBox[96];
    // The comparison is on exact text, spaces included. %g prints whole numbers without decimals,
    // so the expected entry reads "/MediaBox [ 0 0 144 192 ]".
    std::snprintf(mediaBox, sizeof mediaBox, "/MediaBox [ 0 0 %g %g ]", kWidth * kPointsPerInch / kXDpi,
                  kHeight * kPointsPerInch / kYDpi);
    EXPECT_NE(pdf.find(mediaBox), std::string::npos) << mediaBox;

    const auto streams = pdfStreams(pdf);
    // Points into `streams`, which must therefore stay unchanged while it is used.
    const PdfStream* image = nullptr;
    std::vector<std::string> contents;
    for (const auto& s : streams) {
        if (s.dictionary.find("/Subtype /Image") != std::string::npos)
            image = &s;
        else
            contents.push_back(decodedStream(s));
    }
    ASSERT_NE(image, nullptr) << "no image in the document";
    EXPECT_NE(image->dictionary.find("/DCTDecode"), std::string::npos);

    // The page's content paints an image XObject at the image's pixel size.
    const std::regex drawn(R"(q\s+)" + std::to_string(kWidth) + R"(\s+0\s+0\s+)" + std::to_string(kHeight) +
                           R"(\s+0\s+0\s+cm\s+/(\w+)\s+Do\s+Q)");
    // With the constants above, the pattern accepts text such as "q 600 0 0 400 0 0 cm /Name Do Q"
    // with free spacing, and its single group captures the drawn name.
    std::smatch match;
    bool found = false;
    for (const auto& content : contents)
        if (std::regex_search(content, match, drawn)) found = true;
    ASSERT_TRUE(found) << "the page never draws its image";
    const std::string name = match[1];
    // The name has to be the first entry of an XObject dictionary and refer to an object of
    // generation 0.
    EXPECT_TRUE(std::regex_search(pdf, std::regex("/XObject\\s*<<\\s*/" + name + R"(\s+\d+\s+0\s+R)")))
        << "the drawn name is not the page's image";

    // The image inside is the page that was written.
    const std::string jpeg = decodedStream(*image);
    const TestImage inside = decodeJpeg(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
    // The sizes are checked before the pixels because meanDifference compares only byte counts,
    // and a 400 by 600 image would have as many bytes.
    ASSERT_EQ(inside.width, kWidth);
    ASSERT_EQ(inside.height, kHeight);
    expectSamePage(inside, page);
}

TEST_F(PageFileContentTest, TiffAndJpegKeepTheResolutionsApart) {
    const TestImage page = makeTestPage(kWidth, kHeight, 1);
    {
        const auto tiff = lumetor::testing::readTiffPage(writeOnePage(kSaveFormatTiff, page));
        ASSERT_TRUE(tiff);
        // The values are floats, so they are compared with a tolerance of a few units in the last
        // place.
        EXPECT_FLOAT_EQ(tiff->xResolution, float(kXDpi));
        EXPECT_FLOAT_EQ(tiff->yResolution, float(kYDpi));
        EXPECT_EQ(tiff->width, kWidth);
        EXPECT_EQ(tiff->height, kHeight);
    }
    {
        const std::string path = writeOnePage(kSaveFormatJpeg, page);
        const auto bytes = readFileBytes(path);
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
        // Reading the header is enough to fill in the densities; no decompression is started on
        // this object, and the pixels are decoded separately below.
        ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
        EXPECT_EQ(cinfo.X_density, kXDpi);
        EXPECT_EQ(cinfo.Y_density, kYDpi);
        jpeg_destroy_decompress(&cinfo);
        expectSamePage(decodeJpeg(bytes), page);
    }
}

}  // namespace
}  // namespace lumetor::imaging
