/*
 * Checks how fileStatusBlock sorts a 64-byte status block into a PrintSettingInfo. The four magic
 * bytes decide whether the block is accepted and may switch the caller's device type, and the code
 * byte at offset 4 picks the record member. A table runs these rules one block at a time against a
 * zeroed record. The later tests cover a null block, the moment the hook runs, a member longer
 * than a block, and several blocks filed into one record.
 */
#include "RecordFixtures.h"
#include "StatusBlockFiling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace lumetor::record {

namespace {

// Offset 0 is a real target, used by PCLR and by code 127, so the mark for no target is negative.
constexpr int kNothingFiled = -1;

// Answer and storage are judged apart: job log codes such as 16 are stored although the answer is
// false. The hook is expected where the type changes, so PCLF on a device already at type 1 does
// not call it.
struct FilingCase {
    const char* what;
    Block block;
    int deviceTypeBefore;
    bool answer;
    int filedAt;  // record offset of the member that must now hold the block
    int deviceTypeAfter;
    bool hookCalled;
};

// Overwrites the magic but keeps the code, so a valid code 1 must still be refused.
Block notReadyBlock(uint8_t code) {
    Block b = makeBlock("PCLF", code);
    std::memset(b.data(), 0xFF, 4);
    return b;
}

// Codes 16 to 35 and 46 to 65 land in two runs of 64-byte job log entries: code 20 is entry 4, at
// 4164 + 4 * 64 = 4420. Code 97 sits at 3588 and not at 3520 + 64, because the member before it is
// longer than a block.
const FilingCase kCases[] = {
    // magics and device types
    {"PCLF system block", makeBlock("PCLF", 1), 0, true, 64, 1, true},
    {"GDIZ system block", makeBlock("GDIZ", 1), 0, true, 64, 2, true},
    {"GDIF from unknown switches to 2", makeBlock("GDIF", 43), 0, true, 128, 2, true},
    {"GDIZ after GDIF does not switch again", makeBlock("GDIZ", 2), 2, true, 192, 2, false},
    {"PCLF after GDI switches back to 1", makeBlock("PCLF", 3), 2, true, 256, 1, true},
    {"PCLR with code 5 is the general block", makeBlock("PCLR", 5), 0, true, 0, 0, false},
    {"PCLR with a negative code", makeBlock("PCLR", 0xC0), 2, true, 0, 2, false},
    {"foreign magic", makeBlock("ABCD", 1), 1, false, kNothingFiled, 1, false},
    {"lower-case magic", makeBlock("pclf", 1), 1, false, kNothingFiled, 1, false},
    {"not-ready block", notReadyBlock(1), 1, false, kNothingFiled, 1, false},
    // codes that file nothing still switch the device type
    {"PCLF code 15", makeBlock("PCLF", 15), 0, false, kNothingFiled, 1, true},
    {"GDIF code 0", makeBlock("GDIF", 0), 1, false, kNothingFiled, 2, true},
    {"code 39", makeBlock("PCLF", 39), 1, false, kNothingFiled, 1, false},
    {"code 105", makeBlock("PCLF", 105), 1, false, kNothingFiled, 1, false},
    {"code 126", makeBlock("PCLF", 126), 1, false, kNothingFiled, 1, false},
    {"code 0x80 is negative", makeBlock("PCLF", 0x80), 1, false, kNothingFiled, 1, false},
    {"code 0xFF is negative", makeBlock("PCLF", 0xFF), 1, false, kNothingFiled, 1, false},
    // every range of the code map, at both ends
    {"code 4 prnNet1", makeBlock("PCLF", 4), 1, true, 384, 1, false},
    {"code 14 prnNet11", makeBlock("PCLF", 14), 1, true, 1024, 1, false},
    {"code 16 job log entry 0", makeBlock("PCLF", 16), 1, false, 4164, 1, false},
    {"code 20 job log entry 4", makeBlock("PCLF", 20), 1, false, 4164 + 4 * 64, 1, false},
    {"code 35 job log entry 19", makeBlock("PCLF", 35), 1, false, 4164 + 19 * 64, 1, false},
    {"code 36 prnNet12", makeBlock("PCLF", 36), 1, true, 1088, 1, false},
    {"code 38 prnNet14", makeBlock("PCLF", 38), 1, true, 1216, 1, false},
    {"code 40 prnNet15", makeBlock("PCLF", 40), 1, true, 1280, 1, false},
    {"code 42 prnNet17", makeBlock("PCLF", 42), 1, true, 1408, 1, false},
    {"code 44 prnNet18", makeBlock("PCLF", 44), 1, true, 1472, 1, false},
    {"code 45 prnNet19", makeBlock("PCLF", 45), 1, true, 1536, 1, false},
    {"code 46 job log 2 entry 0", makeBlock("PCLF", 46), 1, false, 5444, 1, false},
    {"code 65 job log 2 entry 19", makeBlock("PCLF", 65), 1, false, 5444 + 19 * 64, 1, false},
    {"code 66 prnNet20", makeBlock("PCLF", 66), 1, true, 1600, 1, false},
    {"code 95 prnNet49", makeBlock("PCLF", 95), 1, true, 3456, 1, false},
    {"code 96 prnNet50", makeBlock("PCLF", 96), 1, true, 3520, 1, false},
    {"code 97 prnNet51", makeBlock("PCLF", 97), 1, true, 3588, 1, false},
    {"code 104 prnNet58", makeBlock("PCLF", 104), 1, true, 4036, 1, false},
    {"code 127 NormalUse", makeBlock("PCLF", 127), 1, true, 0, 1, false},
};

}  // namespace

TEST(StatusBlockFiling, RulesTable) {
    for (const FilingCase& c : kCases) {
        SCOPED_TRACE(c.what);
        Block block = c.block;
        // Starts at 5 to keep the magic and code of the case. The 59 values all differ and none is
        // 0, so a block stored a few bytes off shows against the zeroed record.
        for (unsigned i = 5; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 1);

        PrintSettingInfo rec{};
        int deviceType = c.deviceTypeBefore;
        std::vector<int> hookCalls;
        const bool answer =
            fileStatusBlock(rec, deviceType, block.data(), [&](int type) { hookCalls.push_back(type); });

        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(deviceType, c.deviceTypeAfter);
        if (c.hookCalled)
            EXPECT_EQ(hookCalls, std::vector<int>{c.deviceTypeAfter});
        else
            EXPECT_TRUE(hookCalls.empty());

        PrintSettingInfo expected{};
        // The expected record is built whole, so the comparison also catches a stray write to
        // another member.
        if (c.filedAt != kNothingFiled) std::memcpy(recordBytes(expected) + c.filedAt, block.data(), block.size());
        EXPECT_EQ(std::memcmp(&rec, &expected, sizeof rec), 0) << "only the one member changes";
    }
}

TEST(StatusBlockFiling, NoBlockAnswersNo) {
    PrintSettingInfo rec{};
    int deviceType = kDeviceTypeUnknown;
    EXPECT_FALSE(fileStatusBlock(rec, deviceType, nullptr));
    EXPECT_EQ(deviceType, kDeviceTypeUnknown);
}

TEST(StatusBlockFiling, HookSeesTheNewTypeAlreadyStored) {
    PrintSettingInfo rec{};
    int deviceType = kDeviceTypeUnknown;
    int seen = -1;
    const Block block = makeBlock("GDIF", 15);
    // Reads the caller's variable instead of the argument, since the new type must be stored
    // before the hook runs. Code 15 files nothing, yet the switch still happens.
    fileStatusBlock(rec, deviceType, block.data(), [&](int) { seen = deviceType; });
    EXPECT_EQ(seen, kDeviceTypeGDI);
}

// prnNet50 is 66 bytes: block 96 fills its first 64 and nothing is read past the
// end of the block (the sanitizer build checks the copy).
TEST(StatusBlockFiling, Block96KeepsTheLastTwoBytesOfItsMember) {
    PrintSettingInfo rec{};
    // These are bytes 64 and 65 of the member, marked so that a copy longer than the block would
    // overwrite them.
    uint8_t* tail = recordBytes(rec) + 3520 + 64;
    tail[0] = 0x5A;
    tail[1] = 0xA5;
    auto block = std::make_unique<uint8_t[]>(64);  // exactly 64 bytes on the heap
    const Block b = makeBlock("PCLF", 96);
    std::memcpy(block.get(), b.data(), 64);
    // Fills offsets 5 to 63. Reserved[0] is offset 63, the last byte the block reaches, so
    // Reserved[1] and Reserved[2] must keep their marks.
    std::memset(block.get() + 5, 0xEE, 59);

    int deviceType = kDeviceTypePCL;
    EXPECT_TRUE(fileStatusBlock(rec, deviceType, block.get()));
    EXPECT_EQ(rec.prnNet50.CerReqID1[57], 0xEE);
    EXPECT_EQ(rec.prnNet50.Reserved[0], 0xEE);
    EXPECT_EQ(rec.prnNet50.Reserved[1], 0x5A);
    EXPECT_EQ(rec.prnNet50.Reserved[2], 0xA5);
    EXPECT_EQ(rec.prnNet51.dwFlag, 0u);
}

TEST(StatusBlockFiling, BlocksOfDifferentAgesMix) {
    PrintSettingInfo rec{};
    int deviceType = kDeviceTypeUnknown;
    Block first = makeBlock("PCLF", 1, {{44, {1}}});
    Block second = makeBlock("PCLF", 4, {{63, {1}}});
    fileStatusBlock(rec, deviceType, first.data());
    fileStatusBlock(rec, deviceType, second.data());
    // Filing block 1 again must replace its own member and leave prnNet1, filed in between, as it
    // was.
    first[44] = 2;
    fileStatusBlock(rec, deviceType, first.data());
    EXPECT_EQ(rec.prnSystem.TotalPageCounter, 2u);
    EXPECT_EQ(rec.prnNet1.bDHCP, 1);
    EXPECT_EQ(std::memcmp(&rec.prnNet1.dwFlag, "PCLF", 4), 0);
    EXPECT_EQ(rec.prnNet1.cmdIndex, 4);
}

}  // namespace lumetor::record
