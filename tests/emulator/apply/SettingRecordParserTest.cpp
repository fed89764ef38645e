/*
 * Checks the path from record bytes to served blocks in two halves. The first tests feed the
 * parser whole records and single bytes; the others hand entries straight to the applier and read
 * the blocks back at fixed codes and offsets. Each test starts with its own parser or block table,
 * so they share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "SettingApplier.h"
#include "SettingRecordParser.h"

namespace lumetor::emulator {
namespace {

TEST(EmulatorSettingRecords, TheParserTakesOnlyWholeWellFormedEntries) {
    struct Case {
        std::string record;
        bool parses;
    };
    // In the third record the length 011 makes the name swallow the three zeros as "WPAPASS2000",
    // so the value length is missing and the record stays unfinished. The others that fail are
    // either cut short, empty, or hold a byte that breaks the form.
    const Case cases[] = {
        {"@KMZ_SET006COPIES0017", true},
        {"@KMZ_SET006COPIES0017@KMZ_SET008LANGUAGE000", true},
        {"@KMZ_SET011WPAPASS2000", false},  // the name is shorter than its length
        {"@KMZ_SET006COPIES002", false},    // value cut short
        {"@KMZ_SET0x6COPIES0017", false},
        {"@KMZ_SET006copies0017", false},
        {"@KMZ_SET000001x", false},
        {"KMZ_SET006COPIES0017", false},
        {"@KMZ_SET006COPIES0017 ", false},  // a byte after the last entry
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseSettingRecord(c.record).has_value(), c.parses) << c.record;
    }
}

TEST(EmulatorSettingRecords, EntriesSplitOverChunksAreTakenWhenComplete) {
    SettingRecordParser parser;
    const std::string record = "@KMZ_SET006COPIES0017@KMZ_SET004SSID006office";
    std::vector<SettingEntry> taken;
    // One byte at a time puts a chunk border at every position: inside the tag, the lengths, the
    // name and the value.
    for (char c : record) {
        const auto entries = parser.feed(reinterpret_cast<const std::uint8_t*>(&c), 1);
        taken.insert(taken.end(), entries.begin(), entries.end());
    }
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].name, "SSID");
    EXPECT_EQ(taken[1].value, "office");
    EXPECT_TRUE(parser.complete());
}

TEST(EmulatorSettingRecords, AppliedValuesLandAtTheirPlaces) {
    BlockTable blocks;
    EXPECT_TRUE(applySettingEntry({"COPIES", "513"}, blocks, "GDIZ"));
    EXPECT_TRUE(applySettingEntry({"IPADDR", "192.0.2.7"}, blocks, "GDIZ"));
    EXPECT_TRUE(applySettingEntry({"ADJUSTIMAGEDENSITY", "-3"}, blocks, "GDIZ"));
    // 70000 does not fit 16 bits. The 513 applied before must survive, which the checks on bytes
    // 60 and 61 show.
    EXPECT_FALSE(applySettingEntry({"COPIES", "70000"}, blocks, "GDIZ"));
    EXPECT_FALSE(applySettingEntry({"IPADDR", "192.0.2"}, blocks, "GDIZ"));
    EXPECT_FALSE(applySettingEntry({"LANGUAGE", ""}, blocks, "GDIZ"));
    EXPECT_FALSE(applySettingEntry({"NOSUCHNAME", "1"}, blocks, "GDIZ"));
    // Asked before the first blocks[1], because the index operator would itself add a missing
    // block and hide the failure.
    ASSERT_EQ(blocks.count(1), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks[1].data()), 4), "GDIZ");
    EXPECT_EQ(blocks[1][4], 1);
    EXPECT_EQ(blocks[1][60], 1);  // 513 little-endian
    EXPECT_EQ(blocks[1][61], 2);
    // Block 6 holds the address in written order, its first part at 10 and its last at 13.
    EXPECT_EQ(blocks[6][10], 192);
    EXPECT_EQ(blocks[6][13], 7);
    // -3 as a two's complement byte.
    EXPECT_EQ(blocks[45][5], 0xFD);
}

TEST(EmulatorSettingRecords, PaperInputEntriesLandAsThePrinterReportsThem) {
    BlockTable blocks;
    for (const SettingEntry& entry : std::vector<SettingEntry>{{"INTRAY1SIZE", "CUSTOM"},
                                                               {"MEDIATYPEBP", "ENVELOPE"},
                                                               {"TRAY1CUSTOMSIZEUNIT", "MM"},
                                                               {"TRAY1CUSTOMWIDTHMM", "2160"},
                                                               {"BPTRAYCUSTOMLENGTHINCH", "1169"}}) {
        EXPECT_TRUE(applySettingEntry(entry, blocks, "GDIZ")) << entry.name;
    }
    EXPECT_FALSE(applySettingEntry({"INTRAY2SIZE", "A3"}, blocks, "GDIZ"));  // no such size
    // Also shows that a refused size leaves the earlier 2160 in place, since the same field is
    // read below.
    EXPECT_FALSE(applySettingEntry({"TRAY1CUSTOMWIDTHMM", "99999999"}, blocks, "GDIZ"));
    const auto u32 = [&](std::uint8_t block, std::size_t offset) {
        std::uint32_t value = 0;
        // Goes from the highest byte down, as the lowest is stored first: C0 4B 03 00 reads as
        // 216000.
        for (int i = 3; i >= 0; --i) value = (value << 8) | blocks[block][offset + static_cast<std::size_t>(i)];
        return value;
    };
    EXPECT_EQ(blocks[127][45], 255);
    EXPECT_EQ(blocks[127][48], 14);
    EXPECT_EQ(blocks[2][10], 1);
    EXPECT_EQ(u32(2, 16), 216000u);  // tenths of a millimetre in, thousandths reported
    EXPECT_EQ(u32(2, 52), 1169u);    // hundredths of an inch both ways
}

TEST(EmulatorSettingRecords, AlertAddressesAndEventsLandInTheirPieces) {
    BlockTable blocks;
    blocks[13].fill('x');  // an older, longer address's continuation
    // 30 bytes in all: the 20 letters fill the first piece and "@b.example" goes to the second.
    const std::string address = std::string(20, 'a') + "@b.example";
    EXPECT_TRUE(applySettingEntry({"EMAIL1ADDRESS", address}, blocks, "GDIZ"));
    EXPECT_TRUE(applySettingEntry({"EMAIL2ADDRESS", "short@c.example"}, blocks, "GDIZ"));
    EXPECT_TRUE(applySettingEntry({"EMAIL1NAME", "Desk"}, blocks, "GDIZ"));
    // One byte over the 64 that both pieces hold. It must be refused before anything is cleared,
    // as the short address is read back below.
    EXPECT_FALSE(applySettingEntry({"EMAIL2ADDRESS", std::string(65, 'z')}, blocks, "GDIZ"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks[11].data() + 42), 20), std::string(20, 'a'));
    // Reading up to the first zero works because the piece was cleared before the text went in;
    // otherwise the old x's would follow.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks[13].data() + 6)), "@b.example");
    EXPECT_EQ(blocks[13][6 + 44], 'x') << "only the piece is rewritten";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks[12].data() + 38)), "short@c.example");
    EXPECT_EQ(blocks[14][6], 0) << "the second piece is cleared";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks[11].data() + 6)), "Desk");

    blocks[11][5] = 0x41;  // low paper and offline: not sent, kept
    EXPECT_TRUE(applySettingEntry({"EMAIL1JAM", "ON"}, blocks, "GDIZ"));
    EXPECT_TRUE(applySettingEntry({"EMAIL1SC", "ON"}, blocks, "GDIZ"));
    // Switching off a bit that is already clear must change nothing.
    EXPECT_TRUE(applySettingEntry({"EMAIL1NOPAPER", "OFF"}, blocks, "GDIZ"));
    EXPECT_FALSE(applySettingEntry({"EMAIL1DOOROPEN", "1"}, blocks, "GDIZ"));
    // 0x41 with bits 5 and 7 added is 0xE1. Bit 4 stays clear, since "1" is not a value a flag
    // takes.
    EXPECT_EQ(blocks[11][5], 0x41 | 0x20 | 0x80);
}

}  // namespace
}  // namespace lumetor::emulator
