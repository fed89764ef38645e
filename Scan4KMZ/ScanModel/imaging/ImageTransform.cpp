#include "ImageTransform.h"

#include "ImagingLog.h"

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

}  // namespace

void ImageTransform::zoom(bool enable, uint64_t index, const uint8_t* srcData, uint64_t length, uint64_t srcRes,
                          uint64_t channels, uint64_t dstRes, const RowBlock& block) {
    if (!enable) return;
    if (srcRes == dstRes) {
        if (block) block(index, srcData, length, channels);
        return;
    }
    if (srcRes == 0 || !srcData) return;
    const double ratio = static_cast<double>(dstRes) / static_cast<double>(srcRes);
    if (index == 0) oldYValue_ = 0;
    const int32_t reached = reachedCount(index + 1, ratio);
    if (reached == oldYValue_) {
        lineBuffer_.assign(srcData, srcData + length);
        savedFilteredValid_ = false;
        return;
    }
    buildOutputRow(index, srcData, length, channels, ratio, reached);
    if (block) block(static_cast<uint64_t>(reached - 1), outputRow_.data(), outputRow_.size(), channels);
    oldYValue_ = reached;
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

const double* ImageTransform::savedRowFiltered(const RowGeometry& geometry) {
    const OutputPixel* last = geometry.pixels.empty() ? nullptr : &geometry.pixels.back();
    if (!last || last->at + last->next + geometry.channels > lineBuffer_.size()) return nullptr;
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
    // A saved row shorter than this one (or none) leaves the row unblended.
    const double* saved = blendRows ? savedRowFiltered(geometry) : nullptr;
    if (channels == 3) {
        filterRow<3>(geometry.pixels, src, saved, out);
    } else if (channels == 1) {
        filterRow<1>(geometry.pixels, src, saved, out);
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
