/*
 * Checks the command builders against records spelled out in full. A command is framed like a
 * setting: the tag @KMZ_SET, a three-digit name length, the name, a three-digit value length and
 * the value. The string forms are compared as text, the buffer forms by the length they answer and
 * the bytes they write.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SettingRecordBuilders.h"

namespace lumetor::builders {

TEST(CommandRecords, EachCommandIsOneHandWrittenEntry) {
    struct Case {
        // A std::function takes both the plain builders and the lambdas that bind a command
        // number.
        std::function<BuiltRecord()> build;
        std::string expected;
    };
    const Case cases[] = {
        {BuildCmdSelfTest, "@KMZ_SET008TESTPAGE008SELFTEST"},
        {BuildCmdTestPage, "@KMZ_SET008TESTPAGE008TESTPAGE"},
        {BuildCmdPCLTypeList, "@KMZ_SET008TESTPAGE011PCLTYPELIST"},
        {BuildCmdPSTypeList, "@KMZ_SET008TESTPAGE010PSTYPELIST"},
        {BuildCmdCrRegTray1, "@KMZ_SET008TESTPAGE010CRREGTRAY1"},
        {BuildCmdCrRegTray2, "@KMZ_SET008TESTPAGE010CRREGTRAY2"},
        {BuildCmdCrRegBypassTray, "@KMZ_SET008TESTPAGE015CRREGBYPASSTRAY"},
        {BuildCmdCrRegDuplex, "@KMZ_SET008TESTPAGE011CRREGDUPLEX"},
        {BuildCmdInitialize, "@KMZ_SET010INITIALIZE002ON"},
        {[] { return BuildCmdRemote(10); }, "@KMZ_SET016EXECUTEREFERENCE002ON"},
        {[] { return BuildCmdRemote(11); }, "@KMZ_SET019EXECUTEREGISTRATION002ON"},
        {[] { return BuildCmdRemote(12); }, "@KMZ_SET009COMMUTEST002ON"},
        {[] { return BuildRemoteConfirm(10); }, "@KMZ_SET013REMOTECONFIRM0010"},
        {[] { return BuildRemoteConfirm(11); }, "@KMZ_SET013REMOTECONFIRM0011"},
        {[] { return BuildRemoteConfirm(12); }, "@KMZ_SET013REMOTECONFIRM0012"},
        {[] { return BuildRemoteConfirm(9); }, "@KMZ_SET013REMOTECONFIRM000"},
    };
    for (const Case& c : cases) {
        const BuiltRecord record = c.build();
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(record.has_value()) << c.expected;
        EXPECT_EQ(*record, c.expected);
    }
}

TEST(CommandRecords, SelfTestFillsA128ByteBufferWith30BytesAndNoTerminator) {
    std::uint8_t bytes[128];
    std::fill(std::begin(bytes), std::end(bytes), std::uint8_t{0xA5});
    ASSERT_EQ(buffer::BuildCmdSelfTest(bytes, sizeof bytes), 30);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 30), "@KMZ_SET008TESTPAGE008SELFTEST");
    // The byte after the text keeps its fill value: no zero is added, so a caller must go by the
    // returned length.
    EXPECT_EQ(bytes[30], 0xA5);
}

// The fixed part is 8 + 3 + 13 + 3 = 27 bytes. Commands 10, 11 and 12 add one digit, 0, 1 or 2;
// other numbers leave the value empty.
TEST(CommandRecords, ConfirmationIs28BytesForTheRemoteCommandsAnd27Otherwise) {
    for (int command : {10, 11, 12}) {
        EXPECT_EQ(buffer::BuildRemoteConfirm(nullptr, 0, command), 28) << command;
    }
    for (int command : {0, 9, 13, -1}) {
        EXPECT_EQ(buffer::BuildRemoteConfirm(nullptr, 0, command), 27) << command;
    }
}

}  // namespace lumetor::builders
