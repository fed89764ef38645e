// The settings window in the whole program against the printer emulator,
// offscreen: opened through "Printer Settings..." and the gate, a paper
// setting changed and applied, the record the printer took, the re-read; the
// printer switched off while the window shows, then the window opened again.
// Each case on its own 127.0.18.x address.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMessageBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>

#include "PrinterEmulator.h"
#include "RemotePage.h"
#include "ServicePlay.h"
#include "SettingRecordPeer.h"
#include "SettingsProgramTest.h"
#include "SettingsWindow.h"
#include "StepperWidgets.h"
#include "WirelessPage.h"

namespace {

using namespace lumetor;

// Where the paper settings sit in their blocks.
constexpr std::uint8_t kGeneralBlock = 127, kInputBlock = 2;
// Byte offsets within kGeneralBlock; the offsets on the next line are within kInputBlock.
constexpr std::size_t kTray1SizeOffset = 45, kTray1TypeOffset = 49, kInstalledOffset = 57;
constexpr std::size_t kTray1UnitOffset = 10, kTray1LengthMMOffset = 12, kTray1WidthMMOffset = 16;
// Set with an OR, so the other bits of the byte keep the emulator's values.
constexpr std::uint8_t kTray2InstalledBit = 0x10;
// The same codes serve as bytes in the printer's block and as the item data of the pop-ups, which
// is why the tests can compare currentData() with them.
constexpr std::int64_t kA4 = 9, kPlain = 1, kCustom = 255;

// Writes the lowest byte first, whatever the byte order of the machine running the test. 210000 is
// 0x00033450 and is stored as 50 34 03 00. The block must have four bytes from offset on.
void putU32(emulator::StatusBlock& block, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

class SettingsEmulatorTest : public lumetor::testing::SettingsProgramTest {
protected:
    // Tray 1 holds plain A4 with its custom size preset to 210000 by 297000. With the unit byte at
    // 1 the window shows the width as "210", so the stored figures are thousandths of a
    // millimetre.
    void start(const std::string& address) {
        SettingsProgramTest::start(address, [](emulator::BlockTable& blocks) {
            blocks[kGeneralBlock][kTray1SizeOffset] = kA4;
            blocks[kGeneralBlock][kTray1TypeOffset] = kPlain;
            blocks[kGeneralBlock][kInstalledOffset] |= kTray2InstalledBit;
            blocks[kInputBlock][kTray1UnitOffset] = 1;
            putU32(blocks[kInputBlock], kTray1WidthMMOffset, 210000);
            putU32(blocks[kInputBlock], kTray1LengthMMOffset, 297000);
        });
    }
    // The tray 1 size entry picks out the record; empty until the printer has taken one.
    std::optional<emulator::ReceivedSettingRecord> paperRecord() const { return recordWith("INTRAY1SIZE"); }
};

TEST_F(SettingsEmulatorTest, ACustomPaperSizeIsAppliedTakenByThePrinterAndReadBack) {
    // A fatal failure inside a helper returns from the helper alone. The wrapper ends the test as
    // well, so the lines below never run without a program or a window.
    ASSERT_NO_FATAL_FAILURE(start("127.0.18.1"));
    ASSERT_NO_FATAL_FAILURE(openSettings());
    auto* size = child<QComboBox>("Tray1PaperSizePopUp");
    EXPECT_EQ(size->currentData().toLongLong(), kA4);
    EXPECT_FALSE(child<QAbstractButton>("applyButton")->isEnabled());
    EXPECT_FALSE(child<QComboBox>("Tray1CustomSizeUnit")->isEnabled());

    // Choosing the custom size is what enables the width field; with A4 the custom controls are
    // off.
    choose(size, kCustom);
    auto* width = child<settings::StepperTextWithUnit>("Tray1CustomSizeHorizontal");
    ASSERT_TRUE(width->isEnabled());
    EXPECT_EQ(width->editField()->text(), "210");
    // Selecting the text first makes the typed digits replace "210" instead of joining it.
    width->editField()->selectAll();
    QTest::keyClicks(width->editField(), "200");
    // QLineEdit emits this on Return or on losing the focus, and typed digits alone cause neither,
    // so the test emits it itself.
    emit width->editField()->editingFinished();
    EXPECT_TRUE(child<QAbstractButton>("applyButton")->isEnabled());
    child<QAbstractButton>("applyButton")->click();

    // The click returns before the printer has the record, so its arrival has to be waited for.
    ASSERT_TRUE(waitFor([&] { return paperRecord().has_value(); }));
    const auto record = *paperRecord();
    EXPECT_FALSE(record.broken);
    EXPECT_EQ(valueOf(record, "INTRAY1SIZE"), "CUSTOM");
    EXPECT_EQ(valueOf(record, "TRAY1CUSTOMSIZEUNIT"), "MM");
    EXPECT_EQ(valueOf(record, "TRAY1CUSTOMWIDTHMM"), "2000");  // tenths of a millimetre
    // The length was not edited but is sent along: 297000 in the block becomes 2970 tenths of a
    // millimetre.
    EXPECT_EQ(valueOf(record, "TRAY1CUSTOMLENGTHMM"), "2970");
    // Taking the record is not enough: each of these names must also be among the entries the
    // printer applied. Their order does not matter.
    for (const char* name : {"INTRAY1SIZE", "TRAY1CUSTOMSIZEUNIT", "TRAY1CUSTOMWIDTHMM", "MEDIATYPETRAY1"}) {
        EXPECT_NE(std::find(record.applied.begin(), record.applied.end(), name), record.applied.end()) << name;
    }

    // A re-read shows what the printer now reports.
    ASSERT_TRUE(waitFor([&] { return !window().frame().isSending(); }));
    // Both waits around this call are needed. The send has to be over before the read is asked
    // for, and the controls already show the chosen values, so the checks below tell something
    // about the printer only once the read has ended.
    window().frame().updateTab(settings::TabId::PaperInput);
    ASSERT_TRUE(waitFor([&] { return !window().frame().isReading(); }));
    EXPECT_EQ(size->currentData().toLongLong(), kCustom);
    EXPECT_EQ(width->editField()->text(), "200");
    EXPECT_FALSE(child<QAbstractButton>("applyButton")->isEnabled());
    EXPECT_TRUE(window().grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-paper-input.png")));
}

// No one closes the window here. The printer falls silent, the program has to notice that and take
// down the window with its progress sheet, and a later opening has to work as the first did.
TEST_F(SettingsEmulatorTest, PrinterSwitchedOffWhileTheWindowShowsThenTheWindowOpensAgain) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.18.2"));
    ASSERT_NO_FATAL_FAILURE(openSettings());
    // All tabs but the remote tab: the emulated printer has a PCL menu and is of machine type 0.
    auto* tabs = child<QTabWidget>("tabView");
    EXPECT_EQ(tabs->count(), 9);
    // Nine tabs have the indexes 0 to 8, so the printer tab is the last one; a page that is not
    // shown answers -1.
    EXPECT_EQ(tabs->indexOf(window().tabPage(settings::TabId::Printer)), 8);
    EXPECT_EQ(tabs->indexOf(window().tabPage(settings::TabId::Remote)), -1);
    emulator::LinkFaults off;
    // The emulator keeps running and merely stops answering, so clearing the faults later brings
    // the same printer back with its blocks unchanged.
    off.silent = true;
    printer->setFaults(off);
    ASSERT_TRUE(waitFor([&] { return !window().isVisible(); }));
    // The hidden window alone would not show that the frame's state was reset. A read flag left on
    // would spoil the next opening.
    EXPECT_TRUE(window().frame().windowClosed());
    EXPECT_FALSE(window().frame().isReading());
    EXPECT_FALSE(window().progressWindow()->isVisible());

    printer->setFaults({});
    // The window can be opened again only after the program has found the printer back, so wait
    // until the main window reports no error.
    ASSERT_TRUE(waitFor([&] { return !app->mainWindowController().updateMainWindowErr(); }));
    printer->clearLogs();
    ASSERT_NO_FATAL_FAILURE(openSettings());
    EXPECT_FALSE(window().frame().windowClosed());
    EXPECT_EQ(child<QComboBox>("Tray1PaperSizePopUp")->currentData().toLongLong(), kA4);
    // Opening a second time must not add the tabs again.
    EXPECT_EQ(tabs->count(), 9);
}

// Blocks of the wireless and remote tabs.
constexpr std::uint8_t kMachineTypeBlock = 72, kRemoteStateBlock = 103, kInstallBlock = 93;
// kReferenceStateOffset is 57 like kInstalledOffset above, but it counts within kRemoteStateBlock,
// a different block.
constexpr std::size_t kWifiSupportOffset = 9, kMachineTypeOffset = 15, kReferenceStateOffset = 57,
                      kInstallIdOffset = 29;
// Replaces the page's own waits and must be set before a run is started.
constexpr settings::WPSWaits kShortWPSWaits{std::chrono::milliseconds(200), std::chrono::milliseconds(20000)};

// Adds what the wireless and remote tabs need to the plain printer of the base class, and the
// handling of the alerts that end their commands.
class DeviceTabsEmulatorTest : public SettingsEmulatorTest {
protected:
    // A printer with Wi-Fi and the remote service, and a request number.
    void startWithServices(const std::string& address, const emulator::ServiceScript& script) {
        // The blocks are edited a second time, on top of the paper settings from start(). That
        // happens before the settings window is opened, so its reads find the services in place.
        ASSERT_NO_FATAL_FAILURE(start(address));
        emulator::setServiceScript(*printer, script);
        printer->editBlocks([](emulator::BlockTable& blocks) {
            blocks[kGeneralBlock][kWifiSupportOffset] |= 1;
            blocks[kMachineTypeBlock][kMachineTypeOffset] = 1;
            // Blocks 72 and 93 are given the general block's first four bytes and, at offset 4,
            // their own number.
            blocks[kMachineTypeBlock][kBlockCodeOffsetInTest] = kMachineTypeBlock;
            std::memcpy(blocks[kMachineTypeBlock].data(), blocks[kGeneralBlock].data(), 4);
            blocks[kInstallBlock][kBlockCodeOffsetInTest] = kInstallBlock;
            std::memcpy(blocks[kInstallBlock].data(), blocks[kGeneralBlock].data(), 4);
            // Five characters without a terminator; the bytes after them stay as they are.
            std::memcpy(blocks[kInstallBlock].data() + kInstallIdOffset, "REQ-1", 5);
        });
    }
    // Changing the tab starts a read, and the controls show the printer's values only when it has
    // ended.
    void showTab(settings::TabId id) {
        child<QTabWidget>("tabView")->setCurrentWidget(window().tabPage(id));
        ASSERT_TRUE(waitFor([&] { return !window().frame().isReading(); }));
    }
    // Presses the button of the alert now showing on the window; answers its text
    // (and keeps its icon in dismissedIcon).
    QString dismissAlert() {
        // Set by the predicate on each try, because the alert may not exist yet when the wait
        // begins.
        QMessageBox* alert = nullptr;
        if (!waitFor([&] {
                alert = window().findChild<QMessageBox*>();
                return alert != nullptr && alert->isVisible();
            })) {
            // No alert came in time. The empty text makes the caller's comparison fail, and
            // dismissedIcon keeps its earlier value.
            return {};
        }
        // Text and icon are taken before the click, since the alert may be gone once its button is
        // pressed.
        const QString text = alert->text();
        dismissedIcon = alert->icon();
        alert->buttons().front()->click();
        // A dismissed alert may be deleted or just hidden, so either ends the wait.
        waitFor([&] { return window().findChild<QMessageBox*>() == nullptr || !alert->isVisible(); });
        return text;
    }
    static constexpr std::size_t kBlockCodeOffsetInTest = 4;
    QMessageBox::Icon dismissedIcon = QMessageBox::NoIcon;
};

TEST_F(DeviceTabsEmulatorTest, AWPSPushButtonRunEndsInSuccess) {
    emulator::ServiceScript script;
    // The late answer leaves the waiting dialog on the screen long enough for the test to see it.
    script.delay = std::chrono::milliseconds(600);
    ASSERT_NO_FATAL_FAILURE(startWithServices("127.0.18.21", script));
    ASSERT_NO_FATAL_FAILURE(openSettings());
    ASSERT_NO_FATAL_FAILURE(showTab(settings::TabId::Wireless));
    window().findChild<settings::WirelessPage*>()->wps()->setWaits(kShortWPSWaits);
    EXPECT_TRUE(window().grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-wireless.png")));
    // This chooses the method; the run starts with the connect button on the next line.
    child<QAbstractButton>("wlConnectWPS")->click();
    child<QAbstractButton>("wlConnectButton")->click();
    // findChild also finds a dialog that is still hidden, so the pointer is good for the
    // visibility checks before and after the run.
    auto* waiting = window().findChild<QDialog*>("WPSConnectWaitingDialog");
    ASSERT_TRUE(waitFor([&] { return waiting->isVisible(); }));
    EXPECT_EQ(dismissAlert(), platform::localizedString("IDS_WPS_SUCCEED"));
    EXPECT_FALSE(window().frame().isWPSConnecting());
    EXPECT_FALSE(waiting->isVisible());
    // The run must have reached the printer as a setting record, with WPS as the configuration
    // method.
    const auto record = recordWith("WPSMETHOD");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(valueOf(*record, "CONFIGMETHOD"), "WPS");
}

// Runs each command through to its alert and checks what is sent back. Result 2 is reported as
// success and confirmed with "0", result 1 as a failed test and confirmed with "1". Result 0 ends
// in the execution failure alert, and nothing is confirmed.
TEST_F(DeviceTabsEmulatorTest, RemoteCommandsReportEachResultAndConfirmIt) {
    struct Case {
        const char* address;
        const char* button;
        int result;
        const char* key;
        QMessageBox::Icon icon;
        // Null where the printer must not receive a confirmation.
        const char* confirmation;
    };
    const Case cases[] = {
        {"127.0.18.22", "proxyReference", 2, "IDS_REMOTE_REFERENCETESTOK", QMessageBox::Information, "0"},
        {"127.0.18.23", "proxyRegistration", 1, "IDS_REMOTE_REGISTRATIONTESTNG", QMessageBox::Warning, "1"},
        {"127.0.18.24", "proxyReference", 0, "IDS_REMOTE_EXECUTEFAILURE", QMessageBox::Critical, nullptr},
    };
    // Every row gets a printer and a program of its own, on its own address, so no record or state
    // carries over.
    for (const Case& c : cases) {
        emulator::ServiceScript script;
        script.delay = std::chrono::milliseconds(300);
        script.remoteResult = c.result;
        ASSERT_NO_FATAL_FAILURE(startWithServices(c.address, script));
        ASSERT_NO_FATAL_FAILURE(openSettings());
        ASSERT_NO_FATAL_FAILURE(showTab(settings::TabId::Remote));
        auto* remote = window().findChild<settings::RemotePage*>();
        // Has to come before the click, which starts the command with the waits then in force.
        remote->commands()->setWaits(
            {std::chrono::milliseconds(200), std::chrono::milliseconds(3000), std::chrono::milliseconds(100)});
        auto* button = child<QAbstractButton>(c.button);
        ASSERT_TRUE(button->isEnabled()) << c.button;
        button->click();
        // The 300 ms delay of the script keeps this window up until the test has seen it.
        ASSERT_TRUE(waitFor([&] { return remote->executingWindow()->isVisible(); })) << c.key;
        EXPECT_EQ(dismissAlert(), platform::localizedString(c.key)) << c.key;
        EXPECT_EQ(dismissedIcon, c.icon) << c.key;
        EXPECT_FALSE(remote->executingWindow()->isVisible());
        // Dismissing the alert is followed by a read. Both flags must be down before the
        // confirmation and the button's new state are looked at.
        ASSERT_TRUE(waitFor([&] { return !window().frame().isThereAlertSheet() && !window().frame().isReading(); }));
        const auto confirm = recordWith("REMOTECONFIRM");
        if (c.confirmation) {
            ASSERT_TRUE(confirm.has_value()) << c.key;
            EXPECT_EQ(valueOf(*confirm, "REMOTECONFIRM"), c.confirmation);
        } else {
            EXPECT_FALSE(confirm.has_value()) << c.key;
        }
        // The reload shows the function idle again once the printer has a result.
        EXPECT_EQ(button->isEnabled(), c.result != 0) << c.key;
        // The program goes first, so that it is no longer talking to the printer when that stops.
        // The next row starts both anew.
        app.reset();
        printer->stop();
    }
}

TEST_F(DeviceTabsEmulatorTest, APrinterThatCannotRunTheCommandRefusesIt) {
    ASSERT_NO_FATAL_FAILURE(startWithServices("127.0.18.25", {}));
    ASSERT_NO_FATAL_FAILURE(openSettings());
    ASSERT_NO_FATAL_FAILURE(showTab(settings::TabId::Remote));
    // Changed after the tab was read, so the button is still enabled from the old state. The
    // command must therefore ask the printer again before it runs, and the alert shows that it
    // did.
    printer->editBlocks([](emulator::BlockTable& blocks) { blocks[kRemoteStateBlock][kReferenceStateOffset] = 1; });
    child<QAbstractButton>("proxyReference")->click();
    EXPECT_EQ(dismissAlert(), platform::localizedString("IDS_REMOTE_EXECUTEFAILURE"));
    // The refusal comes before anything is sent.
    EXPECT_FALSE(recordWith("EXECUTEREFERENCE").has_value());
    ASSERT_TRUE(waitFor([&] { return !window().frame().isThereAlertSheet(); }));
}

TEST_F(DeviceTabsEmulatorTest, AProxyChangeIsAppliedAndReadBack) {
    ASSERT_NO_FATAL_FAILURE(startWithServices("127.0.18.26", {}));
    ASSERT_NO_FATAL_FAILURE(openSettings());
    ASSERT_NO_FATAL_FAILURE(showTab(settings::TabId::Remote));
    // Turns the proxy on, which by itself is a difference from the printer and enables Apply.
    child<QAbstractButton>("proxySwitchButton")->click();
    EXPECT_TRUE(child<QAbstractButton>("applyButton")->isEnabled());
    // 60 + 13 = 73 characters, more than the 52 of the first piece, so the host is split in the
    // blocks and has to be joined again on reading.
    const std::string host = std::string(60, 'h') + ".example.test";
    child<QLineEdit>("proxyServerURL")->setText(QString::fromStdString(host));
    child<QLineEdit>("proxyServerPort")->setText("8080");
    child<QLineEdit>("proxyPassword")->setText("hunter22");
    child<QAbstractButton>("applyButton")->click();
    ASSERT_TRUE(waitFor([&] { return recordWith("HTTPPROXYHOST").has_value(); }));
    const auto record = *recordWith("HTTPPROXYHOST");
    // The record carries the host whole, under one name.
    EXPECT_EQ(valueOf(record, "HTTPPROXYHOST"), host);
    EXPECT_EQ(valueOf(record, "HTTPPROXYUSE"), "ENABLE");
    // Apply on the remote tab reads it again a second later.
    ASSERT_TRUE(waitFor([&] { return !window().frame().isSending(); }));
    // Without this the typed host would satisfy the next wait at once. With the field empty, the
    // text can return only through the read.
    child<QLineEdit>("proxyServerURL")->clear();
    ASSERT_TRUE(waitFor([&] { return child<QLineEdit>("proxyServerURL")->text() == QString::fromStdString(host); }));
    // The host may appear before the read is over, so the other fields are checked after its end.
    ASSERT_TRUE(waitFor([&] { return !window().frame().isReading(); }));
    EXPECT_EQ(child<QLineEdit>("proxyServerPort")->text(), "8080");
    EXPECT_EQ(child<QLineEdit>("proxyPassword")->text(), "hunter22");
    EXPECT_TRUE(child<QCheckBox>("proxySwitchButton")->isChecked());
    EXPECT_TRUE(window().grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-remote.png")));
}

}  // namespace
