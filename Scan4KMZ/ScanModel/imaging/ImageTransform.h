#pragma once
// Row transforms of a scanned page: the reduction from the hardware resolution to
// the requested one (a 0.19/0.62/0.19 smoothing filter across the row and a blend
// with the last row that produced no output), and the 180-degree turn of a page
// that arrives upside down (the page is held, then handed back last row first,
// each row mirrored). One transformer serves one job, driven from one thread.

#include <cstdint>
#include <functional>
#include <vector>

namespace lumetor::imaging {

// How the resolution change computes its filter. Both give the same bytes:
// Double is the formula as written, in double precision; Exact works in whole
// numbers on the vector unit and asks the double formula only where the two can
// differ. Exact falls back to Double on processors without AVX2.
enum class RowArithmetic { Exact, Double };

class ImageTransform {
public:
    // (output row index, row bytes valid during the call, row length, channels)
    using RowBlock = std::function<void(uint64_t, const uint8_t*, uint64_t, uint64_t)>;

    explicit ImageTransform(RowArithmetic arithmetic = RowArithmetic::Exact);
    ImageTransform(const ImageTransform&) = delete;
    ImageTransform& operator=(const ImageTransform&) = delete;

    // What one source row does to the resolution change, worked out from the
    // row counter alone: so that a page's rows can be shared out in ranges over
    // several transformers, each range resumed from where the rows before it
    // left the counter (resumeZoom), with the row they saved.
    enum class ZoomEffect {
        PassedOn,  // equal resolutions: the row goes on unchanged, nothing kept
        Ignored,   // no row bytes: nothing happens
        Saved,     // no output row: the row is kept for the next output rows' blend
        Emitted,   // one output row, blended with the row saved before it
    };
    struct ZoomStep {
        ZoomEffect effect;
        int32_t oldYValue;  // the counter after the row
    };
    static ZoomStep zoomStep(int32_t oldYValue, uint64_t index, bool hasRow, uint64_t srcRes, uint64_t dstRes);
    // Continues a page after rows another transformer took: the counter they
    // reached, and the last row they saved (none: an empty one).
    void resumeZoom(int32_t oldYValue) { oldYValue_ = oldYValue; }
    void resumeZoom(int32_t oldYValue, const uint8_t* saved, uint64_t savedLength);

    // One source row of a page (index 0 starts the page). Does nothing when
    // `enable` is false; passes the row on unchanged when the resolutions match.
    void zoom(bool enable, uint64_t index, const uint8_t* srcData, uint64_t length, uint64_t srcRes, uint64_t channels,
              uint64_t dstRes, const RowBlock& block);

    // One row of a page to be turned; `end` marks the page's last row, on which
    // the held page is handed back through `block`, last row first.
    void rotate180(uint64_t index, const uint8_t* srcData, uint64_t length, uint64_t channels, bool end,
                   const RowBlock& block);

    // The number of rows a turned page will have, so that the page is held in one
    // buffer reserved at its first row instead of grown row by row.
    void reservePageRows(uint64_t rows) { reservedRows_ = rows; }

    // Hands back a page that ended before its end row came (a short page), as the
    // end row would have; nothing when no page is held.
    void finishPage(const RowBlock& block);

    // Reverses the pixel order of a row in place (1 or 3 channels; others unchanged).
    static void mirrorImageBuffer(uint8_t* buffer, uint32_t length, uint8_t channels);

    // Drops the held page; the resolution state stays.
    void cancel();

    int32_t oldYValue() const { return oldYValue_; }
    uint64_t pageSize() const { return pageSize_; }

private:
    // Where the walk over a row of a given length puts its output pixels: the
    // same for every row of a page, so it is worked out once.
    struct OutputPixel {
        uint64_t at;    // first byte of source pixel s
        uint64_t out;   // first byte of the output pixel
        uint64_t next;  // bytes to the right neighbour: the channel count, or 0 for the row's last pixel
    };
    struct RowGeometry {
        uint64_t length = 0;
        uint64_t channels = 0;
        double ratio = 0;
        uint64_t outLength = 0;
        std::vector<OutputPixel> pixels;  // only those with a left neighbour (the rest stay 0)
    };

    void buildOutputRow(uint64_t index, const uint8_t* src, uint64_t length, uint64_t channels, double ratio,
                        int32_t reached);
    const RowGeometry& geometryFor(uint64_t length, uint64_t channels, double ratio);
    const double* savedRowFiltered(const RowGeometry& geometry);
    bool savedRowCovers(const RowGeometry& geometry) const;
    void buildExactRow(const RowGeometry& geometry, const uint8_t* src, bool blend, uint8_t* out);
    void releaseHeldPage(uint64_t channels, const RowBlock& block);

    bool exact_;
    int32_t oldYValue_ = 0;
    std::vector<uint8_t> pageBuffer_;
    std::vector<uint64_t> pageRowLengths_;
    uint64_t pageSize_ = 0;
    uint64_t pageChannels_ = 0;
    uint64_t reservedRows_ = 0;
    std::vector<uint8_t> lineBuffer_;
    std::vector<uint8_t> outputRow_;  // reused by every output row
    RowGeometry geometry_;
    // The filter over the saved row, per output byte, as its two weighted parts
    // (0.62 Q, 0.19 Q); one saved row serves several output rows when the ratio
    // is above 1/2.
    std::vector<double> savedFiltered_;
    bool savedFilteredValid_ = false;
    // The exact path's scratch: the saved row's filter sums (one saved row serves
    // several output rows), and per source byte the filtered value and whether
    // the double formula decides it.
    std::vector<uint16_t> savedSums_;
    bool savedSumsValid_ = false;
    std::vector<uint8_t> exactValues_;
    std::vector<uint8_t> exactWhole_;
};

}  // namespace lumetor::imaging
