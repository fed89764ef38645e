#pragma once
// Turns the rows of scanned pages into files: each page is compressed into a
// temporary JPEG carrying the scan resolution; by the save format that file is
// reported as it is, rewritten as a TIFF page with resolution tags, or added as
// a page to the job's PDF, which is saved when the job ends. Finished files go
// to the delegate, which names them and moves them into the save folder.

#include "IntegerPreferences.h"
#include "JpegPageCompressor.h"
#include "TemporaryFolder.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <hpdf.h>

namespace lumetor::imaging {

enum SaveFormat : int { kSaveFormatJpeg = 0, kSaveFormatPdf = 1, kSaveFormatTiff = 2 };

inline constexpr const char* kFileNumberKey = "FILENUMBER";
constexpr int kMaxFileNumber = 999;

class ImageFormatConverterDelegate {
public:
    virtual ~ImageFormatConverterDelegate() = default;
    virtual void formatConvertCompeleted(const std::string& path, int format) = 0;
};

class ImageFormatConverter {
public:
    // `saveFolder` is kept for the caller's sake only: files are made in
    // `temporaryFolder` (a path ending in "/") and moved by the delegate.
    ImageFormatConverter(uint32_t width, uint32_t widthDPI, uint32_t height, uint32_t heightDPI, uint32_t channels,
                         int convert2Format, std::string saveFolder, IntegerPreferences& preferences,
                         std::string temporaryFolder = privateTemporaryFolder());
    ~ImageFormatConverter();
    ImageFormatConverter(const ImageFormatConverter&) = delete;
    ImageFormatConverter& operator=(const ImageFormatConverter&) = delete;

    bool pageStart();
    bool isStart() const { return mIsStart; }
    // Decoder thread. The first row of a page creates its file.
    bool writeImageLine(uint64_t index, const uint8_t* data, uint64_t length);
    // False when the page could not be completed or converted; such a page is
    // not reported, and what it replaced is kept.
    bool pageStop();
    // False when the job's PDF could not be saved (its page files are kept).
    bool jobEnd();

    std::string generateTempFilePathWithType(const std::string& extension) const;
    bool addJpg2PDFFile(const std::string& path);
    void postCompleted();
    int fileNumber() const;
    int incrementFileNumber();

    ImageFormatConverterDelegate* delegate() const { return delegate_; }
    void setDelegate(ImageFormatConverterDelegate* delegate) { delegate_ = delegate; }

private:
    bool closePageFile();
    bool convertFinishedPage(const std::string& jpegPath);
    bool saveJobPdf();

    std::unique_ptr<JpegPageCompressor> mJpegCompress;
    std::string mDestFilePath;
    int mDestFormat;
    FILE* mDestFileHandle = nullptr;
    // The page JPEG open for writing. Kept apart from mDestFilePath, which
    // turns to the job's PDF when it is saved while a page is still open.
    std::string pageFilePath_;
    uint64_t pageCounter_ = 0;
    bool mIsStart = false;
    HPDF_Doc pdfDoc = nullptr;
    ImageFormatConverterDelegate* delegate_ = nullptr;

    uint32_t xDensity_;
    uint32_t yDensity_;
    std::string saveFolder_;
    std::string temporaryFolder_;
    IntegerPreferences& preferences_;
};

}  // namespace lumetor::imaging
