/*
 * Times libjpeg work on one in-memory page: the decode alone, the encode alone, or both in one
 * pass. One row loop serves every decode and hands each row to a callback, which drops it, stores
 * it for a later encode, or passes it straight to a compressor. The compressor setup is shared
 * too, so both timed encodes use the same colour layout and quality. The stored page must be built
 * before its encode is timed, which keeps decoding out of that figure.
 */
#include "BenchFloors.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace lumetor::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Decodes every row, handing each to `row` (a null `row` drops them).
template <typename RowFn>
void decodeRows(const std::vector<uint8_t>& jpeg, RowFn row) {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    std::vector<uint8_t> buffer(static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {buffer.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        // The read has already advanced output_scanline, so one less is the zero-based index of
        // the row now in the buffer. The next read overwrites that buffer, so a callback must use
        // or copy the row before it returns.
        row(cinfo.output_scanline - 1, buffer.data(), cinfo.output_width, cinfo.output_height);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Whether decoded row `index` of `height` is one the output page keeps.
bool keptRow(uint32_t index, uint32_t height, uint32_t outHeight) {
    // A row is kept when the scaled position crosses a whole number. From 3300 rows to 2200, row 0
    // goes from 0 to 0 and is dropped, row 1 from 0 to 1 and row 2 from 1 to 2 are kept: two of
    // every three. The 64-bit product cannot overflow.
    const uint64_t before = static_cast<uint64_t>(index) * outHeight / height;
    const uint64_t after = static_cast<uint64_t>(index + 1) * outHeight / height;
    return after != before;
}

}  // namespace

// The library keeps the addresses of errors, memory and size, so they must outlive the
// compression. With memory null and size zero it allocates the output itself, and the caller frees
// it.
void startColourCompressor(jpeg_compress_struct& cinfo, jpeg_error_mgr& errors, unsigned char** memory,
                           unsigned long* size, uint32_t width, uint32_t height, int quality) {
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, memory, size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
}

double decodeSeconds(const std::vector<uint8_t>& jpeg) {
    const auto start = Clock::now();
    decodeRows(jpeg, [](uint32_t, const uint8_t*, uint32_t, uint32_t) {});
    return since(start);
}

OutputPage outputPageOf(const std::vector<uint8_t>& jpeg, uint32_t outWidth, uint32_t outHeight) {
    OutputPage page{outWidth, outHeight, {}};
    const std::size_t rowBytes = static_cast<std::size_t>(outWidth) * 3;
    page.pixels.reserve(rowBytes * outHeight);
    decodeRows(jpeg, [&](uint32_t index, const uint8_t* row, uint32_t, uint32_t height) {
        if (!keptRow(index, height, outHeight) || page.pixels.size() >= rowBytes * outHeight) return;
        // Takes the leftmost outWidth pixels without scaling, so the decoded row must be at least
        // that wide, with three bytes per pixel.
        page.pixels.insert(page.pixels.end(), row, row + rowBytes);
    });
    // A source row is kept at most once, so a taller output runs short; black rows fill the rest
    // because the encode reads the full height.
    page.pixels.resize(rowBytes * outHeight, 0);
    return page;
}

double encodeSeconds(const OutputPage& page) {
    const auto start = Clock::now();
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    startColourCompressor(cinfo, errors, &memory, &size, page.width, page.height, kPageFileQuality);
    const std::size_t rowBytes = static_cast<std::size_t>(page.width) * 3;
    while (cinfo.next_scanline < page.height) {
        JSAMPROW rows[1] = {const_cast<uint8_t*>(page.pixels.data() + cinfo.next_scanline * rowBytes)};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(memory);
    return since(start);
}

double decodeEncodeSeconds(const std::vector<uint8_t>& jpeg, uint32_t outWidth, uint32_t outHeight) {
    const auto start = Clock::now();
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    startColourCompressor(cinfo, errors, &memory, &size, outWidth, outHeight, kPageFileQuality);
    // Each kept row is compressed directly from the decode buffer, so no whole page of pixels is
    // held.
    decodeRows(jpeg, [&](uint32_t index, const uint8_t* row, uint32_t, uint32_t height) {
        // Spread the kept rows over the page, as the reduction does.
        if (!keptRow(index, height, outHeight) || cinfo.next_scanline >= outHeight) return;
        JSAMPROW rows[1] = {const_cast<uint8_t*>(row)};
        jpeg_write_scanlines(&cinfo, rows, 1);
    });
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(memory);
    return since(start);
}

}  // namespace lumetor::bench
