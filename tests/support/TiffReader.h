#pragma once
// Reads back the first page of a TIFF file the way the tests check it: the
// tags that describe its layout and resolution, and its rows as stored.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace lumetor::testing {

struct TiffPage {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rowsPerStrip = 0;
    uint16_t samplesPerPixel = 0;
    uint16_t bitsPerSample = 0;
    uint16_t compression = 0;
    uint16_t predictor = 0;
    uint16_t resolutionUnit = 0;
    uint16_t photometric = 0;
    float xResolution = 0;
    float yResolution = 0;
    // Every row of the page as the file stores it, one after the other.
    std::vector<uint8_t> rows;
};

// nullopt when the file cannot be opened as a TIFF or a row cannot be read.
std::optional<TiffPage> readTiffPage(const std::filesystem::path& path);

}  // namespace lumetor::testing
