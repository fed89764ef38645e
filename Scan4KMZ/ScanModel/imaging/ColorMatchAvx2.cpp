// The colour match for processors with AVX2: eight pixels a step, two in each
// 256-bit register (one per 128-bit half). A pixel's eight corners are four
// pairs along the third byte's axis; one 16-bit multiply-add per pair weighs
// both corners of all three channels, so a pixel costs four of them. The sums
// are the same integers as the plain code's, so the bytes are the same.
#include "ColorMatchKernels.h"

#include <immintrin.h>

#include <cstdlib>

namespace lumetor::imaging::colormatch {

namespace {

constexpr std::size_t kPixelsPerStep = 8;
constexpr std::size_t kBytesPerStep = 3 * kPixelsPerStep;
// The four corner pairs from the base node, in weight order (weights 0-1, 2-3, 4-5, 6-7).
constexpr uint32_t kPairOffset[4] = {0, kRowStride, kPlaneStride, kPlaneStride + kRowStride};

LUMETOR_TARGET_AVX2 inline __m256i loadPair(const int16_t* low, const int16_t* high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

// Two pixels: the sums >> 10 of output bytes 0, 1, 2 (and a 0) as 32-bit lanes,
// the first pixel in the low half.
LUMETOR_TARGET_AVX2 inline __m256i twoPixels(const int16_t* lattice, const int16_t* weights, const uint8_t* first,
                                             const uint8_t* second) {
    const uint32_t nodeA = baseNode(first), nodeB = baseNode(second);
    const __m256i w = loadPair(weights + weightRow(first), weights + weightRow(second));
    const int16_t* a = lattice + kPairValuesPerNode * nodeA;
    const int16_t* b = lattice + kPairValuesPerNode * nodeB;
    __m256i sum = _mm256_madd_epi16(loadPair(a, b), _mm256_shuffle_epi32(w, 0x00));
    sum = _mm256_add_epi32(sum, _mm256_madd_epi16(loadPair(a + kPairValuesPerNode * kPairOffset[1],
                                                           b + kPairValuesPerNode * kPairOffset[1]),
                                                  _mm256_shuffle_epi32(w, 0x55)));
    sum = _mm256_add_epi32(sum, _mm256_madd_epi16(loadPair(a + kPairValuesPerNode * kPairOffset[2],
                                                           b + kPairValuesPerNode * kPairOffset[2]),
                                                  _mm256_shuffle_epi32(w, 0xAA)));
    sum = _mm256_add_epi32(sum, _mm256_madd_epi16(loadPair(a + kPairValuesPerNode * kPairOffset[3],
                                                           b + kPairValuesPerNode * kPairOffset[3]),
                                                  _mm256_shuffle_epi32(w, 0xFF)));
    return _mm256_srli_epi32(sum, kWeightScaleBits);
}

}  // namespace

int16_t* makePairLattice(const uint8_t* lattice) {
    auto* pairs = static_cast<int16_t*>(std::malloc(kLatticeEntries * kPairValuesPerNode * sizeof(int16_t)));
    if (!pairs) return nullptr;
    for (std::size_t n = 0; n < kLatticeEntries; ++n) {
        int16_t* out = pairs + kPairValuesPerNode * n;
        // The last node of an axis row has no neighbour; its pair is never weighed.
        const bool hasNext = (n % kRowStride) + 1 < kRowStride;
        for (int channel = 0; channel < 3; ++channel) {
            const int entryByte = 2 - channel;  // entry byte b gives output byte 2 - b
            out[2 * channel] = lattice[3 * n + entryByte];
            out[2 * channel + 1] = hasNext ? lattice[3 * (n + 1) + entryByte] : 0;
        }
        out[6] = out[7] = 0;
    }
    return pairs;
}

LUMETOR_TARGET_AVX2 void applyAvx2(const COLORMATCH_LUT& record, const uint8_t* source, uint8_t* destination,
                                   std::size_t pixelCount) {
    const int16_t* lattice = record.pPairLUT;
    const int16_t* weights = record.wTable16;
    // 32-bit lanes (pixel 0, 2, 4, 6 | 1, 3, 5, 7) back to pixel order, then
    // each half's four 4-byte pixels to 12 bytes, then the two halves joined.
    const __m256i pixelOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i dropFourth = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                                0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i joinHalves = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
    std::size_t done = 0;
    for (; done + kPixelsPerStep <= pixelCount; done += kPixelsPerStep) {
        const uint8_t* in = source + 3 * done;
        // Every pixel of the step is read before any is written: in place is safe.
        const __m256i p01 = twoPixels(lattice, weights, in, in + 3);
        const __m256i p23 = twoPixels(lattice, weights, in + 6, in + 9);
        const __m256i p45 = twoPixels(lattice, weights, in + 12, in + 15);
        const __m256i p67 = twoPixels(lattice, weights, in + 18, in + 21);
        // Saturation to 255 is the clamp of a sum at or above 262,144.
        const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(p01, p23), _mm256_packus_epi32(p45, p67));
        const __m256i packed = _mm256_permutevar8x32_epi32(
            _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(bytes, pixelOrder), dropFourth), joinHalves);
        uint8_t* out = destination + 3 * done;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(packed, 1));
    }
    static_assert(kBytesPerStep == 24);
    applyScalar(record, source + 3 * done, destination + 3 * done, pixelCount - done);
}

}  // namespace lumetor::imaging::colormatch
