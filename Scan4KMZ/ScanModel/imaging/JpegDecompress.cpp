#include "JpegDecompress.h"

#include "ImagingLog.h"

#include <csetjmp>
#include <cstring>
#include <exception>
#include <new>

#include <jerror.h>

namespace lumetor::imaging {

namespace {

// Bounds what a page header can make the library allocate (a progressive page
// holds all its coefficients); a 600 dpi A4 colour page needs about 215 MB.
constexpr long kMaxDecoderMemory = 1L << 30;

struct DecompressErrorManager {
    jpeg_error_mgr pub;  // first: the library hands back a pointer to it
    std::jmp_buf jump;
    bool damaged;
};

// Warnings that mean part of the image is not what the scanner sent: the
// library goes on and fills what it could not decode with grey. Others (bytes
// before a marker, an unknown JFIF revision, an Adobe transform code) cost nothing.
bool isDamageWarning(int code) {
    switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL: return true;
    default: return false;
    }
}

[[noreturn]] void onFatalError(j_common_ptr cinfo) {
    imagingDebugLog("Enter in %s", "error_exit");
    auto* manager = reinterpret_cast<DecompressErrorManager*>(cinfo->err);
    std::longjmp(manager->jump, 1);
}

void onLibraryMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    imagingDebugLog("%s", text);
}

// The library's own message routine writes only the first warning; every
// warning is looked at here, and written as the library would.
void onEmitMessage(j_common_ptr cinfo, int level) {
    jpeg_error_mgr* errors = cinfo->err;
    if (level < 0) {
        if (isDamageWarning(errors->msg_code)) reinterpret_cast<DecompressErrorManager*>(errors)->damaged = true;
        if (errors->num_warnings == 0 || errors->trace_level >= 3) (*errors->output_message)(cinfo);
        ++errors->num_warnings;
    } else if (errors->trace_level >= level) {
        (*errors->output_message)(cinfo);
    }
}

bool matchesExpected(const jpeg_decompress_struct& cinfo, const JpegPageGeometry& expected) {
    return (expected.width == 0 || cinfo.image_width == expected.width) &&
           (expected.height == 0 || cinfo.image_height == expected.height) &&
           (expected.components == 0 || static_cast<uint32_t>(cinfo.num_components) == expected.components);
}

bool isCanceled(const JpegDecompressRequest& request) {
    return request.canceled && request.canceled->load(std::memory_order_relaxed);
}

// Only trivially destructible objects live in this frame: a fatal error
// longjmps back to the setjmp below from inside the library.
JpegPageResult decompress(const JpegDecompressRequest* request, jpeg_decompress_struct* cinfo,
                          DecompressErrorManager* errors) {
    if (setjmp(errors->jump)) {
        jpeg_abort_decompress(cinfo);
        return JpegPageResult::Damaged;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxDecoderMemory;
    if (request->source) {
        cinfo->src = request->source;
    } else {
        jpeg_mem_src(cinfo, request->memory, static_cast<unsigned long>(request->memoryLength));
    }

    // An image is required: a tables-only stream is a fatal error. Without it
    // the library starts the source again at its first block and reads the
    // same tables for ever.
    int header;
    do {
        header = jpeg_read_header(cinfo, TRUE);
    } while (header == JPEG_HEADER_TABLES_ONLY);
    if (header != JPEG_HEADER_OK) return JpegPageResult::Incomplete;  // the input ended before a header
    if (!matchesExpected(*cinfo, request->expected)) {
        imagingDebugLog("JPEG page %ux%u with %d components, expected %ux%u with %u", cinfo->image_width,
                        cinfo->image_height, cinfo->num_components, request->expected.width, request->expected.height,
                        request->expected.components);
        return JpegPageResult::Incomplete;
    }

    cinfo->scale_num = 1;
    cinfo->scale_denom = request->scale == 0 ? 1 : request->scale;
    if (!jpeg_start_decompress(cinfo)) return JpegPageResult::Incomplete;  // input ended while buffering

    const JDIMENSION rowLength = cinfo->output_width * cinfo->output_components;
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, rowLength, 1);
    while (cinfo->output_scanline < cinfo->output_height && !isCanceled(*request)) {
        JSAMPROW target = row[0];
        if (request->rowBuffer) {
            if (uint8_t* space = (*request->rowBuffer)(cinfo->output_scanline, rowLength)) target = space;
        }
        if (jpeg_read_scanlines(cinfo, &target, 1) == 0) {
            imagingDebugLog("jpeg_read_scanlines error!");
            break;
        }
        (*request->handler)(cinfo->output_scanline - 1, target, rowLength,
                            static_cast<uint32_t>(cinfo->output_components));
    }
    const bool allRows = cinfo->output_scanline == cinfo->output_height;
    // Finishing reads up to the end marker: damage found on the way counts too.
    const bool finished = allRows && jpeg_finish_decompress(cinfo);
    if (!finished) jpeg_abort_decompress(cinfo);
    if (errors->damaged) return JpegPageResult::Damaged;
    return finished ? JpegPageResult::Complete : JpegPageResult::Incomplete;
}

}  // namespace

JpegPageResult jpegDecompressRows(const JpegDecompressRequest& request) {
    if (!request.handler || (!request.source && !request.memory)) return JpegPageResult::Incomplete;
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    DecompressErrorManager errors;
    errors.damaged = false;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onFatalError;
    errors.pub.output_message = onLibraryMessage;
    errors.pub.emit_message = onEmitMessage;
    JpegPageResult result = JpegPageResult::Failed;
    try {
        result = decompress(&request, &cinfo, &errors);
    } catch (const std::bad_alloc&) {
        imagingDebugLog("no memory while decoding a page");
        result = JpegPageResult::OutOfMemory;
    } catch (const std::exception& error) {
        imagingDebugLog("decoding a page failed: %s", error.what());
    } catch (...) {
        imagingDebugLog("decoding a page failed");
    }
    jpeg_destroy_decompress(&cinfo);
    return result;
}

}  // namespace lumetor::imaging
