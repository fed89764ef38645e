#pragma once
// One pass of libjpeg's decompressor over a source, row by row, with fatal
// library errors caught (the library's error exit must not return).

#include "JpegDecoder.h"

namespace lumetor::imaging {

struct JpegDecompressRequest {
    jpeg_source_mgr* source = nullptr;  // when null: `memory` / `memoryLength`
    const uint8_t* memory = nullptr;
    uint64_t memoryLength = 0;
    unsigned scale = 1;
    JpegPageGeometry expected;
    const JpegRowHandler* handler = nullptr;
    const JpegRowBuffer* rowBuffer = nullptr;  // null: every row into the decoder's own buffer
    const std::atomic<bool>* canceled = nullptr;
};

// Complete when every row of the image was delivered from data the library
// found sound. An exception from the row handler ends the pass and is answered
// as OutOfMemory (std::bad_alloc) or Failed.
JpegPageResult jpegDecompressRows(const JpegDecompressRequest& request);

}  // namespace lumetor::imaging
