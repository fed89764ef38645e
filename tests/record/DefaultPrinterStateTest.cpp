// The emulator's default printer, read through the client's record.
#include "DefaultPrinterState.h"
#include "JoinedText.h"
#include "StatusBlockFiling.h"

#include <gtest/gtest.h>

namespace lumetor::record {

TEST(DefaultPrinterState, ReadsAsAReadyOrvan530SN) {
    const lumetor::emulator::PrinterDataState state = lumetor::emulator::defaultPrinterState("127.0.2.9");
    PrintSettingInfo rec{};
    int deviceType = kDeviceTypeUnknown;
    // Filing goes by the header inside the 64 bytes, so the code from the table is not passed on.
    // The device type starts out unknown, which means the PCL type expected below can only come
    // from the filed blocks themselves.
    for (const auto& [code, block] : state.blocks()) fileStatusBlock(rec, deviceType, block.data());

    EXPECT_EQ(deviceType, kDeviceTypePCL);
    EXPECT_EQ(rec.NormalUse.BrandID, 0);
    EXPECT_EQ(rec.NormalUse.ModelType, 5);
    EXPECT_EQ(rec.NormalUse.MarketInfo(), 0);
    EXPECT_EQ(rec.NormalUse.bPrinterStatus, 1);
    EXPECT_EQ(rec.NormalUse.Tray1Install(), 1);
    EXPECT_EQ(recordText(rec.prnNet18.MachineName), lumetor::emulator::kDefaultModelName);
    EXPECT_EQ(rec.prnNet1.IPAddress[0], 127);
    EXPECT_EQ(rec.prnNet1.IPAddress[3], 9);
    EXPECT_EQ(rec.prnSystem.MemorySize, 256);
    EXPECT_EQ(jobLogFileName(rec, 0), "report.pdf");
    EXPECT_EQ(rec.JobHistory[0].Status, 2);
    EXPECT_EQ(rec.JobHistory[1].Status, 0);
}

TEST(DefaultPrinterState, NoDottedAddressLeavesTheAddressZero) {
    // Bytes 48 to 51 of block 4 carry the four numbers of the IPv4 address. An address without
    // dotted numbers, such as ::1, must still give a block, with these bytes left at zero.
    const auto block = lumetor::emulator::defaultPrinterState("::1").block(4);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ((*block)[48], 0);
    EXPECT_EQ((*block)[51], 0);
}

}  // namespace lumetor::record
