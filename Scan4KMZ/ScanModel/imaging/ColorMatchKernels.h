#pragma once
// The two ways ColorMatchApply walks a row: the plain one, for every processor
// and as the reference, and the AVX2 one, chosen at run time where the processor
// has it. Both give the same bytes; they share the per-byte index tables here.

#include "ColorMatch.h"
#include "CpuFeatures.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumetor::imaging::colormatch {

constexpr int kNodeShift = 3;  // a cell is 8 input values wide
constexpr int kFractionMask = 7;
constexpr int kLastCellStart = 248;  // 248..255: the 7-wide cell ending at node 32
constexpr int kWeightsPerPosition = 8;
constexpr int kPositionsPerEdgeCase = 9 * 9 * 9;
constexpr uint32_t kPlaneStride = 33 * 33;  // node step on the first byte's axis
constexpr uint32_t kRowStride = 33;         // node step on the second byte's axis

// Per input byte: the node where its cell starts and where its fraction and
// edge flag select weights, for each of the three axes. Summing the three gives
// the base node and the weight row without a branch.
struct AxisTables {
    std::array<uint32_t, 256> nodeOffset[3];
    std::array<uint32_t, 256> weightOffset[3];
};

constexpr AxisTables makeAxisTables() {
    AxisTables t{};
    constexpr uint32_t nodeStride[3] = {kPlaneStride, kRowStride, 1};
    constexpr uint32_t edgeBit[3] = {4, 2, 1};
    constexpr uint32_t fractionStride[3] = {81, 9, 1};
    for (uint32_t x = 0; x < 256; ++x) {
        const uint32_t node = x >> kNodeShift;
        const uint32_t fraction = x & kFractionMask;
        const uint32_t fullWidth = x < kLastCellStart ? 1 : 0;
        for (int axis = 0; axis < 3; ++axis) {
            t.nodeOffset[axis][x] = node * nodeStride[axis];
            t.weightOffset[axis][x] = kWeightsPerPosition * (kPositionsPerEdgeCase * edgeBit[axis] * fullWidth +
                                                             fractionStride[axis] * fraction);
        }
    }
    return t;
}

inline constexpr AxisTables kAxis = makeAxisTables();

inline uint32_t baseNode(const uint8_t* pixel) {
    return kAxis.nodeOffset[0][pixel[0]] + kAxis.nodeOffset[1][pixel[1]] + kAxis.nodeOffset[2][pixel[2]];
}
inline uint32_t weightRow(const uint8_t* pixel) {
    return kAxis.weightOffset[0][pixel[0]] + kAxis.weightOffset[1][pixel[1]] + kAxis.weightOffset[2][pixel[2]];
}

// The lattice for the vector unit: per node n, eight 16-bit values, the output
// bytes 0, 1, 2 each as the pair (node n, node n + 1 along the third byte's
// axis), then two zeros. One 16-bit multiply-add with the weights of such a
// corner pair weighs both corners of all three channels.
constexpr std::size_t kPairValuesPerNode = 8;

// Made on load when the processor can use it; null otherwise (owned, malloc).
int16_t* makePairLattice(const uint8_t* lattice);

void applyScalar(const COLORMATCH_LUT& record, const uint8_t* source, uint8_t* destination, std::size_t pixelCount);
// Needs record.pPairLUT; the pixels that do not fill a group of eight go through applyScalar.
void applyAvx2(const COLORMATCH_LUT& record, const uint8_t* source, uint8_t* destination, std::size_t pixelCount);

}  // namespace lumetor::imaging::colormatch
