#pragma once
// The pages both benchmarks measure on (the engine benchmark has the emulated
// scanner send them): letter-size colour pages at the hardware resolution, cut
// into blocks as the scanner sends them. The textured page has gradients,
// bands and a sensor's grain (about 3 bits a pixel once compressed: a photo or
// a textured form; a page without grain decodes faster than any real scan);
// the near-blank one is white paper with lines of dark marks (a page of text,
// the commonest page an office scans), which decodes several times faster,
// so that the row work behind the decode shows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumetor::bench {

constexpr uint64_t kPageWidthHundredths = 850;  // letter, in hundredths of an inch
constexpr uint64_t kPageHeightHundredths = 1100;
constexpr std::size_t kScannerBlockBytes = 64 * 1024;

struct ScannerPage {
    uint32_t dpi = 0;
    uint32_t width = 0;  // as sent: the width rounded up to 12, the height to 8
    uint32_t height = 0;
    uint32_t rows = 0;  // the rows the scan asked for; the rest are the rounding
    std::vector<uint8_t> jpeg;
    std::vector<std::vector<uint8_t>> blocks;
};

enum class PageKind { Textured, NearBlank };

// The page at a hardware resolution (300 or 600 dpi), made once per process.
const ScannerPage& scannerPage(uint32_t dpi, PageKind kind = PageKind::Textured);

// "textured" or "near-blank", for benchmark names.
const char* pageKindName(PageKind kind);

}  // namespace lumetor::bench
