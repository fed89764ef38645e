#pragma once
// The resolution change's smoothing filter in whole numbers, for the vector
// unit. The filter 0.19 l + 0.62 m + 0.19 r is (19 (l + r) + 62 m) / 100, and
// the blend with the saved row's filter Q, 0.19 v + 0.62 Q + 0.19 Q, is
// (1900 v + 81 N') / 10000 with N' = 100 Q. Truncating these exact fractions
// gives what truncating the double sums gives, except where the fraction is a
// whole number: there the double sum may land just below it, so those places
// are marked for the double formula to decide.

#include "CpuFeatures.h"

#include <cstdint>

namespace lumetor::imaging::rowfilter {

constexpr uint32_t kSideWeight = 19;
constexpr uint32_t kCentreWeight = 62;
constexpr uint32_t kFilterScale = 100;
constexpr uint32_t kBlendOwnWeight = 1900;  // 0.19 of the output row, over 10,000
constexpr uint32_t kBlendSavedWeight = 81;  // 0.62 + 0.19 of the saved row's sum, over 100
constexpr uint32_t kBlendScale = 10000;

inline uint32_t filterSum(uint32_t left, uint32_t mid, uint32_t right) {
    return kSideWeight * (left + right) + kCentreWeight * mid;
}

// sums[x] := filterSum of bytes x - channels, x, x + channels of the row, for x in
// [begin, end); the row must hold byte end - 1 + channels.
void filterSumsAvx2(const uint8_t* row, uint64_t channels, uint64_t begin, uint64_t end, uint16_t* sums);

// For x in [begin, end): value[x] := the truncated filter of the row at x, blended
// with savedSums[x] when savedSums is given; whole[x] := nonzero where the exact
// result is a whole number, so that value[x] is not to be taken.
void filterValuesAvx2(const uint8_t* row, uint64_t channels, uint64_t begin, uint64_t end, const uint16_t* savedSums,
                      uint8_t* value, uint8_t* whole);

}  // namespace lumetor::imaging::rowfilter
