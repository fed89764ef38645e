// The IPv6 and network tabs in the whole program against the printer
// emulator, offscreen: a changed IPv4 address and the restart prompt, an
// IPv6 apply, an alert e-mail address longer than its first piece applied
// and read back. Each case on its own 127.0.20.x address.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstring>

#include "PrinterEmulator.h"
#include "SettingsProgramTest.h"
#include "Translations.h"

namespace {

using namespace lumetor;

// Where the settings sit in their blocks.
constexpr std::uint8_t kNet1Block = 4, kNet3Block = 6, kNet23Block = 69, kNet31Block = 77, kNet36Block = 82;
// Offsets count bytes from the start of a block and mean something only with the block they are
// paired with in start(): 6 is where the text begins in block 77 but where the prefix length sits
// in block 82.
constexpr std::size_t kDHCPOffset = 63, kIPAddress1Offset = 10, kSubnetMask1Offset = 14, kTextOffset = 6,
                      kWiFiDirectPasswordOffset = 20, kIPv6Offset = 7, kPrefixOffset = 6, kIPv6DNSMethodOffset = 9;

// Copies the bare characters, with no zero byte after them and no look at the block's size. The
// caller must see that offset plus length fits in the block and that the byte after the text is
// already zero if the text is to end there.
void putText(emulator::StatusBlock& block, std::size_t offset, const std::string& text) {
    std::memcpy(block.data() + offset, text.data(), text.size());
}

class NetworkEmulatorTest : public lumetor::testing::SettingsProgramTest {
protected:
    void start(const std::string& address) {
        SettingsProgramTest::start(address, [](emulator::BlockTable& blocks) {
            blocks[kNet1Block][kDHCPOffset] = 0;
            const std::uint8_t address1[] = {10, 0, 0, 7}, mask[] = {255, 0, 0, 0};
            std::memcpy(blocks[kNet3Block].data() + kIPAddress1Offset, address1, 4);
            std::memcpy(blocks[kNet3Block].data() + kSubnetMask1Offset, mask, 4);
            // Nine characters, because the network 1 check refuses a Wi-Fi Direct password shorter
            // than eight when the printer has Wi-Fi. Without this text an Apply that only changes
            // the address could be stopped by the password.
            putText(blocks[kNet23Block], kWiFiDirectPasswordOffset, "direct-pw");
            blocks[kNet36Block][kIPv6Offset] = 1;
            blocks[kNet36Block][kPrefixOffset] = 64;
            blocks[kNet36Block][kIPv6DNSMethodOffset] = 1;
            putText(blocks[kNet31Block], kTextOffset, "2001:db8::5");
        });
    }

    // The window opened on tab `id`, read.
    void openOn(settings::TabId id) {
        ASSERT_NO_FATAL_FAILURE(openSettings());
        child<QTabWidget>("tabView")->setCurrentWidget(window().tabPage(id));
        // The fields hold the printer's values only once reading has ended; anything typed earlier
        // could be overwritten by the fill.
        ASSERT_TRUE(waitFor([&] { return !window().frame().isReading(); }));
        // The offscreen platform hands activation back to no window when the
        // progress sheet ends; typing counts only in the key window.
        window().activateWindow();
        ASSERT_TRUE(waitFor([&] { return window().isActiveWindow(); }));
    }

    // Types as a user would, key by key, so that the field's own input rules take part. Selecting
    // everything first makes the first key replace the old text. No Enter is pressed and the focus
    // stays put, so editingFinished has to be emitted by hand. The closing comparison catches
    // characters that the field dropped or changed.
    void retype(const char* field, const QString& text) {
        auto* edit = child<QLineEdit>(field);
        ASSERT_NE(edit, nullptr) << field;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        emit edit->editingFinished();
        ASSERT_EQ(edit->text(), text) << field;
    }

    // Looks for a box that is visible, not merely present, since a closed message box can remain a
    // child of the window. Null means that no alert is up.
    QMessageBox* shownAlert() {
        for (QMessageBox* alert : window().findChildren<QMessageBox*>())
            if (alert->isVisible()) return alert;
        return nullptr;
    }

    // After tab 4 or 5 the printer must restart: the prompt's button takes the window down.
    void expectRestartPromptThenClose() {
        // The prompt comes some time after the record has arrived, so it is waited for. It must
        // also count as the frame's alert sheet, not just be a box on screen. Clicking its first
        // button has to hide the window, which again is given time to happen.
        ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
        QMessageBox* prompt = shownAlert();
        EXPECT_EQ(prompt->text(), platform::localizedString("IDS_PRINTERRESTART"));
        EXPECT_TRUE(window().frame().isThereAlertSheet());
        ASSERT_FALSE(prompt->buttons().isEmpty());
        prompt->buttons().front()->click();
        EXPECT_TRUE(waitFor([&] { return !window().isVisible(); }));
    }
};

// Looks in the record's applied list. That is a separate question from valueOf, which tells what
// value came with a name.
bool applied(const emulator::ReceivedSettingRecord& record, const std::string& name) {
    return std::find(record.applied.begin(), record.applied.end(), name) != record.applied.end();
}

TEST_F(NetworkEmulatorTest, AChangedIPv4AddressIsSentAndThePrinterMustRestart) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.20.1"));
    openOn(settings::TabId::Network1);
    EXPECT_EQ(child<QLineEdit>("n1IPAddress")->text(), "10.0.0.7");
    EXPECT_EQ(child<QLineEdit>("n1Mask")->text(), "255.0.0.0");
    retype("n1IPAddress", "10.0.0.9");
    EXPECT_TRUE(child<QAbstractButton>("applyButton")->isEnabled());
    EXPECT_TRUE(window().grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-network1.png")));
    child<QAbstractButton>("applyButton")->click();

    ASSERT_TRUE(waitFor([&] { return recordWith("IPADDR").has_value(); }));
    const auto record = *recordWith("IPADDR");
    EXPECT_FALSE(record.broken);
    EXPECT_EQ(valueOf(record, "IPADDR"), "10.0.0.9");
    // Neither the mask nor DHCP was touched. Both still travel with the new address, so the
    // printer gets the IPv4 settings as one set.
    EXPECT_EQ(valueOf(record, "SUBNETMASK"), "255.0.0.0");
    EXPECT_EQ(valueOf(record, "DHCP"), "OFF");
    EXPECT_TRUE(applied(record, "IPADDR"));
    expectRestartPromptThenClose();
}

TEST_F(NetworkEmulatorTest, AnIPv6ApplyIsSentAndThePrinterMustRestart) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.20.2"));
    openOn(settings::TabId::IPv6);
    EXPECT_EQ(child<QLineEdit>("IPv6manualAddress")->text(), "2001:db8::5");
    EXPECT_EQ(child<QLineEdit>("IPv6prefixLength")->text(), "64");
    retype("IPv6manualAddress", "2001:db8::77");
    retype("IPv6prefixLength", "48");
    EXPECT_TRUE(child<QAbstractButton>("applyButton")->isEnabled());
    EXPECT_TRUE(window().grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-ipv6.png")));
    child<QAbstractButton>("applyButton")->click();

    ASSERT_TRUE(waitFor([&] { return recordWith("MANUALADDRESS").has_value(); }));
    const auto record = *recordWith("MANUALADDRESS");
    EXPECT_FALSE(record.broken);
    EXPECT_EQ(valueOf(record, "MANUALADDRESS"), "2001:db8::77");
    EXPECT_EQ(valueOf(record, "PREFIXLENGTH"), "48");
    // The IPv6 switch was not edited either; its state goes out along with the address and the
    // prefix.
    EXPECT_EQ(valueOf(record, "IPV6ACTIVIVATED"), "ON");
    EXPECT_TRUE(applied(record, "MANUALADDRESS"));
    EXPECT_TRUE(applied(record, "PREFIXLENGTH"));
    expectRestartPromptThenClose();
}

TEST_F(NetworkEmulatorTest, AnAlertAddressLongerThanItsFirstPieceIsAppliedAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.20.3"));
    openOn(settings::TabId::Network3);
    const QString address = QStringLiteral("front.desk.alerts@printers.example");  // 34 bytes: 20 + 14
    // With a first piece of 20 bytes the address is cut after "front.desk.alerts@pr" and goes on
    // with "inters.example", so a lost or misplaced second piece changes the text that is read
    // back.
    retype("n3Alert1Email", address);
    retype("n3Alert1DisplayName", QStringLiteral("Front desk"));
    EXPECT_TRUE(child<QAbstractButton>("applyButton")->isEnabled());
    child<QAbstractButton>("applyButton")->click();

    ASSERT_TRUE(waitFor([&] { return recordWith("EMAIL1ADDRESS").has_value(); }));
    const auto record = *recordWith("EMAIL1ADDRESS");
    EXPECT_FALSE(record.broken);
    EXPECT_EQ(valueOf(record, "EMAIL1ADDRESS"), address.toStdString());
    EXPECT_TRUE(applied(record, "EMAIL1ADDRESS"));
    EXPECT_TRUE(applied(record, "EMAIL1NAME"));

    // Looking for an alert while the send is still running would find none and prove nothing, so
    // the end of the send comes first.
    ASSERT_TRUE(waitFor([&] { return !window().frame().isSending(); }));
    EXPECT_EQ(shownAlert(), nullptr) << "no restart for the alert tab";
    // Emptied on purpose: without this the typed address would still be standing in the field, and
    // the comparison after the reload would pass even if nothing had been read back.
    child<QLineEdit>("n3Alert1Email")->clear();
    window().frame().updateTab(settings::TabId::Network3);
    ASSERT_TRUE(waitFor([&] { return !window().frame().isReading(); }));
    EXPECT_EQ(child<QLineEdit>("n3Alert1Email")->text(), address);
    EXPECT_EQ(child<QLineEdit>("n3Alert1DisplayName")->text(), QStringLiteral("Front desk"));
    // The reload fills the fields from the printer, which is no edit, so Apply must be off again.
    EXPECT_FALSE(child<QAbstractButton>("applyButton")->isEnabled());
    EXPECT_TRUE(window().grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-network3.png")));
}

}  // namespace
