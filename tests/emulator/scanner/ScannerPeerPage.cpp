/*
 * Compresses a computed pattern into an in-memory JPEG with libjpeg, one scanline at a time. A
 * zero dimension, or a component count other than 1 or 3, gives an empty vector before libjpeg is
 * touched. A libjpeg error jumps back to the setjmp and skips the copy into the result, which
 * therefore stays empty; success and failure then share one cleanup.
 */
#include "ScannerPeerPage.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace lumetor::emulator {

namespace {

constexpr int kPageQuality = 85;

// libjpeg hands the handler only a pointer to base, so base must stay the first member for the
// cast in onJpegError to reach jump.
struct ErrorJump {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }

}  // namespace

std::vector<uint8_t> encodeSyntheticPage(uint32_t width, uint32_t height, int components) {
    if (width == 0 || height == 0 || (components != 1 && components != 3)) return {};
    jpeg_compress_struct cinfo{};
    ErrorJump error{};
    cinfo.err = jpeg_std_error(&error.base);
    error.base.error_exit = onJpegError;
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> out;
    std::vector<uint8_t> row(size_t(width) * components);
    if (setjmp(error.jump) == 0) {
        jpeg_create_compress(&cinfo);
        jpeg_mem_dest(&cinfo, &memory, &size);
        cinfo.image_width = width;
        cinfo.image_height = height;
        cinfo.input_components = components;
        cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, kPageQuality, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            const uint32_t y = cinfo.next_scanline;
            for (uint32_t x = 0; x < width; ++x) {
                // With colour, x = 10 and y = 16 give 106, 116 and 126: the multiple of x, plus
                // 32, plus 64 for an odd 16-row band.
                for (int c = 0; c < components; ++c)
                    row[size_t(x) * components + c] = uint8_t((x * (c + 1) + y * 2 + ((y / 16) % 2) * 64) & 0xFF);
            }
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
        // memory and size are final only once jpeg_finish_compress has run, so the copy must come
        // after it and before the free.
        out.assign(memory, memory + size);
    }
    jpeg_destroy_compress(&cinfo);
    std::free(memory);
    return out;
}

}  // namespace lumetor::emulator
