#pragma once

#include <cstdint>
#include <string>

namespace lumetor::scan {

// One scan request: what to scan and where the pages go. A plain value:
// copying it gives an independent request (the engine keeps copies).
class ImageScanInfo {
public:
    int paperSource = 0;      // 1 flatbed, 2 feeder, 3 feeder both sides, 4 duplex feeder (DADF)
    int scanMode = 0;         // 0 preview, 1 scan
    int colorMode = 0;        // 0 black and white, 1 grey, 2 colour
    int rgbSeq = 0;           // colour order sent to the scanner
    int format = 0;           // 1 JPEG blocks, 0 raw rows
    int twoSidedScanOpt = 0;  // 0 one side, 1..4 duplex options
    int save2Format = 0;      // 0 JPEG, 1 PDF, 2 TIFF
    uint64_t xResolution = 0;
    uint64_t yResolution = 0;
    uint64_t xPosition = 0;
    uint64_t yPosition = 0;
    uint64_t widthPixels = 0;
    uint64_t heightPixels = 0;
    uint64_t bitPerPixel = 0;  // 24 colour, 8 grey and black and white (1 also means black and white)
    std::string save2Directory;
    std::string save2PrefixName;

    // The width rounded up to a multiple of alignment (the scanner wants whole groups).
    uint64_t getWidthPixelsWithAligment(int alignment) const;
    uint64_t getHeightPixelsWithAligment(int alignment) const;

    bool isDFPaperSource() const;      // any document-feeder source
    bool isDuplexPaperSource() const;  // a feeder source that scans both sides
};

// The values of scanMode, colorMode and format.
namespace scan_mode {
enum : int { Preview = 0, Scan = 1 };
}
namespace scan_color_mode {
enum : int { BlackAndWhite = 0, Grey = 1, Colour = 2 };
}
namespace scan_data_format {
enum : int { RawRows = 0, JpegBlocks = 1 };
}

namespace scan_paper_source {
constexpr int Flatbed = 1;
constexpr int Feeder = 2;
constexpr int FeederDuplex = 3;
constexpr int DuplexFeederDADF = 4;
}  // namespace scan_paper_source

}  // namespace lumetor::scan
