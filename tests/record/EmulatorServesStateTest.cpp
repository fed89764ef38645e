// The running emulator starts with the default printer's blocks, and leaves a
// block that a test set before the start alone.
#include "DefaultPrinterState.h"
#include "PrinterEmulator.h"
#include "StatusBlockFiling.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumetor::record {

TEST(EmulatorServesState, DefaultBlocksFillWhatTheTestDidNotSet) {
    lumetor::emulator::PrinterEmulator printer("127.0.2.1");
    lumetor::emulator::StatusBlock own{};
    std::memcpy(own.data(), "GDIZ", 4);
    own[4] = 1;
    printer.setBlock(1, own);
    ASSERT_TRUE(printer.start()) << printer.startFailure();

    const auto model = printer.block(44);
    ASSERT_TRUE(model.has_value());
    PrintSettingInfo rec{};
    int deviceType = kDeviceTypeUnknown;
    EXPECT_TRUE(fileStatusBlock(rec, deviceType, model->data()));
    EXPECT_EQ(recordText(rec.prnNet18.MachineName), lumetor::emulator::kDefaultModelName);
    EXPECT_EQ(printer.block(1), own);
    printer.stop();
}

}  // namespace lumetor::record
