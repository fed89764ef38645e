#include "ImageTransform.h"

#include "ImagingLog.h"

#include <algorithm>
#include <cstring>

namespace imaging {

namespace {

// Keeps values that land a hair below a whole number (2/3 * 3 = 1.9999...) on it.
constexpr double kEpsilon = 0.00001;
constexpr double kSideWeight = 0.19;
constexpr double kCentreWeight = 0.62;

int32_t truncToInt(double value) { return static_cast<int32_t>(value); }

int32_t reachedCount(uint64_t count, double ratio) {
    return truncToInt(static_cast<double>(count) * ratio + kEpsilon);
}

bool differs(uint64_t count, double ratio, int32_t whole) {
    return static_cast<double>(count) * ratio + kEpsilon != static_cast<double>(whole);
}

// The filter at byte `at` (channel k of pixel s); `hasNext` false repeats the
// centre for the row's last pixel.
double filtered(const uint8_t* row, uint64_t at, uint64_t channels, bool hasNext) {
    const double left = row[at - channels];
    const double mid = row[at];
    const double right = hasNext ? row[at + channels] : mid;
    return kSideWeight * left + kCentreWeight * mid + kSideWeight * right;
}

}  // namespace

void ImageTransform::zoom(bool enable, uint64_t index, const uint8_t* srcData, uint64_t length,
                          uint64_t srcRes, uint64_t channels, uint64_t dstRes,
                          const RowBlock& block) {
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
        return;
    }
    buildOutputRow(index, srcData, length, channels, ratio, reached);
    if (block) block(static_cast<uint64_t>(reached - 1), outputRow_.data(), outputRow_.size(), channels);
    oldYValue_ = reached;
}

void ImageTransform::buildOutputRow(uint64_t index, const uint8_t* src, uint64_t length,
                                    uint64_t channels, double ratio, int32_t reached) {
    const int32_t outLength = reachedCount(length, ratio);
    outputRow_.assign(static_cast<std::size_t>(std::max(outLength, 0)), 0);
    if (channels != 1 && channels != 3) return;
    const uint64_t pixels = length / channels;
    const bool blendRows = reached >= 1 && differs(index, ratio, reached);
    const uint8_t* saved = lineBuffer_.data();
    const uint64_t savedLength = lineBuffer_.size();
    uint8_t* out = outputRow_.data();
    const uint64_t outSize = outputRow_.size();

    int32_t outPixelsReached = 0;
    uint64_t outPos = 0;
    for (uint64_t s = 0; s < pixels; ++s) {
        const int32_t m = reachedCount(s + 1, ratio);
        if (m == outPixelsReached) continue;
        const bool hasPrev = s >= 1 && differs(s, ratio, m);
        const bool hasNext = s + 1 < pixels && differs(s + 2, ratio, m);
        // The output length is rounded on bytes, the walk on pixels: with the
        // epsilon the walk can reach one pixel more than the row holds.
        if (hasPrev && outPos + channels <= outSize) {
            const uint64_t at = s * channels;
            const bool savedCovers = at + (hasNext ? 2 * channels : channels) <= savedLength;
            for (uint64_t k = 0; k < channels; ++k) {
                const int32_t v = truncToInt(filtered(src, at + k, channels, hasNext));
                int32_t result = v;
                if (blendRows && savedCovers) {
                    const double q = filtered(saved, at + k, channels, hasNext);
                    result = truncToInt(kSideWeight * v + kCentreWeight * q + kSideWeight * q);
                }
                out[outPos + k] = static_cast<uint8_t>(result);
            }
        }
        outPos += channels;
        outPixelsReached = m;
    }
}

void ImageTransform::rotate180(uint64_t index, const uint8_t* srcData, uint64_t length,
                               uint64_t channels, bool end, const RowBlock& block) {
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

}  // namespace imaging
