#include "TiffPageWriter.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace lumetor::imaging {

namespace {

constexpr int kStripTargetBytes = 8192;
constexpr int kScratchSlackBytes = 32;
constexpr int kDefaultCompression = COMPRESSION_LZW;
constexpr int kDefaultPredictor = PREDICTOR_HORIZONTAL;
constexpr int kDefaultResolutionUnit = RESUNIT_NONE;

std::optional<int> parameter(const std::vector<int>& params, int tag) {
    for (std::size_t i = 0; i + 1 < params.size(); i += 2) {
        if (params[i] == tag) return params[i + 1];
    }
    return std::nullopt;
}

// One row into file order: blue-green-red(-alpha) becomes red-green-blue(-alpha).
template <typename Sample>
void toFileOrder(const Sample* in, Sample* out, int width, int channels) {
    if (channels == 1) {
        std::memcpy(out, in, sizeof(Sample) * static_cast<std::size_t>(width));
        return;
    }
    for (int x = 0; x < width; ++x, in += channels, out += channels) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        if (channels == 4) out[3] = in[3];
    }
}

bool setTags(TIFF* tif, const cv::Mat& image, int bitsPerSample, int channels, int rowsPerStrip,
             const std::vector<int>& params) {
    const int compression = parameter(params, TIFFTAG_COMPRESSION).value_or(kDefaultCompression);
    const int predictor = parameter(params, TIFFTAG_PREDICTOR).value_or(kDefaultPredictor);
    const int unit = parameter(params, TIFFTAG_RESOLUTIONUNIT).value_or(kDefaultResolutionUnit);
    const int xResolution = parameter(params, TIFFTAG_XRESOLUTION).value_or(0);
    const int yResolution = parameter(params, TIFFTAG_YRESOLUTION).value_or(0);
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.cols)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.rows)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bitsPerSample)) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, static_cast<uint16_t>(compression)) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                           static_cast<uint16_t>(channels > 1 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK)) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(channels)) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, static_cast<uint16_t>(PLANARCONFIG_CONTIG)) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(rowsPerStrip)) &&
              TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, static_cast<uint16_t>(unit)) &&
              TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<double>(xResolution)) &&
              TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<double>(yResolution));
    if (ok && compression != COMPRESSION_NONE) {
        ok = TIFFSetField(tif, TIFFTAG_PREDICTOR, static_cast<uint16_t>(predictor));
    }
    return ok;
}

template <typename Sample>
bool writeRows(TIFF* tif, const cv::Mat& image, int channels) {
    const tmsize_t scanline = TIFFScanlineSize(tif);
    if (scanline <= 0) return false;
    std::vector<uint8_t> scratch(static_cast<std::size_t>(scanline) + kScratchSlackBytes);
    for (int y = 0; y < image.rows; ++y) {
        toFileOrder(image.ptr<Sample>(y), reinterpret_cast<Sample*>(scratch.data()), image.cols, channels);
        if (TIFFWriteScanline(tif, scratch.data(), static_cast<uint32_t>(y), 0) != 1) return false;
    }
    return true;
}

}  // namespace

bool writeTiffPage(const std::string& path, const cv::Mat& image, const std::vector<int>& params) {
    const int depth = image.depth();
    if (depth != CV_8U && depth != CV_16U) return false;
    const int channels = image.channels();
    if (image.empty() || (channels != 1 && channels != 3 && channels != 4)) return false;
    const int bytesPerSample = depth == CV_8U ? 1 : 2;
    int rowsPerStrip = kStripTargetBytes / (image.cols * channels * bytesPerSample);
    rowsPerStrip = parameter(params, TIFFTAG_ROWSPERSTRIP).value_or(rowsPerStrip);
    rowsPerStrip = std::clamp(rowsPerStrip, 1, image.rows);

    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    bool ok = setTags(tif, image, 8 * bytesPerSample, channels, rowsPerStrip, params) &&
              (depth == CV_8U ? writeRows<uint8_t>(tif, image, channels) : writeRows<uint16_t>(tif, image, channels));
    // TIFFClose writes the directory; flushing first lets a full disk be seen.
    if (ok) ok = TIFFFlush(tif) == 1;
    TIFFClose(tif);
    return ok;
}

}  // namespace lumetor::imaging
