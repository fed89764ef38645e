#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SettingRecordBuilders.h"

namespace sr = setting_records;

TEST(CommandRecords, EachCommandIsOneHandWrittenEntry) {
    struct Case {
        std::function<sr::BuiltRecord()> build;
        std::string expected;
    };
    const Case cases[] = {
        {sr::BuildCmdSelfTest, "@KMZ_SET008TESTPAGE008SELFTEST"},
        {sr::BuildCmdTestPage, "@KMZ_SET008TESTPAGE008TESTPAGE"},
        {sr::BuildCmdPCLTypeList, "@KMZ_SET008TESTPAGE011PCLTYPELIST"},
        {sr::BuildCmdPSTypeList, "@KMZ_SET008TESTPAGE010PSTYPELIST"},
        {sr::BuildCmdCrRegTray1, "@KMZ_SET008TESTPAGE010CRREGTRAY1"},
        {sr::BuildCmdCrRegTray2, "@KMZ_SET008TESTPAGE010CRREGTRAY2"},
        {sr::BuildCmdCrRegBypassTray, "@KMZ_SET008TESTPAGE015CRREGBYPASSTRAY"},
        {sr::BuildCmdCrRegDuplex, "@KMZ_SET008TESTPAGE011CRREGDUPLEX"},
        {sr::BuildCmdInitialize, "@KMZ_SET010INITIALIZE002ON"},
        {[] { return sr::BuildCmdRemote(10); }, "@KMZ_SET016EXECUTEREFERENCE002ON"},
        {[] { return sr::BuildCmdRemote(11); }, "@KMZ_SET019EXECUTEREGISTRATION002ON"},
        {[] { return sr::BuildCmdRemote(12); }, "@KMZ_SET009COMMUTEST002ON"},
        {[] { return sr::BuildRemoteConfirm(10); }, "@KMZ_SET013REMOTECONFIRM0010"},
        {[] { return sr::BuildRemoteConfirm(11); }, "@KMZ_SET013REMOTECONFIRM0011"},
        {[] { return sr::BuildRemoteConfirm(12); }, "@KMZ_SET013REMOTECONFIRM0012"},
        {[] { return sr::BuildRemoteConfirm(9); }, "@KMZ_SET013REMOTECONFIRM000"},
    };
    for (const Case& c : cases) {
        const sr::BuiltRecord record = c.build();
        ASSERT_TRUE(record.has_value()) << c.expected;
        EXPECT_EQ(*record, c.expected);
    }
}

TEST(CommandRecords, SelfTestFillsA128ByteBufferWith30BytesAndNoTerminator) {
    std::uint8_t buffer[128];
    std::fill(std::begin(buffer), std::end(buffer), std::uint8_t{0xA5});
    ASSERT_EQ(BuildCmdSelfTest(buffer, sizeof buffer), 30);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 30), "@KMZ_SET008TESTPAGE008SELFTEST");
    EXPECT_EQ(buffer[30], 0xA5);
}

TEST(CommandRecords, ConfirmationIs28BytesForTheRemoteCommandsAnd27Otherwise) {
    for (int command : {10, 11, 12}) {
        EXPECT_EQ(BuildRemoteConfirm(nullptr, 0, command), 28) << command;
    }
    for (int command : {0, 9, 13, -1}) {
        EXPECT_EQ(BuildRemoteConfirm(nullptr, 0, command), 27) << command;
    }
}
