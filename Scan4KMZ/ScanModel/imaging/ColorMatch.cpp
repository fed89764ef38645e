/*
 * Corrects rows of 3-byte pixels by trilinear interpolation in a colour lattice, and parses the
 * grey tone table from text. ColorMatchInit must come first: it fills the weight tables and nulls
 * the pointers that every load begins by freeing. A load keeps the BMP data in one block and
 * derives from it a packed lattice for the plain code and, where the processor has AVX2, a pair
 * lattice for the vector code. ColorMatchApply picks the path by what the load made, and
 * ColorMatchFree drops the lattices but leaves the weights, so the record can be loaded again.
 */
#include "ColorMatch.h"

#include "ColorMatchKernels.h"
#include "ReadWholeFile.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lumetor::imaging {

namespace {

using namespace colormatch;

constexpr std::size_t kMaxLatticeFileBytes = 64u << 20;
constexpr std::size_t kMaxToneFileBytes = 1u << 20;
constexpr std::size_t kMaxPathBytes = 1024;

// The cast truncates toward zero, so this rounds correctly only for values that are not negative,
// as the weights are.
int roundHalfUp(double value) { return static_cast<int>(value + 0.5); }

// Node offsets of the eight cell corners from the base node, in weight order.
constexpr uint32_t cornerOffset(int k) { return kPlaneStride * ((k >> 2) & 1) + kRowStride * ((k >> 1) & 1) + (k & 1); }
// Bit 2 of k steps along the first byte's axis, bit 1 the second's, bit 0 the third's; corner 6 is
// 1,089 + 33 = 1,122 nodes on. The weights w[0] to w[7] must keep this order.
constexpr std::array<uint32_t, 8> kCorner = {cornerOffset(0), cornerOffset(1), cornerOffset(2), cornerOffset(3),
                                             cornerOffset(4), cornerOffset(5), cornerOffset(6), cornerOffset(7)};

// Eight weights of at most 1,024 (their sum at most 1,026) times a byte stay
// below 2^21, so three sums share one 64-bit word without carrying into each other.
constexpr int kLaneBits = 21;
constexpr uint64_t kLaneMask = (uint64_t{1} << kLaneBits) - 1;

// The caller owns the result and releases it with free. Entry byte 0 lands in the lowest lane,
// which applyScalar relies on when it swaps the byte order.
uint64_t* packLattice(const uint8_t* lattice) {
    auto* packed = static_cast<uint64_t*>(std::malloc(kLatticeEntries * sizeof(uint64_t)));
    if (!packed) return nullptr;
    for (std::size_t n = 0; n < kLatticeEntries; ++n) {
        const uint8_t* entry = lattice + 3 * n;
        packed[n] = uint64_t{entry[0]} | (uint64_t{entry[1]} << kLaneBits) | (uint64_t{entry[2]} << (2 * kLaneBits));
    }
    return packed;
}

uint8_t laneValue(uint64_t sum, int lane) {
    const uint32_t s = static_cast<uint32_t>((sum >> (lane * kLaneBits)) & kLaneMask);
    // The shift divides by the weight total of 1,024 and drops the fraction.
    return static_cast<uint8_t>(std::min<uint32_t>(s >> kWeightScaleBits, 255));
}

}  // namespace

void ColorMatchInit(COLORMATCH_LUT* record) {
    if (!record) return;
    for (int e = 0; e < 8; ++e) {
        // A set bit of e means an 8-wide cell on that axis, a clear one the 7-wide last cell
        // (inputs 248 to 255), matching edgeBit in makeAxisTables.
        const int a = (e & 4) ? 8 : 7;
        const int b = (e & 2) ? 8 : 7;
        const int n = (e & 1) ? 8 : 7;
        // Dividing by d scales the eight products to a total of about 1,024. With all edges 8, d
        // is 0.5, and at i = j = l = 0 the first weight is 64 / 0.5 * 8 = 1,024.
        const double d = static_cast<double>(a * b * n) / 1024.0;
        for (int i = 0; i <= a; ++i) {
            for (int j = 0; j <= b; ++j) {
                for (int l = 0; l <= n; ++l) {
                    int32_t* w =
                        &record->wTable[kWeightsPerPosition * (kPositionsPerEdgeCase * e + 81 * i + 9 * j + l)];
                    w[0] = roundHalfUp(static_cast<double>((a - i) * (b - j)) / d * (n - l));
                    w[1] = roundHalfUp(static_cast<double>((a - i) * (b - j)) / d * l);
                    w[2] = roundHalfUp(static_cast<double>((a - i) * j) / d * (n - l));
                    w[3] = roundHalfUp(static_cast<double>((a - i) * j) / d * l);
                    w[4] = roundHalfUp(static_cast<double>(i * (b - j)) / d * (n - l));
                    w[5] = roundHalfUp(static_cast<double>(i * (b - j)) / d * l);
                    w[6] = roundHalfUp(static_cast<double>(i * j) / d * (n - l));
                    w[7] = roundHalfUp(static_cast<double>(i * j) / d * l);
                    // At most 1,024 each: they fit 16 bits.
                    for (int k = 0; k < kWeightsPerPosition; ++k)
                        record->wTable16[w - record->wTable + k] = static_cast<int16_t>(w[k]);
                }
            }
        }
    }
    record->hDIBLUT = nullptr;
    record->pDIBLUT = nullptr;
    record->pLUT = nullptr;
    record->lpBI = nullptr;
    record->pPackedLUT = nullptr;
    record->pPairLUT = nullptr;
}

int ColorMatchLoadData(COLORMATCH_LUT* record, const uint8_t* data, std::size_t length) {
    if (!record || !data || length == 0) return 0;
    // The old lattice goes before the length is checked, so data that is too short also unloads
    // it; null or empty data returned above and leaves it loaded.
    ColorMatchFree(record);
    // Shorter data cannot hold the lattice: interpolating over it would read past the copy.
    if (length < kLatticeMinFileBytes) return 0;
    record->dwBitsSizeLUT = static_cast<uint32_t>(length);
    std::memcpy(&record->bmfHeaderLUT, data, kLatticeFileHeaderBytes);
    // The lattice is taken at byte 54, right after the two headers, whatever offset the file
    // header gives.
    const uint8_t* lattice = data + kLatticeMinFileBytes - kLatticeBytes;
    auto* block = static_cast<uint8_t*>(std::malloc(length + kLatticeSpareBytes));
    uint64_t* packed = block ? packLattice(lattice) : nullptr;
    int16_t* pairs = packed && hasAvx2() ? makePairLattice(lattice) : nullptr;
    // With AVX2 a missing pair lattice fails the whole load. In each failing case pairs is null,
    // so only the other two need freeing.
    if (!packed || (hasAvx2() && !pairs)) {
        std::free(block);
        std::free(packed);
        return 0;
    }
    record->pPackedLUT = packed;
    record->pPairLUT = pairs;
    std::memcpy(block, data + kLatticeFileHeaderBytes, length - kLatticeFileHeaderBytes);
    record->hDIBLUT = block;
    record->pDIBLUT = block;
    record->lpBI = reinterpret_cast<tagBITMAPINFOHEADER*>(block);
    const uint32_t infoHeaderSize = kLatticeInfoHeaderBytes;
    // The size field is forced to 40 whatever the file said, in agreement with where pLUT points.
    std::memcpy(block, &infoHeaderSize, sizeof infoHeaderSize);
    record->pLUT = block + kLatticeInfoHeaderBytes;
    return 1;
}

int ColorMatchLoadFile(COLORMATCH_LUT* record, const char* path) {
    if (!record || !path || std::strlen(path) > kMaxPathBytes) return 0;
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, kMaxLatticeFileBytes, bytes)) return 0;
    return ColorMatchLoadData(record, bytes.data(), bytes.size());
}

int ColorMatchApply(const COLORMATCH_LUT* record, const uint8_t* source, uint8_t* destination, std::size_t pixelCount) {
    if (!record || !record->hDIBLUT || !record->pPackedLUT || !source || !destination) return 0;
    // Both conditions matter: the vector code reads pPairLUT and may run only on a processor with
    // AVX2.
    if (record->pPairLUT && hasAvx2()) {
        applyAvx2(*record, source, destination, pixelCount);
    } else {
        applyScalar(*record, source, destination, pixelCount);
    }
    return 1;
}

void colormatch::applyScalar(const COLORMATCH_LUT& record, const uint8_t* source, uint8_t* destination,
                             std::size_t pixelCount) {
    const uint64_t* lattice = record.pPackedLUT;
    const int32_t* weights = record.wTable;
    for (std::size_t pixel = 0; pixel < pixelCount; ++pixel) {
        // The base node is at most 31 on each axis, so the far corners stay inside the 33 nodes.
        // For the pixel (255, 0, 0) the base is plane 31 with fraction 7 of 7, so w[4] is 1,024
        // and the result is exactly the node in plane 32.
        const uint64_t* base = lattice + baseNode(source);
        const int32_t* w = weights + weightRow(source);
        uint64_t sum = 0;
        // One multiplication weighs all three channels, since each lane is too wide to overflow
        // into the next.
        for (int k = 0; k < 8; ++k) sum += static_cast<uint64_t>(w[k]) * base[kCorner[k]];
        // Entry byte b goes to output byte 2 - b.
        destination[2] = laneValue(sum, 0);
        destination[1] = laneValue(sum, 1);
        destination[0] = laneValue(sum, 2);
        source += 3;
        destination += 3;
    }
}

void ColorMatchFree(COLORMATCH_LUT* record) {
    if (!record) return;
    // pDIBLUT, pLUT and lpBI point into this block and must not be freed themselves. Nulling
    // everything below makes a second call harmless and makes ColorMatchApply answer 0.
    std::free(record->hDIBLUT);
    std::free(record->pPackedLUT);
    std::free(record->pPairLUT);
    record->hDIBLUT = nullptr;
    record->pPackedLUT = nullptr;
    record->pPairLUT = nullptr;
    record->pDIBLUT = nullptr;
    record->pLUT = nullptr;
    record->lpBI = nullptr;
}

namespace {

// The carriage return counts as blank, and the newline is left out because lines are already split
// at it.
bool isLineBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The low 8 bits of the decimal number at the start of [p, end), computed modulo
// 256 as it is read, so no length of digits can overflow.
uint8_t lowByteOfLeadingNumber(const char* p, const char* end) {
    while (p < end && isLineBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    unsigned value = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        // "300" goes 3, 30, then 300 & 255 = 44.
        value = (value * 10 + static_cast<unsigned>(*p - '0')) & 0xFFu;
        ++p;
    }
    // "-1" gives 255. A line without a leading number gives 0.
    return static_cast<uint8_t>(negative ? (256u - value) & 0xFFu : value);
}

}  // namespace

int ToneTableLoadData(uint8_t table[kToneTableEntries], const char* text, std::size_t length) {
    if (!table) return 0;
    if (!text || length == 0) {
        for (int k = 0; k < kToneTableEntries; ++k) table[k] = static_cast<uint8_t>(k);
        return 0;
    }
    const char* p = text;
    const char* end = text + length;
    int filled = 0;
    while (filled < kToneTableEntries && p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', end - p));
        if (!lineEnd) lineEnd = end;
        // A blank line still uses up an entry, as 0: "12\n\n7" fills three entries with 12, 0 and
        // 7. A newline at the very end adds none.
        table[filled++] = lowByteOfLeadingNumber(p, lineEnd);
        p = lineEnd < end ? lineEnd + 1 : end;
    }
    return filled;
}

int ToneTableLoadFile(const char* path, uint8_t table[kToneTableEntries]) {
    if (!path || !table || std::strlen(path) > kMaxPathBytes) return 0;
    std::vector<uint8_t> bytes;
    // When the read fails the table keeps its values; it does not become the identity.
    if (!readWholeFile(path, kMaxToneFileBytes, bytes)) return 0;
    return ToneTableLoadData(table, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace lumetor::imaging
