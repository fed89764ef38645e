#pragma once
// The job's one libjpeg compressor: image size, components, colour space and
// density are fixed when it is made; each page is compressed into its own file.
// A fatal library error fails the current page only: the compressor is reset at
// once, so the next page starts clean.

#include <csetjmp>
#include <cstdint>
#include <vector>

#include <stdio.h>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

namespace lumetor::imaging {

class JpegPageCompressor {
public:
    struct CompressErrors {
        jpeg_error_mgr pub;  // first: the library hands back a pointer to it
        std::jmp_buf jump;
    };

    // Components 0 count as 1; 1 component is grey, any other RGB. Quality 75.
    JpegPageCompressor(uint32_t width, uint32_t height, uint32_t components, uint32_t xDensity, uint32_t yDensity);
    ~JpegPageCompressor();
    JpegPageCompressor(const JpegPageCompressor&) = delete;
    JpegPageCompressor& operator=(const JpegPageCompressor&) = delete;

    bool usable() const { return created_; }
    bool startPage(FILE* file);
    // Takes a row of width x components bytes; a shorter one is padded with zeros.
    bool writeRow(const uint8_t* row, uint64_t length);
    // Fills a page that ended early with white rows and completes the file.
    bool finishPage();
    // Drops a page that will not be completed.
    void abortPage();
    bool pageOpen() const { return pageOpen_; }
    bool failed() const { return failed_; }
    uint32_t rowsWritten() const { return rowsWritten_; }
    uint32_t height() const { return height_; }
    void release();

private:
    jpeg_compress_struct cinfo_;
    CompressErrors errors_;
    uint32_t height_;
    uint64_t rowBytes_;
    uint32_t rowsWritten_ = 0;
    bool created_ = false;
    bool pageOpen_ = false;
    bool failed_ = false;
    std::vector<uint8_t> scratchRow_;
};

}  // namespace lumetor::imaging
