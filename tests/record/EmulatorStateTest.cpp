// The emulator's printer-data state against the client's record: blocks served
// from one are filed into the other, and both must read the same values.
#include "PrinterDataOffsets.h"
#include "PrinterDataState.h"
#include "StatusBlockFiling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace lumetor::record {

namespace {

using lumetor::emulator::PrinterDataState;

// Files each block that the state serves into the record and returns how many there were. It also
// compares the two ways of asking the state for blocks: one code at a time through block(), and
// the whole table through blocks().
int fileEveryBlock(const PrinterDataState& state, PrintSettingInfo& rec) {
    int deviceType = kDeviceTypeUnknown;
    int filed = 0;
    // The counter is an int on purpose: a uint8_t would wrap from 255 to 0 and the loop would
    // never end. Codes without a slot yield an empty optional and are skipped.
    for (int code = 0; code < 256; ++code) {
        if (const auto block = state.block(code)) {
            fileStatusBlock(rec, deviceType, block->data());
            ++filed;
        }
    }
    // The table for the emulator holds the same blocks.
    const auto table = state.blocks();
    EXPECT_EQ(table.size(), static_cast<size_t>(filed));
    for (const auto& [code, block] : table) EXPECT_EQ(state.block(code), block) << "code " << int(code);
    return filed;
}

// Past prnNet50 the slots no longer sit on multiples of 64, so the count restarts at 3588. Offset
// 3592, for example, is the code byte of prnNet51: (3592 - 3588) % 64 = 4, while a plain 3592 % 64
// = 8 would miss it.
bool isHeaderByte(size_t offset) {
    // Every slot starts with the magic and the code; slots are 64 bytes apart
    // except for the 68 taken by prnNet50.
    const size_t inSlot = offset < 3588 ? offset % 64 : (offset - 3588) % 64;
    return inSlot < 5;
}

}  // namespace

// Fills the whole state with noise and expects the same byte at the same offset in the record,
// which catches a block filed into a wrong slot as well as a shifted one. The fixed seed makes a
// failure repeatable.
TEST(EmulatorState, EveryServedBlockLandsWhereTheEmulatorKeepsIt) {
    PrinterDataState state;
    std::mt19937 random(7);
    std::vector<uint8_t> noise(PrinterDataState::kSize);
    for (uint8_t& b : noise) b = static_cast<uint8_t>(random());
    ASSERT_TRUE(state.setBytes(0, noise));

    PrintSettingInfo rec{};
    // The 103 also follows from the record: of its 67 members prnCfg1 and ErrLog get no block,
    // which leaves 65, and the two job logs take 20 blocks each, so 63 + 40 = 103.
    EXPECT_EQ(fileEveryBlock(state, rec), 104 - 2 + 1);  // codes 1-104 but 15 and 39, and 127

    for (size_t offset = 0; offset < PrinterDataState::kSize; ++offset) {
        const bool neverFilled = (offset >= 320 && offset < 384)       // prnCfg1
                                 || (offset >= 4100 && offset < 4164)  // ErrLog
                                 || offset == 3584 || offset == 3585   // prnNet50 beyond the block
                                 || offset == 3586 || offset == 3587;  // alignment
        // The neverFilled test has to come first, because isHeaderByte also returns true for 3584
        // to 3587 and would hide a stray write there. A header byte is compared with itself, that
        // is, not checked: the noise covered the headers too and cannot tell what they should
        // hold.
        const uint8_t expected = neverFilled ? 0 : isHeaderByte(offset) ? recordBytes(rec)[offset] : noise[offset];
        ASSERT_EQ(recordBytes(rec)[offset], expected) << "record offset " << offset;
    }
}

TEST(EmulatorState, FieldsWrittenByOffsetReadByName) {
    using namespace lumetor::emulator::offsets;
    PrinterDataState state;
    state.setMagic("GDIF");
    state.setNumber(prnNet25 + 44, 4, 0xCAFEF00D);      // prnNet25.UnitPrintCounter
    state.setNumber(prnNet58 + 32, 2, 631);             // prnNet58.portNo
    state.setNumber(jobHistory(4) + 60, 4, 86400);      // JobHistory[4].JobTime
    // The field is a signed byte, so the stored 0xFF must read back as -1.
    state.setNumber(prnNet57 + 57, 1, 0xFF);            // prnNet57.ReferenceFunctionState
    state.setBits(NormalUse + 57, 4, 1, 1);             // NormalUse.Tray2Install
    // The arguments after the offset are the first bit, the number of bits and the value: 6 goes
    // into bits 3 to 5.
    state.setBits(NormalUse + 9, 3, 3, 6);              // NormalUse.MarketInfo
    state.setBits(prnNet8 + 5, 5, 1, 1);                // prnNet8.jammed
    state.setText(prnNet18 + 6, 32, "ORVAN LM 530SN");  // prnNet18.MachineName
    // Eight characters fill the field and leave no room for a NUL, so the reader has to stop at
    // the field's width.
    state.setText(prnNet2 + 46, 8, "12345678");         // prnNet2.AdminAccessCode, full width

    PrintSettingInfo rec{};
    fileEveryBlock(state, rec);
    EXPECT_EQ(rec.prnNet25.UnitPrintCounter, 0xCAFEF00Du);
    EXPECT_EQ(rec.prnNet58.portNo, 631);
    EXPECT_EQ(rec.JobHistory[4].JobTime, 86400u);
    EXPECT_EQ(rec.prnNet57.ReferenceFunctionState, -1);
    EXPECT_EQ(rec.NormalUse.Tray2Install(), 1);
    EXPECT_EQ(rec.NormalUse.MarketInfo(), 6);
    EXPECT_EQ(rec.prnNet8.jammed(), 1);
    EXPECT_EQ(rec.prnNet8.flags5, 0x20);
    EXPECT_EQ(recordText(rec.prnNet18.MachineName), "ORVAN LM 530SN");
    EXPECT_EQ(recordText(rec.prnNet2.AdminAccessCode), "12345678");
    EXPECT_EQ(std::memcmp(&rec.prnNet18.dwFlag, "GDIF", 4), 0);
}

TEST(EmulatorState, WritesOutsideTheStateAreRefused) {
    PrinterDataState state;
    struct Case {
        const char* what;
        bool accepted;
    };
    const uint8_t two[2] = {1, 2};
    // The writes run while this table is being built, from top to bottom. Results of writes that
    // must be refused are negated, so each entry is true when the state behaved as expected. The
    // text case fails on its width, 6700 + 32 = 6732, although the text itself is one character.
    // With SIZE_MAX, offset plus width wraps to 0, so a bounds check that simply adds the two
    // would let it through.
    const Case cases[] = {
        {"number at the last byte", state.setNumber(6723, 1, 9)},
        {"number past the end", !state.setNumber(6722, 4, 9)},
        {"width 3", !state.setNumber(0, 3, 9)},
        {"bits past bit 7", !state.setBits(0, 6, 3, 1)},
        {"bytes past the end", !state.setBytes(6723, two)},
        {"text past the end", !state.setText(6700, 32, "x")},
        {"huge offset", !state.setNumber(SIZE_MAX, 1, 0)},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.accepted) << c.what;
    // The 9 from the first case must survive the refused writes that overlap it: a two-byte write
    // cut short at the end would have left a 1 here.
    EXPECT_EQ(state.number(6723, 1), 9u);
    EXPECT_EQ(state.number(6722, 4), std::nullopt);
    EXPECT_FALSE(PrinterDataState::slotOffset(15).has_value());
    EXPECT_FALSE(PrinterDataState::slotOffset(-1).has_value());
}

}  // namespace lumetor::record
