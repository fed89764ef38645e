/*
 * Writes each scanned page as a JPEG in the temporary folder and turns it into the job's format.
 * For each page the order is pageStart, writeImageLine for the rows from top to bottom, then
 * pageStop, which closes the file and converts it: a TIFF replaces the JPEG, a JPEG is reported as
 * it stands, and a PDF page is added to the open document. jobEnd then saves that document and
 * reports it once. pageCounter_ counts the finished pages and gives the files their numbers, and
 * mDestFilePath holds the path the delegate is told.
 */
#include "ImageFormatConverter.h"

#include "ImagingLog.h"
#include "TiffPageWriter.h"

#include <opencv2/imgcodecs.hpp>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace lumetor::imaging {

namespace {

constexpr float kPointsPerInch = 72.0f;
// A PDF page is 3 to 14,400 points on each side. A smaller scan keeps its size
// in the corner of a page of the smallest size; a page outside the range would
// leave the document in error and the page's drawing state never freed.
constexpr float kMinPagePoints = HPDF_MIN_PAGE_SIZE;
constexpr float kMaxPagePoints = HPDF_MAX_PAGE_SIZE;

// A 10-pixel side at 300 dpi is 2.4 points and becomes 3.
float pagePoints(float points) { return std::clamp(points, kMinPagePoints, kMaxPagePoints); }

// It only prints and returns, so libHaru calls come back with a failure the callers must check,
// and the document stays in error until HPDF_ResetError.
void onPdfError(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* /*userData*/) {
    std::printf("ERROR: error_no=%04X, detail_no=%u\n", static_cast<unsigned>(errorNo),
                static_cast<unsigned>(detailNo));
}

// The format must take an unsigned long and then a string. Only the name has to fit the 64 bytes;
// the folder is joined on afterwards.
std::string formatted(const char* format, const std::string& folder, unsigned long number, const char* extension) {
    char name[64];
    std::snprintf(name, sizeof name, format, number, extension);
    return folder + name;
}

void removeFile(const std::string& path) {
    if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace

ImageFormatConverter::ImageFormatConverter(uint32_t width, uint32_t widthDPI, uint32_t height, uint32_t heightDPI,
                                           uint32_t channels, int convert2Format, std::string saveFolder,
                                           IntegerPreferences& preferences, std::string temporaryFolder)
    : mJpegCompress(std::make_unique<JpegPageCompressor>(width, height, channels, widthDPI, heightDPI)),
      mDestFormat(convert2Format),
      xDensity_(widthDPI),
      yDensity_(heightDPI),
      saveFolder_(std::move(saveFolder)),
      temporaryFolder_(std::move(temporaryFolder)),
      preferences_(preferences) {
    // File names are appended directly to the folder, so it needs its slash; an empty folder stays
    // empty and gives relative paths.
    if (!temporaryFolder_.empty() && temporaryFolder_.back() != '/') temporaryFolder_ += '/';
    pdfDoc = HPDF_New(onPdfError, this);
    if (!pdfDoc) {
        std::printf("error: cannot create PdfDoc object\n");
    } else {
        HPDF_SetCompressionMode(pdfDoc, HPDF_COMP_ALL);
    }
}

ImageFormatConverter::~ImageFormatConverter() {
    // A file still open here belongs to a page that never reached pageStop. The compressor holds
    // the same handle, so its page is aborted before the file is closed and deleted.
    if (mDestFileHandle) {
        mJpegCompress->abortPage();
        std::fclose(mDestFileHandle);
        removeFile(pageFilePath_);
    }
    if (pdfDoc) HPDF_Free(pdfDoc);
}

// Only arms the page. The file is created with the first row, so a page without rows leaves
// nothing on disk.
bool ImageFormatConverter::pageStart() {
    mIsStart = true;
    return true;
}

std::string ImageFormatConverter::generateTempFilePathWithType(const std::string& extension) const {
    // The page in progress is one past the finished ones: the first is tempscan001. Three digits
    // are a minimum, so page 1000 gets four.
    return formatted("tempscan%03lu.%s", temporaryFolder_, static_cast<unsigned long>(pageCounter_ + 1),
                     extension.c_str());
}

// The index is ignored: rows are stored in the order of the calls.
bool ImageFormatConverter::writeImageLine(uint64_t /*index*/, const uint8_t* data, uint64_t length) {
    if (!mDestFileHandle) {
        mDestFilePath = generateTempFilePathWithType("jpg");
        pageFilePath_ = mDestFilePath;
        mDestFileHandle = std::fopen(pageFilePath_.c_str(), "wb+");
        if (!mDestFileHandle) {
            imagingDebugLog("cannot create %s", mDestFilePath.c_str());
            return false;
        }
        mJpegCompress->startPage(mDestFileHandle);
    }
    // Rows beyond the declared height are dropped and still answer true, as are rows that come
    // before pageStart.
    if (mIsStart && mJpegCompress->pageOpen() && mJpegCompress->rowsWritten() < mJpegCompress->height()) {
        mJpegCompress->writeRow(data, length);
    }
    return true;
}

bool ImageFormatConverter::closePageFile() {
    if (!mDestFileHandle) return true;
    // ferror also catches a write that failed on an earlier row. The close is a separate statement
    // so that the handle is released even when the flush fails.
    const bool flushed = std::fflush(mDestFileHandle) == 0 && !std::ferror(mDestFileHandle);
    const bool closed = std::fclose(mDestFileHandle) == 0;
    mDestFileHandle = nullptr;
    return flushed && closed;
}

bool ImageFormatConverter::pageStop() {
    // No file means no row opened one; this counts as success and uses up no page number.
    if (!mDestFileHandle) return true;
    const std::string jpegPath = pageFilePath_;
    if (!mIsStart) {
        // Rows came without a started page: nothing of it is complete.
        mJpegCompress->abortPage();
        closePageFile();
        removeFile(jpegPath);
        return false;
    }
    mIsStart = false;
    bool ok = mJpegCompress->finishPage();
    // closePageFile stands first in the expression so that it runs even when finishPage failed.
    ok = closePageFile() && ok;
    if (!ok) {
        imagingDebugLog("page %llu could not be written", static_cast<unsigned long long>(pageCounter_ + 1));
        // The counter has not moved here, so the next page takes over this number.
        removeFile(jpegPath);
        return false;
    }
    // The page keeps its number even when its conversion fails, so that what
    // was kept of it is not overwritten by the next page.
    ok = convertFinishedPage(jpegPath);
    ++pageCounter_;
    return ok;
}

bool ImageFormatConverter::convertFinishedPage(const std::string& jpegPath) {
    switch (mDestFormat) {
    case kSaveFormatTiff: {
        const std::string tiffPath = generateTempFilePathWithType("tiff");
        const cv::Mat image = cv::imread(jpegPath, cv::IMREAD_COLOR);
        const int xResolution = static_cast<int>(xDensity_);
        const int yResolution = static_cast<int>(yDensity_);
        const std::vector<int> params = {TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH, TIFFTAG_XRESOLUTION, xResolution,
                                         TIFFTAG_YRESOLUTION,    yResolution};
        if (image.empty() || !writeTiffPage(tiffPath, image, params)) {
            // The page JPEG stays: it is deleted only once its TIFF exists.
            imagingDebugLog("cannot convert %s to TIFF", jpegPath.c_str());
            removeFile(tiffPath);
            return false;
        }
        removeFile(jpegPath);
        // Set before postCompleted, which hands this path to the delegate.
        mDestFilePath = tiffPath;
        postCompleted();
        return true;
    }
    // Nothing is reported for a single PDF page; the delegate hears once, from saveJobPdf.
    case kSaveFormatPdf: return addJpg2PDFFile(jpegPath);
    case kSaveFormatJpeg: postCompleted(); return true;
    // With any other format the page JPEG stays on disk and the delegate is not told.
    default: return true;
    }
}

bool ImageFormatConverter::addJpg2PDFFile(const std::string& path) {
    if (!pdfDoc) return false;
    HPDF_Image image = HPDF_LoadJpegImageFromFile(pdfDoc, path.c_str());
    HPDF_Page page = image ? HPDF_AddPage(pdfDoc) : nullptr;
    if (!page) {
        HPDF_ResetError(pdfDoc);  // the job goes on with its next page
        return false;
    }
    // An unknown density of 0 counts as 72 dpi, one point a pixel, and avoids a division by zero.
    const float x = xDensity_ ? static_cast<float>(xDensity_) : kPointsPerInch;
    const float y = yDensity_ ? static_cast<float>(yDensity_) : kPointsPerInch;
    // Scales the page's drawing units from points to pixels, so the image below is drawn at its
    // pixel size. At 300 dpi the factor is 0.24, and 2,550 pixels cover 612 points.
    HPDF_Page_Concat(page, kPointsPerInch / x, 0, 0, kPointsPerInch / y, 0, 0);
    const float imageWidth = static_cast<float>(HPDF_Image_GetWidth(image));
    const float imageHeight = static_cast<float>(HPDF_Image_GetHeight(image));
    const float pageHeight = pagePoints(imageHeight * kPointsPerInch / y);
    HPDF_Page_SetWidth(page, pagePoints(imageWidth * kPointsPerInch / x));
    HPDF_Page_SetHeight(page, pageHeight);
    HPDF_Destination destination = HPDF_Page_CreateDestination(page);
    // PDF coordinates start at the bottom left, so the top of the page is at pageHeight; the 1 is
    // a zoom of 100 percent.
    HPDF_Destination_SetXYZ(destination, 0, pageHeight, 1);
    HPDF_SetOpenAction(pdfDoc, destination);
    const bool drawn = HPDF_Page_DrawImage(page, image, 0, 0, imageWidth, imageHeight) == HPDF_OK;
    if (!drawn) HPDF_ResetError(pdfDoc);
    return drawn;
}

bool ImageFormatConverter::jobEnd() {
    bool ok = true;
    // The document must be saved before it is freed below. It is created only in the constructor,
    // so no PDF page can be added after this call.
    if (mDestFormat == kSaveFormatPdf && pageCounter_ > 0 && pdfDoc) ok = saveJobPdf();
    mJpegCompress->release();
    if (pdfDoc) {
        HPDF_Free(pdfDoc);
        pdfDoc = nullptr;
    }
    return ok;
}

bool ImageFormatConverter::saveJobPdf() {
    // The number is used up even when the save fails.
    const int number = incrementFileNumber();
    const std::string pdfPath =
        formatted(".tempscan%03lu.%s", temporaryFolder_, static_cast<unsigned long>(number), "pdf");
    // Kept in a local because the counter is reset before the loop below needs it.
    const uint64_t pages = pageCounter_;
    pageCounter_ = 0;
    if (HPDF_SaveToFile(pdfDoc, pdfPath.c_str()) != HPDF_OK) {
        // The page JPEGs stay: they are deleted only once the PDF exists.
        imagingDebugLog("cannot save %s", pdfPath.c_str());
        removeFile(pdfPath);
        return false;
    }
    // Counting down to 1 ends the loop at 0, before the unsigned value could wrap.
    for (uint64_t page = pages; page >= 1; --page) {
        removeFile(formatted("tempscan%03lu.%s", temporaryFolder_, static_cast<unsigned long>(page), "jpg"));
    }
    mDestFilePath = pdfPath;
    postCompleted();
    return true;
}

void ImageFormatConverter::postCompleted() {
    if (delegate_) delegate_->formatConvertCompeleted(mDestFilePath, mDestFormat);
}

int ImageFormatConverter::fileNumber() const {
    const std::optional<int> stored = preferences_.integerForKey(kFileNumberKey);
    // A number outside 1..999 (edited by hand) counts as absent.
    if (!stored || *stored < 1 || *stored > kMaxFileNumber) return 1;
    return *stored;
}

int ImageFormatConverter::incrementFileNumber() {
    const int number = fileNumber();
    // Stores the number for the next job and wraps to stay in 1 to 999: 5 gives 6, and 999 % 999 +
    // 1 gives 1.
    preferences_.setIntegerForKey(kFileNumberKey, number % kMaxFileNumber + 1);
    imagingSystemLog("file number: %d", number);
    return number;
}

}  // namespace lumetor::imaging
