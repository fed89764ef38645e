/*
 * Writes an OpenCV image to a new TIFF file, either scanline by scanline through libtiff or by
 * compressing the strips on several threads first. On the threaded path each thread owns an
 * in-memory TIFF set up by the same function as the page, and stores every strip's compressed
 * bytes in a slot of its own. Once the threads have joined, the slots go to the real file in strip
 * order. Both paths reorder rows into scratch buffers, because the codec may alter what it is
 * given and the image must stay as it is.
 */
#include "TiffPageWriter.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <system_error>
#include <thread>

namespace lumetor::imaging {

namespace {

constexpr int kStripTargetBytes = 8192;
constexpr int kScratchSlackBytes = 32;
constexpr int kDefaultCompression = COMPRESSION_LZW;
constexpr int kDefaultPredictor = PREDICTOR_HORIZONTAL;
constexpr int kDefaultResolutionUnit = RESUNIT_NONE;
// The strips are compressed on up to this many threads, each given at least
// this many strips (a page of 200 dpi colour has 2338 strips of one row).
constexpr unsigned kMaxEncoderThreads = 8;
constexpr uint32_t kMinStripsPerThread = 64;

// The first pair with the tag wins, and an odd value at the end of the list, having no partner, is
// ignored.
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
        // `in` and `out` must be different buffers: done in place, this first assignment would
        // destroy in[0] before it is copied to out[2].
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        if (channels == 4) out[3] = in[3];
    }
}

// Runs on the page's TIFF and on each encoder's, so a strip compressed in memory matches the tags
// of the file it ends up in.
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
    // The predictor is a tag of codecs such as LZW, and libtiff knows it only after the
    // compression has been set. Without compression, setting it would fail the whole page.
    if (ok && compression != COMPRESSION_NONE) {
        ok = TIFFSetField(tif, TIFFTAG_PREDICTOR, static_cast<uint16_t>(predictor));
    }
    return ok;
}

// Worked out once from the page's TIFF, then read by all encoder threads without being changed.
struct StripLayout {
    uint32_t rowsPerStrip = 1;
    uint32_t strips = 0;
    std::size_t scanline = 0;  // bytes of one row in the file
};

// One strip's rows in file order, in `out` (at least rows x scanline bytes).
template <typename Sample>
tmsize_t stripInFileOrder(const cv::Mat& image, int channels, const StripLayout& layout, uint32_t strip, uint8_t* out) {
    // The last strip may be short: with 10 rows and 4 per strip, strip 2 starts at row 8 and ends
    // at min(12, 10) = 10, so the size returned covers 2 rows.
    const uint32_t first = strip * layout.rowsPerStrip;
    const uint32_t end = std::min<uint32_t>(first + layout.rowsPerStrip, static_cast<uint32_t>(image.rows));
    for (uint32_t y = first; y < end; ++y, out += layout.scanline)
        toFileOrder(image.ptr<Sample>(static_cast<int>(y)), reinterpret_cast<Sample*>(out), image.cols, channels);
    return static_cast<tmsize_t>((end - first) * layout.scanline);
}

// A strip compressor: a TIFF of its own with the page's tags that writes to
// memory and keeps only what the strip being encoded adds. Strips are encoded
// independently (each starts the codec afresh), so a strip encoded here has
// the bytes the page's own TIFF would have written for it.
class StripEncoder {
public:
    // The object's own address is the handle libtiff passes to the callbacks, so the encoder must
    // stay where it is; hence no copying. Opening already writes a header through keep, where
    // kept_ is still null, so those bytes are dropped. If the tags cannot be set, ready() reports
    // false.
    explicit StripEncoder(const std::function<bool(TIFF*)>& setUp) {
        tif_ = TIFFClientOpen("strips", "w", this, readNothing, keep, seekTo, closeNothing, sizeOf, mapNothing,
                              unmapNothing);
        if (tif_ && !setUp(tif_)) {
            TIFFCleanup(tif_);
            tif_ = nullptr;
        }
    }
    ~StripEncoder() {
        if (tif_) TIFFCleanup(tif_);
    }
    StripEncoder(const StripEncoder&) = delete;
    StripEncoder& operator=(const StripEncoder&) = delete;

    bool ready() const { return tif_ != nullptr; }
    // Encodes strip `strip` (its rows in file order in `data`, which the codec may alter) into `out`.
    bool encode(uint32_t strip, uint8_t* data, tmsize_t bytes, std::vector<uint8_t>& out) {
        // keep appends, since libtiff may deliver one strip in several writes, so the buffer has
        // to start empty.
        out.clear();
        kept_ = &out;
        const bool encoded = TIFFWriteEncodedStrip(tif_, strip, data, bytes) >= 0;
        kept_ = nullptr;
        return encoded;
    }

private:
    static StripEncoder& of(thandle_t handle) { return *static_cast<StripEncoder*>(handle); }
    static tmsize_t readNothing(thandle_t, void*, tmsize_t) { return 0; }
    // Reports every write as complete. Bytes arriving outside encode are not stored but still move
    // the position, so libtiff sees a file of consistent offsets.
    static tmsize_t keep(thandle_t handle, void* data, tmsize_t size) {
        StripEncoder& self = of(handle);
        if (self.kept_) {
            const auto* bytes = static_cast<const uint8_t*>(data);
            self.kept_->insert(self.kept_->end(), bytes, bytes + size);
        }
        self.position_ += static_cast<toff_t>(size);
        self.end_ = std::max(self.end_, self.position_);
        return size;
    }
    // Keeps the position of a file that does not exist: libtiff seeks to the end before it appends
    // a strip and takes the returned offset as the strip's place.
    static toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
        StripEncoder& self = of(handle);
        if (whence == SEEK_SET) self.position_ = offset;
        if (whence == SEEK_CUR) self.position_ += offset;
        if (whence == SEEK_END) self.position_ = self.end_ + offset;
        return self.position_;
    }
    static int closeNothing(thandle_t) { return 0; }
    static toff_t sizeOf(thandle_t handle) { return of(handle).end_; }
    static int mapNothing(thandle_t, void**, toff_t*) { return 0; }
    static void unmapNothing(thandle_t, void*, toff_t) {}

    TIFF* tif_ = nullptr;
    // Set by encode for the length of its call; null at other times, which is how header and
    // directory bytes are told from strip bytes.
    std::vector<uint8_t>* kept_ = nullptr;
    toff_t position_ = 0;
    toff_t end_ = 0;
};

template <typename Sample>
bool writeRows(TIFF* tif, const cv::Mat& image, int channels) {
    const tmsize_t scanline = TIFFScanlineSize(tif);
    if (scanline <= 0) return false;
    std::vector<uint8_t> scratch(static_cast<std::size_t>(scanline) + kScratchSlackBytes);
    // Rows must go in ascending order, because the codec compresses each one as a continuation of
    // the strip before it.
    for (int y = 0; y < image.rows; ++y) {
        toFileOrder(image.ptr<Sample>(y), reinterpret_cast<Sample*>(scratch.data()), image.cols, channels);
        if (TIFFWriteScanline(tif, scratch.data(), static_cast<uint32_t>(y), 0) != 1) return false;
    }
    return true;
}

// Every strip encoded, on several threads where there are strips enough.
template <typename Sample>
bool encodeStrips(const cv::Mat& image, int channels, const StripLayout& layout,
                  const std::function<bool(TIFF*)>& setUp, std::vector<std::vector<uint8_t>>& encodedStrips) {
    // All slots exist before a thread starts, so the outer vector never reallocates and each
    // thread touches just the elements of its own range.
    encodedStrips.assign(layout.strips, {});
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // 2338 strips / 64 = 36, cut to 8 threads or to the hardware's count if lower; 100 strips give
    // 1. The lower bound also turns the 0 of a page under 64 strips into 1.
    const unsigned threads = static_cast<unsigned>(
        std::clamp<uint32_t>(layout.strips / kMinStripsPerThread, 1, std::min(hardware, kMaxEncoderThreads)));
    // Not vector<bool>, which packs neighbouring flags into one byte that several threads would
    // then write at once.
    std::vector<char> failed(threads, 0);
    const auto encodeRange = [&](unsigned part) {
        // Nothing may leave a helper thread: a failure (no memory) fails the page.
        try {
            StripEncoder encoder(setUp);
            std::vector<uint8_t> rows(layout.scanline * layout.rowsPerStrip + kScratchSlackBytes);
            // Neighbouring parts share a boundary, so no strip is skipped or done twice: 2338
            // strips on 8 threads give part 0 strips 0 to 291 and part 1 strips 292 to 583. The
            // product is taken in 64 bits so that it cannot overflow.
            const uint32_t first = static_cast<uint32_t>(uint64_t(layout.strips) * part / threads);
            const uint32_t end = static_cast<uint32_t>(uint64_t(layout.strips) * (part + 1) / threads);
            bool encoded = encoder.ready();
            for (uint32_t strip = first; encoded && strip < end; ++strip) {
                const tmsize_t bytes = stripInFileOrder<Sample>(image, channels, layout, strip, rows.data());
                encoded = encoder.encode(strip, rows.data(), bytes, encodedStrips[strip]);
            }
            failed[part] = !encoded;
        } catch (...) {
            failed[part] = 1;
        }
    };
    std::vector<std::thread> helpers;
    // Declared outside the try so that it still names the first part without a thread afterwards.
    // If starting part 3 of 8 fails, parts 3 to 7 run here, followed by part 0.
    unsigned part = 1;
    try {
        for (; part < threads; ++part) helpers.emplace_back(encodeRange, part);
    } catch (const std::system_error&) {
        // No more threads to be had: the parts left are encoded on this one.
    }
    for (unsigned left = part; left < threads; ++left) encodeRange(left);
    encodeRange(0);
    // The helpers use this function's locals by reference, so all must have ended before it
    // returns or reads the flags.
    for (auto& helper : helpers) helper.join();
    return std::none_of(failed.begin(), failed.end(), [](char f) { return f != 0; });
}

template <typename Sample>
bool writeStrips(TIFF* tif, const cv::Mat& image, int channels, const StripLayout& layout,
                 const std::function<bool(TIFF*)>& setUp) {
    std::vector<std::vector<uint8_t>> encoded;
    if (!encodeStrips<Sample>(image, channels, layout, setUp, encoded)) return false;
    // In order, as the page's own codec would have appended them.
    for (uint32_t strip = 0; strip < layout.strips; ++strip) {
        auto& bytes = encoded[strip];
        const auto size = static_cast<tmsize_t>(bytes.size());
        // The bytes are already compressed, so the raw call bypasses the page's codec. It returns
        // the count written, and any other count than `size` is a failure.
        if (TIFFWriteRawStrip(tif, strip, bytes.data(), size) != size) return false;
        // Swapping with an empty vector releases the memory at once, where clear() would keep it;
        // the whole compressed page is held when this loop starts.
        std::vector<uint8_t>().swap(bytes);
    }
    return true;
}

}  // namespace

bool writeTiffPage(const std::string& path, const cv::Mat& image, const std::vector<int>& params,
                   TiffStripEncoding encoding) {
    const int depth = image.depth();
    // Unsupported images are refused before TIFFOpen, whose "w" mode would empty a file already at
    // the path.
    if (depth != CV_8U && depth != CV_16U) return false;
    const int channels = image.channels();
    if (image.empty() || (channels != 1 && channels != 3 && channels != 4)) return false;
    const int bytesPerSample = depth == CV_8U ? 1 : 2;
    // 1700 pixels of 8-bit colour take 5100 bytes a row, so 8192 / 5100 gives 1 row; in grey the
    // same width gives 4. A row longer than 8192 bytes gives 0, which the clamp below raises to 1.
    int rowsPerStrip = kStripTargetBytes / (image.cols * channels * bytesPerSample);
    rowsPerStrip = parameter(params, TIFFTAG_ROWSPERSTRIP).value_or(rowsPerStrip);
    rowsPerStrip = std::clamp(rowsPerStrip, 1, image.rows);

    // Captures by reference and is called from several threads at once, so it must do no more than
    // read what it captures.
    const std::function<bool(TIFF*)> setUp = [&](TIFF* tif) {
        return setTags(tif, image, 8 * bytesPerSample, channels, rowsPerStrip, params);
    };
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    bool ok = setUp(tif);
    if (ok && encoding == TiffStripEncoding::RowByRow) {
        ok = depth == CV_8U ? writeRows<uint8_t>(tif, image, channels) : writeRows<uint16_t>(tif, image, channels);
    } else if (ok) {
        StripLayout layout;
        layout.rowsPerStrip = static_cast<uint32_t>(rowsPerStrip);
        layout.strips = TIFFNumberOfStrips(tif);
        layout.scanline = static_cast<std::size_t>(std::max<tmsize_t>(TIFFScanlineSize(tif), 0));
        ok = layout.scanline > 0 && (depth == CV_8U ? writeStrips<uint8_t>(tif, image, channels, layout, setUp)
                                                    : writeStrips<uint16_t>(tif, image, channels, layout, setUp));
    }
    // TIFFClose writes the directory; flushing first lets a full disk be seen.
    if (ok) ok = TIFFFlush(tif) == 1;
    TIFFClose(tif);
    return ok;
}

}  // namespace lumetor::imaging
