#include "BenchPage.h"

#include "BenchFloors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <map>
#include <memory>
#include <utility>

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
// The near-blank page: paper of this brightness, a line of marks every
// kTextLinePitch, kTextLineHeight tall, the page's margins left white; marks
// (letters) kMarkWidth wide with gaps between words, all in hundredths of an inch.
constexpr uint8_t kPaper = 247;
constexpr uint8_t kInk = 40;
constexpr uint32_t kTextMargin = 100;
constexpr uint32_t kTextLinePitch = 40;
constexpr uint32_t kTextLineHeight = 12;
constexpr uint32_t kMarkWidth = 6;
constexpr uint32_t kMarkPitch = 8;
constexpr uint32_t kMarksPerWord = 5;

// Exact multiples stay as they are: 2550 rounded to 12 gives 2556, while 5100 stays 5100.
uint32_t roundUp(uint32_t value, uint32_t multiple) { return (value + multiple - 1) / multiple * multiple; }

bool isTextMark(uint32_t x, uint32_t y, uint32_t dpi, uint32_t width, uint32_t height) {
    // In hundredths of an inch from here on.
    const uint32_t hx = x * 100 / dpi, hy = y * 100 / dpi;
    const uint32_t right = width * 100 / dpi - kTextMargin, bottom = height * 100 / dpi - kTextMargin;
    if (hx < kTextMargin || hx >= right || hy < kTextMargin || hy >= bottom) return false;
    if ((hy - kTextMargin) % kTextLinePitch >= kTextLineHeight) return false;
    const uint32_t mark = (hx - kTextMargin) / kMarkPitch;
    // A word of marks, then a gap the width of a mark.
    if (mark % (kMarksPerWord + 1) == kMarksPerWord) return false;
    return (hx - kTextMargin) % kMarkPitch < kMarkWidth * ((mark + hy / kTextLinePitch) % 3 + 1) / 3;
}

// Encoded row by row, so that making a 600 dpi page never holds its pixels.
std::vector<uint8_t> encodePage(uint32_t dpi, uint32_t width, uint32_t height, PageKind kind) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    startColourCompressor(cinfo, errors, &memory, &size, width, height, kScannerQuality);
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * kColour);
    uint32_t noise = kGrainSeed;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* pixel = row.data() + static_cast<std::size_t>(x) * kColour;
            if (kind == PageKind::NearBlank) {
                std::fill_n(pixel, kColour, isTextMark(x, y, dpi, width, height) ? kInk : kPaper);
                continue;
            }
            noise = noise * kGrainMultiplier + kGrainIncrement;
            const uint32_t grain = (noise >> kGrainShift) & kGrainMask;
            for (uint32_t c = 0; c < kColour; ++c) {
                const uint32_t base = x * (c + 1) / 7 + y * (3 - c) / 11 + ((x / 97 + y / 89) & 1) * kBandLight;
                pixel[c] = static_cast<uint8_t>((base + grain) & 0xFF);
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

const ScannerPage& scannerPage(uint32_t dpi, PageKind kind) {
    static std::map<std::pair<uint32_t, PageKind>, std::unique_ptr<ScannerPage>> pages;
    auto& slot = pages[{dpi, kind}];
    if (!slot) {
        slot = std::make_unique<ScannerPage>();
        slot->dpi = dpi;
        slot->width = roundUp(static_cast<uint32_t>(kPageWidthHundredths * dpi / 100), kWidthMultiple);
        slot->rows = static_cast<uint32_t>(kPageHeightHundredths * dpi / 100);
        slot->height = roundUp(slot->rows, kHeightMultiple);
        slot->jpeg = encodePage(dpi, slot->width, slot->height, kind);
        for (std::size_t at = 0; at < slot->jpeg.size(); at += kScannerBlockBytes) {
            const auto end =
                slot->jpeg.begin() + static_cast<std::ptrdiff_t>(std::min(slot->jpeg.size(), at + kScannerBlockBytes));
            slot->blocks.emplace_back(slot->jpeg.begin() + static_cast<std::ptrdiff_t>(at), end);
        }
    }
    return *slot;
}

const char* pageKindName(PageKind kind) { return kind == PageKind::NearBlank ? "near-blank" : "textured"; }

}  // namespace lumetor::bench
