#pragma once
// Colour correction of scanned colour rows through a 33 x 33 x 33 lattice with
// integer trilinear interpolation, and the 256-entry tone table for grey rows.

#include <cstddef>
#include <cstdint>

namespace lumetor::imaging {

#pragma pack(push, 1)
struct tagBITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(tagBITMAPFILEHEADER) == 14);

struct tagBITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(tagBITMAPINFOHEADER) == 40);

constexpr int kLatticeNodes = 33;
constexpr std::size_t kLatticeEntries = 33 * 33 * 33;       // 35,937
constexpr std::size_t kLatticeBytes = 3 * kLatticeEntries;  // 107,811
constexpr std::size_t kLatticeFileHeaderBytes = 14;
constexpr std::size_t kLatticeInfoHeaderBytes = 40;
constexpr std::size_t kLatticeMinFileBytes =
    kLatticeFileHeaderBytes + kLatticeInfoHeaderBytes + kLatticeBytes;  // 107,865
constexpr std::size_t kLatticeSpareBytes = 1024;
constexpr std::size_t kWeightTableEntries = 8 * 9 * 9 * 9 * 8;  // 46,656
constexpr int kWeightScaleBits = 10;                            // weights sum to 1,024

struct COLORMATCH_LUT {
    tagBITMAPFILEHEADER bmfHeaderLUT;
    uint32_t dwBitsSizeLUT;
    uint8_t* hDIBLUT;  // owned (malloc), null when no lattice is loaded
    uint8_t* pDIBLUT;
    uint8_t* pLUT;
    tagBITMAPINFOHEADER* lpBI;
    int32_t wTable[kWeightTableEntries];
    // The lattice again, one 64-bit word a node with its three bytes in 21-bit
    // lanes, so one multiplication weighs all three (owned, made on load).
    uint64_t* pPackedLUT;
    // For the vector unit, where the processor has one: the lattice as corner
    // pairs (owned, made on load, else null) and the weights in 16 bits.
    int16_t* pPairLUT;
    int16_t wTable16[kWeightTableEntries];
};

// Computes the weights and marks the record as holding no lattice (releases nothing).
void ColorMatchInit(COLORMATCH_LUT* record);

// Loads a lattice from BMP data; 1 on success. Data too short to hold the
// lattice, or a failed allocation, answers 0 and leaves no lattice.
int ColorMatchLoadData(COLORMATCH_LUT* record, const uint8_t* data, std::size_t length);
int ColorMatchLoadFile(COLORMATCH_LUT* record, const char* path);

// Corrects `pixelCount` 3-byte pixels from `source` into `destination` (they may be
// the same buffer). 0, with the destination untouched, when no lattice is loaded.
int ColorMatchApply(const COLORMATCH_LUT* record, const uint8_t* source, uint8_t* destination, std::size_t pixelCount);

void ColorMatchFree(COLORMATCH_LUT* record);

constexpr int kToneTableEntries = 256;

// Fills `table` from tone-table text, one decimal number at the start of each
// line. Answers the number of entries filled (the entries after them keep their
// values, so a caller that wants the identity for a short text presets it); with
// no text the table becomes the identity and the answer is 0.
int ToneTableLoadData(uint8_t table[kToneTableEntries], const char* text, std::size_t length);
int ToneTableLoadFile(const char* path, uint8_t table[kToneTableEntries]);

}  // namespace lumetor::imaging
