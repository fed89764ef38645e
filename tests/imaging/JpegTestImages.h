#pragma once
// Synthetic pages for the image-pipeline tests and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace lumetor::testing {

struct TestImage {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t components = 0;
    std::vector<uint8_t> pixels;  // row after row, width x components bytes each
};

// A smooth page with some texture, so that it compresses like a scan.
TestImage makeTestPage(uint32_t width, uint32_t height, uint32_t components);

std::vector<uint8_t> encodeJpeg(const TestImage& image, int quality = 90);

// Decodes and encodes again row by row, with nothing else in between: the
// floor the pipeline is measured against. Answers the encoded size.
std::size_t reencodeJpeg(const std::vector<uint8_t>& jpeg, int quality);

// Decodes with plain libjpeg; empty on failure.
TestImage decodeJpeg(const std::vector<uint8_t>& jpeg);

// Splits into blocks of at most `blockSize` bytes.
std::vector<std::vector<uint8_t>> splitIntoBlocks(const std::vector<uint8_t>& bytes, std::size_t blockSize);

std::vector<uint8_t> readFileBytes(const std::string& path);

}  // namespace lumetor::testing
