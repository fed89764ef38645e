// Writes: the record each command and tab sends, each in its own exchange.

#include "ControllerFixture.h"
#include "SettingRecordBuilders.h"

using namespace lumetor::record;

namespace {
constexpr std::size_t kAdminAccessCodeOffset = 46;  // in block 5
}

// In these records each name or value follows its own length in three digits: 008TESTPAGE, then
// 011PCLTYPELIST. A changed word needs its length changed too.
TEST_F(ControllerTest, EachCommandNumberWritesItsRecord) {
    const std::pair<int, std::string> cases[] = {
        {0, "@KMZ_SET008TESTPAGE008SELFTEST"},
        {1, "@KMZ_SET008TESTPAGE008TESTPAGE"},
        {2, "@KMZ_SET008TESTPAGE011PCLTYPELIST"},
        {3, "@KMZ_SET008TESTPAGE010PSTYPELIST"},
        {4, "@KMZ_SET008TESTPAGE010CRREGTRAY1"},
        {5, "@KMZ_SET008TESTPAGE010CRREGTRAY2"},
        {6, "@KMZ_SET008TESTPAGE015CRREGBYPASSTRAY"},
        {7, "@KMZ_SET008TESTPAGE011CRREGDUPLEX"},
        {8, "@KMZ_SET010INITIALIZE002ON"},
        {9, ""},
        {10, "@KMZ_SET016EXECUTEREFERENCE002ON"},
        {11, "@KMZ_SET019EXECUTEREGISTRATION002ON"},
        {12, "@KMZ_SET009COMMUTEST002ON"},
        {13, ""},
        {-1, ""},
    };
    // No waiting is needed: sendCommand returns only after its write is done and the link is
    // closed.
    for (const auto& [command, record] : cases) {
        controller->sendCommand(command);
        ASSERT_FALSE(fake.writes().empty());
        EXPECT_EQ(fake.writes().back(), record) << command;
    }
    // Numbers without a record, 9, 13 and -1, still make a write, an empty one, so there are as
    // many writes as rows. A tab without a builder, by contrast, writes nothing.
    EXPECT_EQ(fake.writes().size(), std::size(cases));
    EXPECT_FALSE(fake.isOpen());
    EXPECT_FALSE(controller->isRunning());
}

TEST_F(ControllerTest, TabRecordsAreBuiltFromTheEditedCopyOfTheRecord) {
    fake.setText(5, kAdminAccessCodeOffset, "old");
    controller->receiveDataFor(TabId::Network1);  // the network 1 tab reads block 5
    // The pointer leads into the controller's own copy, so edits made through it are what
    // sendDataOf sends. Calling fresshPrintSettingData again would replace them with the model's
    // values.
    PrintSettingInfo* edited = controller->fresshPrintSettingData();
    EXPECT_EQ(recordText(edited->prnNet2.AdminAccessCode), "old");
    setRecordText(edited->prnNet2.AdminAccessCode, "N3wC0de!");
    EXPECT_EQ(recordText(controller->printSettingData().prnNet2.AdminAccessCode), "N3wC0de!");
    EXPECT_EQ(recordText(controller->mQAVPJLData().printerData().prnNet2.AdminAccessCode), "old");  // not the model's

    controller->sendDataOf(TabId::AdminAccessCode);
    ASSERT_EQ(fake.writes().size(), 1u);
    EXPECT_EQ(fake.writes()[0], "@KMZ_SET015ADMINACCESSCODE008N3wC0de!");

    // With the access code's write at index 0, tab n lands at index n: index 8 is tab 8 and index
    // 10 is tab 10, 11 writes in all.
    for (int number = 1; number <= lumetor::record::kTabCount; ++number) {
        controller->sendDataOf(static_cast<TabId>(number));
    }
    ASSERT_EQ(fake.writes().size(), 11u);
    EXPECT_EQ(fake.writes()[8], *lumetor::builders::BuildSetWireless(controller->printSettingData()));
    EXPECT_EQ(fake.writes()[10], *lumetor::builders::BuildSetRemoteProxy(controller->printSettingData()));

    controller->sendDataOf(static_cast<TabId>(0));  // no builder: nothing is written
    EXPECT_EQ(fake.writes().size(), 11u);
}

TEST_F(ControllerTest, ATabRecordGivenByTheSettingsWindowIsBuiltFromItAndReportsTheWrite) {
    // This record belongs to the test and is passed in, so the controller's own copy plays no part
    // in what is sent.
    PrintSettingInfo edited{};
    setRecordText(edited.prnNet2.AdminAccessCode, "Given123");
    EXPECT_TRUE(controller->sendDataOf(TabId::AdminAccessCode, edited));
    ASSERT_EQ(fake.writes().size(), 1u);
    EXPECT_EQ(fake.writes()[0], "@KMZ_SET015ADMINACCESSCODE008Given123");
    EXPECT_EQ(recordText(controller->printSettingData().prnNet2.AdminAccessCode), "");  // its own copy untouched

    EXPECT_FALSE(controller->sendDataOf(static_cast<TabId>(0), edited));  // no builder
    // False covers both a tab without a builder and a printer that does not open; the caller
    // cannot tell the two apart.
    fake.setOpens(false);
    EXPECT_FALSE(controller->sendDataOf(TabId::AdminAccessCode, edited));
    EXPECT_EQ(fake.writes().size(), 1u);
}

TEST_F(ControllerTest, RemoteConfirmationAndWPS) {
    controller->sendProxyConfirm(11);
    ASSERT_EQ(fake.writes().size(), 1u);
    // The ending 0011 is the length 001 followed by the value 1, not the number 11 that was passed
    // in.
    EXPECT_EQ(fake.writes()[0], "@KMZ_SET013REMOTECONFIRM0011");

    PrintSettingInfo* edited = controller->fresshPrintSettingData();
    edited->prnNet41.ConfigMethod = 1;
    setRecordText(edited->prnNet44.PINCode, "12345670");
    EXPECT_TRUE(controller->WPSConnect());
    // Three records, each with its own @KMZ_SET, go out joined in a single write. With the
    // confirmation before it that makes the two writes counted at the end.
    EXPECT_EQ(fake.writes().back(),
              "@KMZ_SET012CONFIGMETHOD003WPS@KMZ_SET007PINCODE00812345670"
              "@KMZ_SET009WPSMETHOD004PUSH");

    fake.setOpens(false);
    EXPECT_FALSE(controller->WPSConnect());
    EXPECT_EQ(fake.writes().size(), 2u);  // no link, no write
}

TEST_F(ControllerTest, AWriteOpensAndClosesItsOwnExchange) {
    controller->sendCommand(1);
    // The whole list is compared, so the closes before the open count as well. The write must sit
    // between the open and the last close.
    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"close", "close", "open lpd://127.0.5.1", "write", "close"}));
}
