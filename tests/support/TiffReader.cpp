/*
 * Opens a TIFF with libtiff, copies its tags into a TiffPage and reads the rows, one scanline at a
 * time, into a single buffer.
 */
#include "TiffReader.h"

#include <tiffio.h>

namespace lumetor::testing {

std::optional<TiffPage> readTiffPage(const std::filesystem::path& path) {
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr) return std::nullopt;
    TiffPage page;
    // These calls pass pointers through varargs, so each field must have the very type libtiff
    // writes for its tag. A tag that is absent and has no default leaves the field at 0.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &page.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &page.height);
    TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &page.rowsPerStrip);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &page.samplesPerPixel);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &page.bitsPerSample);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &page.compression);
    TIFFGetField(tiff, TIFFTAG_PREDICTOR, &page.predictor);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &page.resolutionUnit);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &page.photometric);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &page.xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &page.yResolution);

    // For 100 pixels of three interleaved 8-bit samples this is 300 bytes, so row 2 starts at byte
    // 600 of the buffer.
    const tmsize_t rowBytes = TIFFScanlineSize(tiff);
    bool complete = rowBytes > 0;
    if (complete) page.rows.resize(static_cast<std::size_t>(rowBytes) * page.height);
    for (uint32_t y = 0; complete && y < page.height; ++y)
        complete = TIFFReadScanline(tiff, page.rows.data() + static_cast<std::size_t>(rowBytes) * y, y, 0) == 1;
    // Closed before the result is judged, so a failed read releases the file too.
    TIFFClose(tiff);
    if (!complete) return std::nullopt;
    return page;
}

}  // namespace lumetor::testing
