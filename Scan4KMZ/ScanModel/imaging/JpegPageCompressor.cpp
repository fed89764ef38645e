/*
 * Compresses pages one after another through a single libjpeg object, each into a FILE that the
 * caller supplies and still has to close. The constructor fixes the image settings; each page then
 * runs startPage, writeRow for its rows, and finishPage or abortPage. A fatal library error during
 * a page jumps back into the guarded function that is running and comes out as false; the page is
 * then aborted, but the object and its settings stay usable for the next startPage.
 */
#include "JpegPageCompressor.h"

#include "ImagingLog.h"

#include <algorithm>
#include <cstring>

namespace lumetor::imaging {

namespace {

constexpr int kJpegQuality = 75;
constexpr UINT8 kDensityUnitDotsPerInch = 1;
constexpr uint8_t kPaperWhite = 0xFF;

using CompressErrors = JpegPageCompressor::CompressErrors;

// The library requires that error_exit does not return. The jump target must be a frame that is
// still active, which is why every guarded function arms its own setjmp.
[[noreturn]] void onFatalError(j_common_ptr cinfo) {
    imagingDebugLog("Enter in %s", "error_exit");
    std::longjmp(reinterpret_cast<CompressErrors*>(cinfo->err)->jump, 1);
}

void onLibraryMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    imagingDebugLog("%s", text);
}

// Each of these runs one library step under its own setjmp; only trivially
// destructible objects live in their frames.
bool guardedCreate(jpeg_compress_struct* cinfo, CompressErrors* errors, uint32_t width, uint32_t height, int components,
                   uint32_t xDensity, uint32_t yDensity) {
    if (setjmp(errors->jump)) return false;
    jpeg_create_compress(cinfo);
    cinfo->image_width = width;
    cinfo->image_height = height;
    cinfo->input_components = components;
    cinfo->in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Derives the file's colour space from in_color_space, so the input fields must be set first;
    // it also resets quality and density, so those come after.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, kJpegQuality, TRUE);
    cinfo->density_unit = kDensityUnitDotsPerInch;
    // Clamped because the header field has 16 bits: 70,000 is stored as 65,535, where a bare cast
    // would wrap to 4,464.
    cinfo->X_density = static_cast<UINT16>(std::min<uint32_t>(xDensity, 0xFFFF));
    cinfo->Y_density = static_cast<UINT16>(std::min<uint32_t>(yDensity, 0xFFFF));
    return true;
}

bool guardedStart(jpeg_compress_struct* cinfo, CompressErrors* errors, FILE* file) {
    if (setjmp(errors->jump)) return false;
    jpeg_stdio_dest(cinfo, file);
    // TRUE writes the tables for every page; otherwise the reused compressor would leave out those
    // already sent, and later files could not be decoded alone.
    jpeg_start_compress(cinfo, TRUE);
    return true;
}

bool guardedWriteRow(jpeg_compress_struct* cinfo, CompressErrors* errors, const uint8_t* row) {
    if (setjmp(errors->jump)) return false;
    JSAMPROW rows[1] = {const_cast<JSAMPLE*>(row)};
    return jpeg_write_scanlines(cinfo, rows, 1) == 1;
}

bool guardedFinish(jpeg_compress_struct* cinfo, CompressErrors* errors) {
    if (setjmp(errors->jump)) return false;
    jpeg_finish_compress(cinfo);
    return true;
}

}  // namespace

JpegPageCompressor::JpegPageCompressor(uint32_t width, uint32_t height, uint32_t components, uint32_t xDensity,
                                       uint32_t yDensity)
    : height_(height) {
    const uint32_t channels = components == 0 ? 1 : components;
    rowBytes_ = static_cast<uint64_t>(width) * channels;
    std::memset(&cinfo_, 0, sizeof cinfo_);
    cinfo_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = onFatalError;
    errors_.pub.output_message = onLibraryMessage;
    created_ = guardedCreate(&cinfo_, &errors_, width, height, static_cast<int>(channels), xDensity, yDensity);
    if (!created_) jpeg_destroy_compress(&cinfo_);
}

JpegPageCompressor::~JpegPageCompressor() { release(); }

void JpegPageCompressor::release() {
    if (!created_) return;
    jpeg_destroy_compress(&cinfo_);
    created_ = false;
    pageOpen_ = false;
}

bool JpegPageCompressor::startPage(FILE* file) {
    failed_ = false;
    rowsWritten_ = 0;
    if (!created_ || !file) {
        failed_ = true;
        return false;
    }
    pageOpen_ = guardedStart(&cinfo_, &errors_, file);
    if (!pageOpen_) {
        failed_ = true;
        jpeg_abort_compress(&cinfo_);
    }
    return pageOpen_;
}

bool JpegPageCompressor::writeRow(const uint8_t* row, uint64_t length) {
    if (!pageOpen_ || failed_ || rowsWritten_ >= height_ || !row) return false;
    // For 100 RGB pixels rowBytes_ is 300, so a 240-byte row gains 60 zero bytes (black); without
    // the copy the library would read past its end.
    if (length < rowBytes_) {
        scratchRow_.assign(rowBytes_, 0);
        std::memcpy(scratchRow_.data(), row, length);
        row = scratchRow_.data();
    }
    if (!guardedWriteRow(&cinfo_, &errors_, row)) {
        abortPage();
        failed_ = true;
        return false;
    }
    ++rowsWritten_;
    return true;
}

bool JpegPageCompressor::finishPage() {
    if (!pageOpen_) return false;
    // The library treats finishing with rows missing as a fatal error, so 90 rows of a 100-row
    // page are followed by 10 more here.
    if (rowsWritten_ < height_) {
        std::vector<uint8_t> white(rowBytes_, kPaperWhite);
        while (rowsWritten_ < height_) {
            if (!writeRow(white.data(), white.size())) return false;
        }
    }
    if (!guardedFinish(&cinfo_, &errors_)) {
        abortPage();
        failed_ = true;
        return false;
    }
    pageOpen_ = false;
    return true;
}

void JpegPageCompressor::abortPage() {
    if (created_) jpeg_abort_compress(&cinfo_);
    pageOpen_ = false;
}

}  // namespace lumetor::imaging
