/*
 * Builds a synthetic colour page for a requested resolution and keeps it for later calls.
 * scannerPage works out the dimensions, has encodePage generate and compress the pixels, then cuts
 * the JPEG into blocks. The grain starts from a fixed seed, so the pixels are the same in every
 * run. The cache is changed without a lock, so calls must not overlap.
 */
#include "BenchPage.h"

#include "BenchFloors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <map>
#include <memory>

namespace lumetor::bench {

namespace {

constexpr uint32_t kWidthMultiple = 12;
constexpr uint32_t kHeightMultiple = 8;
constexpr int kColour = 3;
constexpr int kScannerQuality = 85;  // what the emulated scanner's own page is encoded at
// A linear congruential sequence for the grain, four bits of it a pixel.
constexpr uint32_t kGrainSeed = 12345;
constexpr uint32_t kGrainMultiplier = 1103515245u;
constexpr uint32_t kGrainIncrement = 12345u;
constexpr int kGrainShift = 24;
constexpr uint32_t kGrainMask = 0x0F;
constexpr uint32_t kBandLight = 40;

// Exact multiples stay as they are: 2550 rounded to 12 gives 2556, while 5100 stays 5100.
uint32_t roundUp(uint32_t value, uint32_t multiple) { return (value + multiple - 1) / multiple * multiple; }

// Encoded row by row, so that making a 600 dpi page never holds its pixels.
std::vector<uint8_t> encodePage(uint32_t width, uint32_t height) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    startColourCompressor(cinfo, errors, &memory, &size, width, height, kScannerQuality);
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * kColour);
    uint32_t noise = kGrainSeed;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // The sequence wraps modulo 2^32 and carries on from row to row. Bits 24 to 27 are
            // used because the low bits of such a generator repeat quickly.
            noise = noise * kGrainMultiplier + kGrainIncrement;
            const uint32_t grain = (noise >> kGrainShift) & kGrainMask;
            for (uint32_t c = 0; c < kColour; ++c) {
                // Each channel gets its own slopes, plus 40 on alternate cells of 97 by 89 pixels.
                // At x = 97, y = 0 the first channel is 13 + 40 = 53 before grain of 0 to 15;
                // larger sums wrap at 256.
                const uint32_t base = x * (c + 1) / 7 + y * (3 - c) / 11 + ((x / 97 + y / 89) & 1) * kBandLight;
                row[static_cast<std::size_t>(x) * kColour + c] = static_cast<uint8_t>((base + grain) & 0xFF);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> jpeg(memory, memory + size);
    std::free(memory);
    return jpeg;
}

}  // namespace

// The returned reference stays valid for the rest of the process's normal run, since entries are
// never removed or replaced.
const ScannerPage& scannerPage(uint32_t dpi) {
    static std::map<uint32_t, std::unique_ptr<ScannerPage>> pages;
    auto& slot = pages[dpi];
    if (!slot) {
        slot = std::make_unique<ScannerPage>();
        slot->dpi = dpi;
        slot->width = roundUp(static_cast<uint32_t>(kPageWidthHundredths * dpi / 100), kWidthMultiple);
        // At 300 dpi this is 3300 rows, while the encoded height becomes 3304; at 600 dpi both are
        // 6600.
        slot->rows = static_cast<uint32_t>(kPageHeightHundredths * dpi / 100);
        slot->height = roundUp(slot->rows, kHeightMultiple);
        slot->jpeg = encodePage(slot->width, slot->height);
        // The last block takes what is left: 150,000 bytes would give two blocks of 65,536 and one
        // of 18,928.
        for (std::size_t at = 0; at < slot->jpeg.size(); at += kScannerBlockBytes) {
            const auto end =
                slot->jpeg.begin() + static_cast<std::ptrdiff_t>(std::min(slot->jpeg.size(), at + kScannerBlockBytes));
            slot->blocks.emplace_back(slot->jpeg.begin() + static_cast<std::ptrdiff_t>(at), end);
        }
    }
    return *slot;
}

}  // namespace lumetor::bench
