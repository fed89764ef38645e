/*
 * Checks a colour lookup through a 33 x 33 x 33 lattice, and the loader of a 256-entry tone table.
 * A lattice test loads a file, shipped or built in memory, into a Record, applies it to packed
 * 3-byte pixels and compares the bytes. The expected bytes come from known lattice entries, from
 * the input itself, from the scalar kernel, or from referenceApply, which shares the record's
 * weight table but not its pixel loop. The weights are there from ColorMatchInit on, but
 * ColorMatchApply needs a loaded lattice.
 */
#include "ColorMatch.h"
#include "ColorMatchKernels.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "JpegTestImages.h"
#include "ReadWholeFile.h"

namespace lumetor::imaging {

namespace {

const std::string kShareDir = LUMETOR_TEST_SHARE_DIR;

// Pairs ColorMatchInit with ColorMatchFree, so a test that leaves early on a failed ASSERT still
// releases its lattice. The destructor body runs before `lut` is destroyed, so ColorMatchFree gets
// a live structure, and the unique_ptr rules out copies that would free it twice.
struct Record {
    std::unique_ptr<COLORMATCH_LUT> lut = std::make_unique<COLORMATCH_LUT>();
    Record() { ColorMatchInit(lut.get()); }
    ~Record() { ColorMatchFree(lut.get()); }
    COLORMATCH_LUT* get() { return lut.get(); }
};

// A lattice file: the 54 header bytes, then the entries from `entry`.
template <typename EntryFn>
std::vector<uint8_t> latticeFile(EntryFn entry) {
    std::vector<uint8_t> file(kLatticeMinFileBytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    for (int p = 0; p < 33; ++p)
        for (int q = 0; q < 33; ++q)
            for (int r = 0; r < 33; ++r) {
                // p varies slowest and r fastest. The last node, (32, 32, 32), has index 35936 and
                // starts at byte 107862, so a file needs 107865 bytes.
                const std::size_t at = 54 + 3 * (1089 * p + 33 * q + r);
                entry(p, q, r, &file[at]);
            }
    return file;
}

// The rule written out plainly, to check the table-driven version against.
void referenceApply(const COLORMATCH_LUT& lut, const uint8_t in[3], uint8_t out[3]) {
    int node[3], fraction[3], full[3];
    for (int a = 0; a < 3; ++a) {
        // Cells are 8 levels wide, so 8 is node 1 with fraction 0. The last cell, from 248, has to
        // reach node 32 at 255, where the fraction is 7, so it runs in sevenths; `full` is 0 there
        // to choose other weights.
        node[a] = in[a] >> 3;
        fraction[a] = in[a] & 7;
        full[a] = in[a] < 248 ? 1 : 0;
    }
    // One set of weights for each mix of full and last cells, with 9 fractions an axis (729 = 9 *
    // 9 * 9) and 8 corners. {255, 255, 255} gives e = 0 and fractions of 7, so w starts at 8 * 637
    // = 5096.
    const int e = full[2] + 2 * full[1] + 4 * full[0];
    const int32_t* w = &lut.wTable[8 * (729 * e + 81 * fraction[0] + 9 * fraction[1] + fraction[2])];
    for (int b = 0; b < 3; ++b) {
        int32_t sum = 0;
        for (int k = 0; k < 8; ++k) {
            // Bits 2, 1 and 0 of k step to the next node along the first, second and third input.
            // A node is at most 31 before the step, so the index stays inside the lattice.
            const int p = node[0] + ((k >> 2) & 1), q = node[1] + ((k >> 1) & 1), r = node[2] + (k & 1);
            sum += w[k] * lut.pLUT[3 * (1089 * p + 33 * q + r) + b];
        }
        // Weights are in 1024ths, hence the shift by 10. Entry byte 0 goes to output byte 2.
        out[2 - b] = static_cast<uint8_t>(std::min(sum >> 10, 255));
    }
}

// The 65,536 colours whose first byte is `x0`, one after the other, into `in`.
void allColoursWithFirstByte(int x0, std::vector<uint8_t>& in) {
    in.resize(3 * 256 * 256);
    std::size_t at = 0;
    for (int x1 = 0; x1 < 256; ++x1)
        for (int x2 = 0; x2 < 256; ++x2) {
            in[at++] = static_cast<uint8_t>(x0);
            in[at++] = static_cast<uint8_t>(x1);
            in[at++] = static_cast<uint8_t>(x2);
        }
}

}  // namespace

TEST(ColorMatchWeights, FullCellsSumToExactly1024AndEdgeCellsCloseToIt) {
    Record record;
    for (int e = 0; e < 8; ++e) {
        const int a = (e & 4) ? 8 : 7, b = (e & 2) ? 8 : 7, n = (e & 1) ? 8 : 7;
        for (int i = 0; i <= a; ++i)
            for (int j = 0; j <= b; ++j)
                for (int l = 0; l <= n; ++l) {
                    const int32_t* w = &record.get()->wTable[8 * (729 * e + 81 * i + 9 * j + l)];
                    int sum = 0;
                    for (int k = 0; k < 8; ++k) sum += w[k];
                    if (e == 7) {
                        ASSERT_EQ(sum, 1024) << i << "," << j << "," << l;
                    } else {
                        // Sevenths do not divide 1024 evenly, so the sum may be a little off.
                        // Within 4, a flat lattice of 255 loses one level at most: 255 * 1020 >>
                        // 10 is 254, and 255 * 1028 >> 10 is still 255.
                        ASSERT_NEAR(sum, 1024, 4) << "edge case " << e;
                    }
                }
    }
    // The corner of a cell takes the whole weight.
    EXPECT_EQ(record.get()->wTable[8 * (729 * 7) + 0], 1024);
    // With all three inputs in their last cell, fraction 7 is the far corner, k = 7; this is what
    // lets 255 read node 32.
    EXPECT_EQ(record.get()->wTable[8 * (729 * 0 + 81 * 7 + 9 * 7 + 7) + 7], 1024);
}

TEST(ColorMatchApply, AnswersZeroAndWritesNothingWithoutALattice) {
    Record record;
    const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    uint8_t destination[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(ColorMatchApply(record.get(), source, destination, 2), 0);
    for (uint8_t byte : destination) EXPECT_EQ(byte, 9);
}

TEST(ColorMatchLoad, RejectsMissingShortAndEmptyDataAndKeepsNoLattice) {
    Record record;
    const auto full = latticeFile([](int, int, int, uint8_t* e) { e[0] = e[1] = e[2] = 7; });
    ASSERT_EQ(ColorMatchLoadData(record.get(), full.data(), full.size()), 1);
    EXPECT_EQ(record.get()->dwBitsSizeLUT, full.size());
    EXPECT_EQ(record.get()->bmfHeaderLUT.bfType, 0x4D42);
    // latticeFile leaves these header bytes zero, so the 40 is set by the loader and not read from
    // the file.
    EXPECT_EQ(record.get()->lpBI->biSize, 40u);
    EXPECT_EQ(record.get()->pLUT, record.get()->pDIBLUT + 40);

    // A null record, null data or a zero size is refused with the record untouched, so the lattice
    // loaded above stays.
    EXPECT_EQ(ColorMatchLoadData(nullptr, full.data(), full.size()), 0);
    EXPECT_EQ(ColorMatchLoadData(record.get(), nullptr, full.size()), 0);
    EXPECT_EQ(ColorMatchLoadData(record.get(), full.data(), 0), 0);
    EXPECT_NE(record.get()->hDIBLUT, nullptr) << "a rejected call changes nothing";

    // Data that is present but one byte short also answers 0, yet here the earlier lattice is
    // dropped, and the record cannot be applied until another load succeeds.
    EXPECT_EQ(ColorMatchLoadData(record.get(), full.data(), full.size() - 1), 0);
    EXPECT_EQ(record.get()->hDIBLUT, nullptr);
    const uint8_t pixel[3] = {10, 20, 30};
    uint8_t out[3] = {0, 0, 0};
    EXPECT_EQ(ColorMatchApply(record.get(), pixel, out, 1), 0);
}

TEST(ColorMatchApply, NodeInputsGiveTheirEntryWithBytesReversed) {
    Record record;
    // Each axis has its own slope and offset, so swapped axes or bytes show. The largest value is
    // 32 * 7 + 1 = 225, so the casts do not wrap.
    const auto file = latticeFile([](int p, int q, int r, uint8_t* e) {
        e[0] = static_cast<uint8_t>(p * 7 + 1);
        e[1] = static_cast<uint8_t>(q * 5 + 2);
        e[2] = static_cast<uint8_t>(r * 3 + 3);
    });
    ASSERT_EQ(ColorMatchLoadData(record.get(), file.data(), file.size()), 1);
    struct Case {
        uint8_t in[3];
        int p, q, r;
    };
    // Inputs that put the whole weight on one node: multiples of 8, and 255. {255, 8, 248} reads
    // node (32, 1, 31), whose entry 225, 7, 96 comes out as 96, 7, 225.
    const Case cases[] = {
        {{0, 0, 0}, 0, 0, 0},          {{8, 16, 24}, 1, 2, 3},        {{240, 0, 128}, 30, 0, 16},
        {{255, 255, 255}, 32, 32, 32}, {{248, 248, 248}, 31, 31, 31}, {{255, 8, 248}, 32, 1, 31},
    };
    for (const Case& c : cases) {
        uint8_t out[3];
        ASSERT_EQ(ColorMatchApply(record.get(), c.in, out, 1), 1);
        EXPECT_EQ(out[2], c.p * 7 + 1) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]);
        EXPECT_EQ(out[1], c.q * 5 + 2);
        EXPECT_EQ(out[0], c.r * 3 + 3);
    }
}

TEST(ColorMatchApply, MatchesThePlainRuleOnRandomPixels) {
    Record record;
    std::mt19937 random(7);
    auto file = latticeFile([&](int, int, int, uint8_t* e) {
        for (int b = 0; b < 3; ++b) e[b] = static_cast<uint8_t>(random() & 0xFF);
    });
    ASSERT_EQ(ColorMatchLoadData(record.get(), file.data(), file.size()), 1);
    std::vector<uint8_t> in(3 * 100000), out(in.size());
    for (auto& byte : in) byte = static_cast<uint8_t>(random() & 0xFF);
    ASSERT_EQ(ColorMatchApply(record.get(), in.data(), out.data(), in.size() / 3), 1);
    for (std::size_t i = 0; i < in.size(); i += 3) {
        uint8_t expected[3];
        referenceApply(*record.get(), &in[i], expected);
        ASSERT_EQ(std::memcmp(expected, &out[i], 3), 0) << "pixel " << i / 3;
    }
}

TEST(ColorMatchResources, NeutralLatticeIsAValidBmpAndKeepsEveryInput) {
    for (const char* name : {"orvan32_fb.bmp", "orvan32_adf.bmp"}) {
        const std::string path = kShareDir + "/" + name;
        const cv::Mat bmp = cv::imread(path, cv::IMREAD_UNCHANGED);
        ASSERT_FALSE(bmp.empty()) << path;
        EXPECT_EQ(bmp.cols, 35937);
        EXPECT_EQ(bmp.rows, 1);
        EXPECT_EQ(bmp.type(), CV_8UC3);

        Record record;
        ASSERT_EQ(ColorMatchLoadFile(record.get(), path.c_str()), 1);
        // Every pixel, as rows of one first-byte value.
        std::vector<uint8_t> in(3 * 256 * 256), out(in.size());
        for (int x0 = 0; x0 < 256; ++x0) {
            allColoursWithFirstByte(x0, in);
            ASSERT_EQ(ColorMatchApply(record.get(), in.data(), out.data(), 256 * 256), 1);
            for (std::size_t i = 0; i < in.size(); ++i) {
                // i - i % 3 is the first byte of the pixel that holds byte i. One input in its
                // last cell changes the weights for the whole pixel, so the other two bytes get
                // the tolerance too.
                const bool inLastCell = in[i - i % 3] >= 248 || in[i - i % 3 + 1] >= 248 || in[i - i % 3 + 2] >= 248;
                if (inLastCell) {
                    ASSERT_LE(std::abs(int(out[i]) - int(in[i])), 1) << name << " byte " << i;
                } else {
                    ASSERT_EQ(out[i], in[i]) << name << " byte " << i;
                }
            }
        }
    }
}

// The vector code against the plain one on every colour, for the shipped
// lattices, a random one and one that saturates: out of place over whole rows,
// and in place over rows whose lengths leave every remainder of a group of eight.
TEST(ColorMatchAvx2, GivesThePlainCodesBytesForEveryColour) {
    if (!hasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 random(11);
    struct Lattice {
        std::string name;
        std::vector<uint8_t> file;
    };
    std::vector<Lattice> lattices;
    for (const char* name : {"orvan32_fb.bmp", "orvan32_adf.bmp"}) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(readWholeFile((kShareDir + "/" + name).c_str(), 1 << 20, bytes)) << name;
        lattices.push_back({name, bytes});
    }
    lattices.push_back({"random", latticeFile([&](int, int, int, uint8_t* e) {
                            for (int b = 0; b < 3; ++b) e[b] = static_cast<uint8_t>(random() & 0xFF);
                        })});
    lattices.push_back({"saturating", latticeFile([](int, int, int, uint8_t* e) { e[0] = e[1] = e[2] = 255; })});
    const std::size_t rowLengths[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 23, 2551};

    for (const Lattice& lattice : lattices) {
        Record record;
        ASSERT_EQ(ColorMatchLoadData(record.get(), lattice.file.data(), lattice.file.size()), 1) << lattice.name;
        ASSERT_NE(record.get()->pPairLUT, nullptr);
        std::vector<uint8_t> in(3 * 256 * 256), expected(in.size()), out(in.size());
        for (int x0 = 0; x0 < 256; ++x0) {
            allColoursWithFirstByte(x0, in);
            colormatch::applyScalar(*record.get(), in.data(), expected.data(), 256 * 256);
            colormatch::applyAvx2(*record.get(), in.data(), out.data(), 256 * 256);
            ASSERT_EQ(out, expected) << lattice.name << " first byte " << x0;

            out = in;
            std::size_t pixel = 0;
            for (std::size_t row = 0; pixel < 256 * 256; ++row) {
                // The lengths add up to 2657, so 24 rounds cover 63768 pixels; in the 25th the min
                // cuts the last row from 2551 to 1662.
                const std::size_t n = std::min(rowLengths[row % std::size(rowLengths)], 256 * 256 - pixel);
                ASSERT_EQ(ColorMatchApply(record.get(), &out[3 * pixel], &out[3 * pixel], n), 1);
                pixel += n;
            }
            ASSERT_EQ(out, expected) << lattice.name << " in place, first byte " << x0;
        }
    }
}

TEST(ToneTable, ParsesLinesByTheRule) {
    struct Case {
        const char* name;
        std::string text;
        int filled;
        std::vector<std::pair<int, int>> entries;  // (index, value)
    };
    std::string identity;
    for (int k = 0; k < 256; ++k) identity += std::to_string(k) + "\n";
    // Values keep their low 8 bits: 300 - 256 = 44, and -1 gives 255. An empty line still fills an
    // entry, with 0, and digits end at the first letter. A 99 marks an entry that was not written.
    const Case cases[] = {
        {"identity", identity, 256, {{0, 0}, {128, 128}, {255, 255}}},
        {"low 8 bits", "300\n-1\n  +7\n\n12abc\n", 5, {{0, 44}, {1, 255}, {2, 7}, {3, 0}, {4, 12}, {5, 99}}},
        // 10^32 is a multiple of 256, so 10^32 - 1 leaves 255.
        {"no overflow", "99999999999999999999999999999999\n", 1, {{0, 255}, {1, 99}}},
        {"no final line feed", "5\n6", 2, {{0, 5}, {1, 6}, {2, 99}}},
        {"more than 256 lines", identity + "1\n2\n", 256, {{255, 255}}},
    };
    for (const Case& c : cases) {
        uint8_t table[256];
        std::memset(table, 99, sizeof table);
        EXPECT_EQ(ToneTableLoadData(table, c.text.data(), c.text.size()), c.filled) << c.name;
        for (auto [index, value] : c.entries) EXPECT_EQ(table[index], value) << c.name << " entry " << index;
    }
}

TEST(ToneTable, NoTextGivesTheIdentityAndAnswersZero) {
    uint8_t table[256] = {};
    EXPECT_EQ(ToneTableLoadData(table, nullptr, 10), 0);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(table[k], k);
    std::memset(table, 0, sizeof table);
    EXPECT_EQ(ToneTableLoadData(table, "5\n", 0), 0);
    EXPECT_EQ(table[200], 200);

    std::memset(table, 0, sizeof table);
    const std::string path = kShareDir + "/GAMATbl_orvan.txt";
    // Missing text also gives the identity, so it is the count of 256, not the table, that shows
    // the file's lines were used.
    EXPECT_EQ(ToneTableLoadFile(path.c_str(), table), 256);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(table[k], k);
}

}  // namespace lumetor::imaging
