#include "ImageTransform.h"

#include "ImagingLog.h"
#include "RowFilterKernels.h"

#include <algorithm>
#include <cstring>

namespace lumetor::imaging {

namespace {

// Keeps values that land a hair below a whole number (2/3 * 3 = 1.9999...) on it.
constexpr double kEpsilon = 0.00001;
constexpr double kSideWeight = 0.19;
constexpr double kCentreWeight = 0.62;

int32_t truncToInt(double value) { return static_cast<int32_t>(value); }

int32_t reachedCount(uint64_t count, double ratio) { return truncToInt(static_cast<double>(count) * ratio + kEpsilon); }

bool differs(uint64_t count, double ratio, int32_t whole) {
    return static_cast<double>(count) * ratio + kEpsilon != static_cast<double>(whole);
}

// The weights times every byte value, looked up instead of multiplied: the
// products are the same doubles, so the sums below round exactly as written out.
struct WeightedBytes {
    double side[256];
    double centre[256];
};
const WeightedBytes kWeighted = [] {
    WeightedBytes t{};
    for (int x = 0; x < 256; ++x) {
        t.side[x] = kSideWeight * x;
        t.centre[x] = kCentreWeight * x;
    }
    return t;
}();

// The filter at byte `at` (channel k of pixel s); a `next` of 0 repeats the
// centre for the row's last pixel.
inline double filtered(const uint8_t* row, uint64_t at, uint64_t channels, uint64_t next) {
    return kWeighted.side[row[at - channels]] + kWeighted.centre[row[at]] + kWeighted.side[row[at + next]];
}

// One output row over a fixed channel count, so the inner loop unrolls.
template <uint64_t Channels, typename OutputPixel>
void filterRow(const std::vector<OutputPixel>& pixels, const uint8_t* src, const double* saved, uint8_t* out) {
    for (const OutputPixel& p : pixels) {
        for (uint64_t k = 0; k < Channels; ++k) {
            const int32_t v = truncToInt(filtered(src, p.at + k, Channels, p.next));
            if (saved) {
                const double* q = saved + 2 * (p.out + k);  // 0.62 Q, 0.19 Q
                out[p.out + k] = static_cast<uint8_t>(truncToInt(kWeighted.side[v] + q[0] + q[1]));
            } else {
                out[p.out + k] = static_cast<uint8_t>(v);
            }
        }
    }
}

// One output byte by the double formula, the saved row's filter computed on the spot.
inline uint8_t doubleFormulaByte(const uint8_t* src, const uint8_t* saved, uint64_t at, uint64_t channels,
                                 uint64_t next) {
    const int32_t v = truncToInt(filtered(src, at, channels, next));
    if (!saved) return static_cast<uint8_t>(v);
    const double q = filtered(saved, at, channels, next);
    return static_cast<uint8_t>(truncToInt(kWeighted.side[v] + kCentreWeight * q + kSideWeight * q));
}

// The exact path's picking: each output pixel takes the values worked out for
// its source pixel, except where the double formula decides (a whole-number
// result, or the row's last pixel, which repeats its centre).
template <uint64_t Channels, typename OutputPixel>
void pickExactRow(const std::vector<OutputPixel>& pixels, const uint8_t* src, const uint8_t* saved,
                  const uint8_t* values, const uint8_t* whole, uint8_t* out) {
    for (const OutputPixel& p : pixels) {
        for (uint64_t k = 0; k < Channels; ++k) {
            const uint64_t at = p.at + k;
            out[p.out + k] =
                p.next == 0 || whole[at] ? doubleFormulaByte(src, saved, at, Channels, p.next) : values[at];
        }
    }
}

}  // namespace

ImageTransform::ImageTransform(RowArithmetic arithmetic) : exact_(arithmetic == RowArithmetic::Exact && hasAvx2()) {}

ImageTransform::ZoomStep ImageTransform::zoomStep(int32_t oldYValue, uint64_t index, bool hasRow, uint64_t srcRes,
                                                  uint64_t dstRes) {
    if (srcRes == dstRes) return {ZoomEffect::PassedOn, oldYValue};
    if (srcRes == 0 || !hasRow) return {ZoomEffect::Ignored, oldYValue};
    const double ratio = static_cast<double>(dstRes) / static_cast<double>(srcRes);
    if (index == 0) oldYValue = 0;  // a new page begins
    const int32_t reached = reachedCount(index + 1, ratio);
    return {reached == oldYValue ? ZoomEffect::Saved : ZoomEffect::Emitted, reached};
}

void ImageTransform::resumeZoom(int32_t oldYValue, const uint8_t* saved, uint64_t savedLength) {
    oldYValue_ = oldYValue;
    if (saved)
        lineBuffer_.assign(saved, saved + savedLength);
    else
        lineBuffer_.clear();
    savedFilteredValid_ = false;
    savedSumsValid_ = false;
}

void ImageTransform::zoom(bool enable, uint64_t index, const uint8_t* srcData, uint64_t length, uint64_t srcRes,
                          uint64_t channels, uint64_t dstRes, const RowBlock& block) {
    if (!enable) return;
    const ZoomStep step = zoomStep(oldYValue_, index, srcData != nullptr, srcRes, dstRes);
    switch (step.effect) {
    case ZoomEffect::PassedOn:
        if (block) block(index, srcData, length, channels);
        return;
    case ZoomEffect::Ignored: return;
    case ZoomEffect::Saved:
        oldYValue_ = step.oldYValue;
        lineBuffer_.assign(srcData, srcData + length);
        savedFilteredValid_ = false;
        savedSumsValid_ = false;
        return;
    case ZoomEffect::Emitted: break;
    }
    const double ratio = static_cast<double>(dstRes) / static_cast<double>(srcRes);
    buildOutputRow(index, srcData, length, channels, ratio, step.oldYValue);
    if (block) block(static_cast<uint64_t>(step.oldYValue - 1), outputRow_.data(), outputRow_.size(), channels);
    oldYValue_ = step.oldYValue;
}

const ImageTransform::RowGeometry& ImageTransform::geometryFor(uint64_t length, uint64_t channels, double ratio) {
    RowGeometry& g = geometry_;
    if (g.length == length && g.channels == channels && g.ratio == ratio) return g;
    g.length = length;
    g.channels = channels;
    g.ratio = ratio;
    g.outLength = static_cast<uint64_t>(std::max(reachedCount(length, ratio), 0));
    g.pixels.clear();
    savedFilteredValid_ = false;
    savedSumsValid_ = false;
    if (channels != 1 && channels != 3) return g;  // nothing is written for other counts
    const uint64_t pixels = length / channels;
    int32_t outPixelsReached = 0;
    uint64_t outPos = 0;
    for (uint64_t s = 0; s < pixels; ++s) {
        const int32_t m = reachedCount(s + 1, ratio);
        if (m == outPixelsReached) continue;
        const bool hasPrev = s >= 1 && differs(s, ratio, m);
        const bool hasNext = s + 1 < pixels && differs(s + 2, ratio, m);
        // The output length is rounded on bytes, the walk on pixels: with the
        // epsilon the walk can reach one pixel more than the row holds.
        if (hasPrev && outPos + channels <= g.outLength) {
            g.pixels.push_back({s * channels, outPos, hasNext ? channels : 0});
        }
        outPos += channels;
        outPixelsReached = m;
    }
    return g;
}

bool ImageTransform::savedRowCovers(const RowGeometry& geometry) const {
    const OutputPixel* last = geometry.pixels.empty() ? nullptr : &geometry.pixels.back();
    return last && last->at + last->next + geometry.channels <= lineBuffer_.size();
}

const double* ImageTransform::savedRowFiltered(const RowGeometry& geometry) {
    if (!savedRowCovers(geometry)) return nullptr;
    if (!savedFilteredValid_) {
        savedFiltered_.resize(2 * geometry.outLength);
        for (const OutputPixel& p : geometry.pixels) {
            for (uint64_t k = 0; k < geometry.channels; ++k) {
                const double q = filtered(lineBuffer_.data(), p.at + k, geometry.channels, p.next);
                savedFiltered_[2 * (p.out + k)] = kCentreWeight * q;
                savedFiltered_[2 * (p.out + k) + 1] = kSideWeight * q;
            }
        }
        savedFilteredValid_ = true;
    }
    return savedFiltered_.data();
}

void ImageTransform::buildOutputRow(uint64_t index, const uint8_t* src, uint64_t length, uint64_t channels,
                                    double ratio, int32_t reached) {
    const RowGeometry& geometry = geometryFor(length, channels, ratio);
    outputRow_.assign(geometry.outLength, 0);
    uint8_t* out = outputRow_.data();
    const bool blendRows = reached >= 1 && differs(index, ratio, reached);
    // The exact path reads whole rows: a saved row shorter than this one goes the double way.
    if (exact_ && (!blendRows || lineBuffer_.size() >= length)) {
        buildExactRow(geometry, src, blendRows, out);
        return;
    }
    // A saved row shorter than this one (or none) leaves the row unblended.
    const double* saved = blendRows ? savedRowFiltered(geometry) : nullptr;
    if (channels == 3) {
        filterRow<3>(geometry.pixels, src, saved, out);
    } else if (channels == 1) {
        filterRow<1>(geometry.pixels, src, saved, out);
    }
}

void ImageTransform::buildExactRow(const RowGeometry& geometry, const uint8_t* src, bool blend, uint8_t* out) {
    const uint64_t channels = geometry.channels;
    const uint64_t pixels = channels ? geometry.length / channels : 0;
    if (pixels < 2) return;  // a one-pixel row has no pixel with a left neighbour
    // Every byte with both neighbours: from the second pixel to the one before the last.
    const uint64_t begin = channels, end = (pixels - 1) * channels;
    const uint8_t* saved = blend ? lineBuffer_.data() : nullptr;
    if (blend && !savedSumsValid_) {
        savedSums_.resize(geometry.length);
        rowfilter::filterSumsAvx2(saved, channels, begin, end, savedSums_.data());
        savedSumsValid_ = true;
    }
    exactValues_.resize(geometry.length);
    exactWhole_.resize(geometry.length);
    rowfilter::filterValuesAvx2(src, channels, begin, end, blend ? savedSums_.data() : nullptr, exactValues_.data(),
                                exactWhole_.data());
    if (channels == 3) {
        pickExactRow<3>(geometry.pixels, src, saved, exactValues_.data(), exactWhole_.data(), out);
    } else if (channels == 1) {
        pickExactRow<1>(geometry.pixels, src, saved, exactValues_.data(), exactWhole_.data(), out);
    }
}

void ImageTransform::rotate180(uint64_t index, const uint8_t* srcData, uint64_t length, uint64_t channels, bool end,
                               const RowBlock& block) {
    if (index == 0) {
        pageBuffer_.clear();
        pageRowLengths_.clear();
        pageSize_ = 0;
        if (reservedRows_ > 0) {
            pageBuffer_.reserve(reservedRows_ * length);
            pageRowLengths_.reserve(reservedRows_);
        }
    }
    if (srcData && length > 0) {
        pageBuffer_.insert(pageBuffer_.end(), srcData, srcData + length);
        mirrorImageBuffer(pageBuffer_.data() + pageSize_, static_cast<uint32_t>(length),
                          static_cast<uint8_t>(channels));
        pageRowLengths_.push_back(length);
        pageSize_ += length;
    }
    pageChannels_ = channels;
    if (end && block) {
        imagingDebugLog("is End");
        releaseHeldPage(channels, block);
    }
}

void ImageTransform::finishPage(const RowBlock& block) {
    if (pageRowLengths_.empty() || !block) return;
    releaseHeldPage(pageChannels_, block);
}

void ImageTransform::releaseHeldPage(uint64_t channels, const RowBlock& block) {
    // Each row leaves with its own length, so rows of unequal length cannot make
    // the walk back through the page run past its start.
    uint64_t k = 0;
    while (!pageRowLengths_.empty()) {
        const uint64_t rowLength = pageRowLengths_.back();
        pageRowLengths_.pop_back();
        pageSize_ -= rowLength;
        block(k++, pageBuffer_.data() + pageSize_, rowLength, channels);
    }
    pageBuffer_.clear();
    pageSize_ = 0;
}

void ImageTransform::mirrorImageBuffer(uint8_t* buffer, uint32_t length, uint8_t channels) {
    if (!buffer) return;
    if (channels == 1) {
        std::reverse(buffer, buffer + length);
    } else if (channels == 3) {
        const uint32_t pairs = length / 6;
        for (uint32_t j = 0; j < pairs; ++j) {
            uint8_t* front = buffer + 3 * j;
            uint8_t* back = buffer + length - 3 - 3 * j;
            std::swap_ranges(front, front + 3, back);
        }
    }
}

void ImageTransform::cancel() {
    pageBuffer_.clear();
    pageRowLengths_.clear();
    pageSize_ = 0;
}

}  // namespace lumetor::imaging
