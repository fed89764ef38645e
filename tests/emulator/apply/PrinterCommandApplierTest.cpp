// The emulated printer's commands: printed sheets count on the page counter,
// the factory reset puts the settings back and leaves everything else.
#include <gtest/gtest.h>

#include <cstring>

#include "PrinterCommandApplier.h"
#include "SettingApplier.h"

namespace {

using namespace lumetor::emulator;

constexpr std::uint8_t kSystem = 1, kNet2 = 5, kInput = 2;
constexpr std::size_t kPagesOffset = 44, kAccessCodeInUse = 57, kAdminCode = 46, kTray1HorizontalReg = 32;
constexpr std::size_t kSleepMode = 8;  // not a setting the records change

std::uint32_t pages(const BlockTable& blocks) {
    std::uint32_t value = 0;
    std::memcpy(&value, blocks.at(kSystem).data() + kPagesOffset, sizeof value);
    return value;
}

TEST(EmulatorPrinterCommands, PrintedSheetsCountOnePageEach) {
    BlockTable blocks{{kSystem, StatusBlock{}}};
    for (const char* sheet : {"CRREGTRAY1", "CRREGTRAY2", "CRREGBYPASSTRAY", "CRREGDUPLEX", "SELFTEST"}) {
        EXPECT_TRUE(applyPrinterCommand({"TESTPAGE", sheet}, blocks, {})) << sheet;
    }
    EXPECT_EQ(pages(blocks), 5u);
    EXPECT_FALSE(applyPrinterCommand({"TESTPAGE", "NOSUCHSHEET"}, blocks, {}));
    EXPECT_FALSE(applyPrinterCommand({"INITIALIZE", "OFF"}, blocks, {}));
    EXPECT_FALSE(applyPrinterCommand({"COPIES", "1"}, blocks, {}));
    EXPECT_EQ(pages(blocks), 5u);
}

TEST(EmulatorPrinterCommands, FactoryResetRestoresSettingsOnly) {
    BlockTable factory{{kSystem, StatusBlock{}}, {kNet2, StatusBlock{}}};
    factory[kSystem][kSleepMode] = 9;
    BlockTable blocks = factory;
    ASSERT_TRUE(applySettingEntry({"ACCESSCODE", "ON"}, blocks, "PCLF"));
    ASSERT_TRUE(applySettingEntry({"ADMINACCESSCODE", "secret12"}, blocks, "PCLF"));
    ASSERT_TRUE(applySettingEntry({"POSITIONREGTRAY1HORIZ", "-15"}, blocks, "PCLF"));
    blocks[kSystem][kSleepMode] = 3;
    ASSERT_TRUE(applyPrinterCommand({"TESTPAGE", "CRREGTRAY1"}, blocks, factory));

    EXPECT_TRUE(applyPrinterCommand({"INITIALIZE", "ON"}, blocks, factory));
    EXPECT_EQ(blocks[kSystem][kAccessCodeInUse], 0);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(blocks[kNet2][kAdminCode + i], 0) << i;
    // Settings in a block the factory state lacks go to zero.
    EXPECT_EQ(blocks[kInput][kTray1HorizontalReg], 0);
    // What is not a setting stays: the page counter and the sleep mode.
    EXPECT_EQ(pages(blocks), 1u);
    EXPECT_EQ(blocks[kSystem][kSleepMode], 3);
}

}  // namespace
