// The resolution change's filter over sixteen bytes a step: the sums in 16-bit
// lanes (at most 25,500), the division by 100 as a multiply-high, the blend
// as one 16-bit multiply-add per pair (v, N') into 32 bits (at most 2,550,000)
// and a single-precision division by 10,000, exact to far less than the 1/10,000
// that separates a non-whole result from the next whole number.
#include "RowFilterKernels.h"

#include <immintrin.h>

#include <cstddef>

namespace lumetor::imaging::rowfilter {

namespace {

constexpr std::size_t kBytesPerStep = 16;
// floor(N / 100) = (N * 20,972) >> 21 for every N below 43,690.
constexpr int kDivideBy100Multiplier = 20972;
constexpr int kDivideBy100ExtraShift = 5;  // after the multiply-high's 16

struct Exact {
    uint8_t value;
    bool whole;
};

Exact exactValue(uint32_t sum, const uint16_t* savedSums, uint64_t x) {
    const uint32_t v = sum / kFilterScale;
    bool whole = v * kFilterScale == sum;
    if (!savedSums) return {static_cast<uint8_t>(v), whole};
    const uint32_t blended = kBlendOwnWeight * v + kBlendSavedWeight * savedSums[x];
    const uint32_t result = blended / kBlendScale;
    whole = whole || result * kBlendScale == blended;
    return {static_cast<uint8_t>(result), whole};
}

LUMETOR_TARGET_AVX2 inline __m256i widened(const uint8_t* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

LUMETOR_TARGET_AVX2 inline __m256i sumsAt(const uint8_t* row, uint64_t channels, uint64_t x) {
    const __m256i sides = _mm256_add_epi16(widened(row + x - channels), widened(row + x + channels));
    return _mm256_add_epi16(_mm256_mullo_epi16(sides, _mm256_set1_epi16(kSideWeight)),
                            _mm256_mullo_epi16(widened(row + x), _mm256_set1_epi16(kCentreWeight)));
}

// Sixteen 16-bit lanes to sixteen bytes, in order.
LUMETOR_TARGET_AVX2 inline __m128i narrow(__m256i lanes, bool saturate) {
    const __m256i packed = saturate ? _mm256_packus_epi16(lanes, lanes) : _mm256_packs_epi16(lanes, lanes);
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08));
}

// floor(b / 10000) for 32-bit lanes b below 2^24.
LUMETOR_TARGET_AVX2 inline __m256i divideBy10000(__m256i b) {
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(b), _mm256_set1_ps(static_cast<float>(kBlendScale))));
}

}  // namespace

LUMETOR_TARGET_AVX2 void filterSumsAvx2(const uint8_t* row, uint64_t channels, uint64_t begin, uint64_t end,
                                        uint16_t* sums) {
    uint64_t x = begin;
    for (; x + kBytesPerStep <= end; x += kBytesPerStep)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + x), sumsAt(row, channels, x));
    for (; x < end; ++x) sums[x] = static_cast<uint16_t>(filterSum(row[x - channels], row[x], row[x + channels]));
}

LUMETOR_TARGET_AVX2 void filterValuesAvx2(const uint8_t* row, uint64_t channels, uint64_t begin, uint64_t end,
                                          const uint16_t* savedSums, uint8_t* value, uint8_t* whole) {
    const __m256i divide100 = _mm256_set1_epi16(static_cast<int16_t>(kDivideBy100Multiplier));
    const __m256i hundred = _mm256_set1_epi16(kFilterScale);
    const __m256i blendWeights = _mm256_set1_epi32(static_cast<int32_t>(kBlendOwnWeight | (kBlendSavedWeight << 16)));
    const __m256i blendScale = _mm256_set1_epi32(kBlendScale);
    uint64_t x = begin;
    for (; x + kBytesPerStep <= end; x += kBytesPerStep) {
        const __m256i sums = sumsAt(row, channels, x);
        __m256i v = _mm256_srli_epi16(_mm256_mulhi_epu16(sums, divide100), kDivideBy100ExtraShift);
        __m256i isWhole = _mm256_cmpeq_epi16(_mm256_mullo_epi16(v, hundred), sums);
        if (savedSums) {
            const __m256i saved = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(savedSums + x));
            // Lanes (v, N') side by side: one multiply-add gives 1900 v + 81 N'.
            const __m256i low = _mm256_madd_epi16(_mm256_unpacklo_epi16(v, saved), blendWeights);
            const __m256i high = _mm256_madd_epi16(_mm256_unpackhi_epi16(v, saved), blendWeights);
            const __m256i lowResult = divideBy10000(low), highResult = divideBy10000(high);
            const __m256i lowWhole = _mm256_cmpeq_epi32(_mm256_mullo_epi32(lowResult, blendScale), low);
            const __m256i highWhole = _mm256_cmpeq_epi32(_mm256_mullo_epi32(highResult, blendScale), high);
            // The packs undo the unpacks: both work within each 128-bit half.
            v = _mm256_packus_epi32(lowResult, highResult);
            isWhole = _mm256_or_si256(isWhole, _mm256_packs_epi32(lowWhole, highWhole));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(value + x), narrow(v, true));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(whole + x), narrow(isWhole, false));
    }
    for (; x < end; ++x) {
        const Exact e = exactValue(filterSum(row[x - channels], row[x], row[x + channels]), savedSums, x);
        value[x] = e.value;
        whole[x] = e.whole ? 0xFF : 0;
    }
}

}  // namespace lumetor::imaging::rowfilter
