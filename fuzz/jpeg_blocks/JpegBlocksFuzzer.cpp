// Feeds scanner JPEG blocks to the block decoder: either the raw input cut into
// blocks, or a small valid page with the input's byte changes applied, so the
// decoder sees both garbage and nearly valid streams.
#include "JpegDecoder.h"
#include "JpegPageCompressor.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kPageWidth = 24, kPageHeight = 16;

// Made with the page-file compressor, into memory.
std::vector<uint8_t> validPage() {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    {
        lumetor::imaging::JpegPageCompressor compressor(kPageWidth, kPageHeight, 3, 300, 300);
        compressor.startPage(memory);
        std::vector<uint8_t> row(kPageWidth * 3);
        for (uint32_t y = 0; y < kPageHeight; ++y) {
            for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<uint8_t>(x * 7 + y * 13);
            compressor.writeRow(row.data(), row.size());
        }
        compressor.finishPage();
    }
    std::fclose(memory);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const std::vector<uint8_t> page = validPage();
    const uint8_t mode = data[0];
    const std::size_t blockSize = 1 + data[1] * 4u;
    data += 2;
    size -= 2;

    std::vector<uint8_t> stream;
    if (mode & 1) {
        stream.assign(data, data + size);
    } else {
        // (position, value) pairs overwrite bytes of the valid page.
        stream = page;
        for (std::size_t i = 0; i + 1 < size; i += 2) stream[data[i] * page.size() / 256] = data[i + 1];
    }

    lumetor::imaging::JpegDecoder decoder(
        lumetor::imaging::JpegDecoderTiming{std::chrono::milliseconds(1), std::chrono::milliseconds(20)});
    const lumetor::imaging::JpegPageGeometry expected =
        (mode & 2) ? lumetor::imaging::JpegPageGeometry{kPageWidth, kPageHeight, 3}
                   : lumetor::imaging::JpegPageGeometry{};
    uint64_t rows = 0;
    const lumetor::imaging::JpegRowHandler handler = [&](uint32_t, const uint8_t* row, uint64_t length, uint32_t) {
        if (length > 0) rows += row[0] + row[length - 1];
    };
    const uint64_t scale = (mode & 4) ? 4 : 1;
    uint64_t index = 0;
    for (std::size_t at = 0; at < stream.size(); at += blockSize) {
        const std::size_t length = std::min(blockSize, stream.size() - at);
        const bool last = at + length >= stream.size();
        decoder.decodeBlockData(index, stream.data() + at, length, last, scale, handler, expected);
        // Now and then a skipped index, as a peer that drops a block would send.
        index += ((mode & 8) && (at / blockSize) % 5 == 4) ? 2 : 1;
    }
    asm volatile("" : : "g"(rows) : "memory");  // keep the row reads
    return 0;
}
