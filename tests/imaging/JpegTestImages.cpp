/*
 * Draws a repeatable synthetic page and moves pages between raw pixels and JPEG bytes in memory
 * through libjpeg. One compressor setup serves both encoding a page and re-encoding a JPEG. Pixel
 * rows are packed without padding, so a row starts at its index times width times components. Two
 * small helpers cut bytes into blocks and read a file, and no state is kept between calls.
 */
#include "JpegTestImages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace lumetor::testing {

// The noise seed is fixed, so equal arguments give equal pixels. The factor 3 - c is unsigned and
// stays in range for component indexes 0 to 3.
TestImage makeTestPage(uint32_t width, uint32_t height, uint32_t components) {
    TestImage image{width, height, components, {}};
    image.pixels.resize(static_cast<std::size_t>(width) * height * components);
    uint32_t noise = 12345;
    std::size_t at = 0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            // Takes four high bits of the generator, giving 0 to 15, once per pixel so that its
            // components share the same grain.
            const uint32_t grain = (noise >> 24) & 0x0F;
            for (uint32_t c = 0; c < components; ++c) {
                // Two slopes plus a checkerboard of 97 by 89 pixel cells that adds 40 in alternate
                // cells. At x = 97, y = 0, c = 0 this is 13 + 0 + 40 = 53 before the grain.
                const uint32_t base = (x * (c + 1) / 7 + y * (3 - c) / 11 + ((x / 97 + y / 89) & 1) * 40);
                image.pixels[at++] = static_cast<uint8_t>((base + grain) & 0xFF);
            }
        }
    }
    return image;
}

namespace {

// A compressor writing into memory; the caller frees `*buffer`.
void startMemoryCompress(jpeg_compress_struct& cinfo, jpeg_error_mgr& errors, unsigned char** buffer,
                         unsigned long* size, uint32_t width, uint32_t height, int components, int quality) {
    // The error manager must be set before the create call, which may already report through it,
    // and must live as long as `cinfo`.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; the quality follows
    // because the defaults install their own quantization tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const TestImage& image, int quality) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    startMemoryCompress(cinfo, errors, &buffer, &size, image.width, image.height, static_cast<int>(image.components),
                        quality);
    const std::size_t stride = static_cast<std::size_t>(image.width) * image.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(image.pixels.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer and size are final only after jpeg_finish_compress, and destroying the compressor
    // does not release the buffer, so the bytes are copied out and then freed.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

std::size_t reencodeJpeg(const std::vector<uint8_t>& jpeg, int quality) {
    jpeg_decompress_struct in;
    jpeg_error_mgr inErrors;
    in.err = jpeg_std_error(&inErrors);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, jpeg.data(), jpeg.size());
    jpeg_read_header(&in, TRUE);
    jpeg_start_decompress(&in);
    jpeg_compress_struct out;
    jpeg_error_mgr outErrors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The output size and component count are known only once decompression has started, so the
    // compressor is set up here and not earlier.
    startMemoryCompress(out, outErrors, &buffer, &size, in.output_width, in.output_height, in.output_components,
                        quality);
    std::vector<uint8_t> row(static_cast<std::size_t>(in.output_width) * in.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (in.output_scanline < in.output_height) {
        jpeg_read_scanlines(&in, rows, 1);
        jpeg_write_scanlines(&out, rows, 1);
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);
    free(buffer);
    return size;
}

TestImage decodeJpeg(const std::vector<uint8_t>& jpeg) {
    TestImage image;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && jpeg_start_decompress(&cinfo)) {
        image.width = cinfo.output_width;
        image.height = cinfo.output_height;
        image.components = static_cast<uint32_t>(cinfo.output_components);
        const std::size_t stride = static_cast<std::size_t>(image.width) * image.components;
        image.pixels.resize(stride * image.height);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = image.pixels.data() + cinfo.output_scanline * stride;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    return image;
}

std::vector<std::vector<uint8_t>> splitIntoBlocks(const std::vector<uint8_t>& bytes, std::size_t blockSize) {
    std::vector<std::vector<uint8_t>> blocks;
    // Ten bytes with a block size of 4 give blocks of 4, 4 and 2; empty input gives no blocks. The
    // block size must be above zero, since it is what moves `at` forward.
    for (std::size_t at = 0; at < bytes.size(); at += blockSize) {
        const std::size_t end = std::min(bytes.size(), at + blockSize);
        blocks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                            bytes.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return blocks;
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
    // A file that cannot be opened yields an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace lumetor::testing
