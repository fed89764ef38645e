// The maintenance and system tabs in the whole program against the printer
// emulator, offscreen: a registration test sheet and the factory reset with
// the records the printer took, a system setting applied, and an access code
// changed that the gate then accepts while it refuses the old one; each tab
// with its screenshot. Each case on its own 127.0.19.x address.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>

#include "AlertRoom.h"
#include "CommandSheets.h"
#include "DefaultPrinterState.h"
#include "PrinterEmulator.h"
#include "SettingRecordPeer.h"
#include "SettingsProgramTest.h"
#include "SettingsWindow.h"
#include "StepperWidgets.h"
#include "Translations.h"

namespace {

using namespace lumetor;

// Where the settings of these tests sit in their blocks.
constexpr std::uint8_t kSystemBlock = 1, kInputBlock = 2, kAdminCodeBlock = 5;
constexpr std::size_t kAccessCodeInUseOffset = 57, kAdminCodeOffset = 46, kTray1HorizontalRegOffset = 32;
constexpr std::size_t kAccessCodeWidth = 8;

class MaintenanceSystemEmulatorTest : public lumetor::testing::SettingsProgramTest {
protected:
    // The printer with a tray-1 registration of -15, and with `adminCode` in use when one is given.
    void start(const std::string& address, const char* adminCode = nullptr) {
        SettingsProgramTest::start(address, [adminCode](emulator::BlockTable& blocks) {
            blocks[kInputBlock][kTray1HorizontalRegOffset] = 0xF1;
            if (adminCode != nullptr) {
                blocks[kSystemBlock][kAccessCodeInUseOffset] = 1;
                std::memset(blocks[kAdminCodeBlock].data() + kAdminCodeOffset, 0, kAccessCodeWidth);
                std::memcpy(blocks[kAdminCodeBlock].data() + kAdminCodeOffset, adminCode, std::strlen(adminCode));
            }
        });
    }

    // The alert on the window that shows now (an ended one may wait for its deletion).
    QMessageBox* shownAlert(const std::function<bool(QMessageBox*)>& which) {
        for (auto* alert : window().findChildren<QMessageBox*>())
            if (alert->isVisible() && which(alert)) return alert;
        return nullptr;
    }
    QMessageBox* confirmation() {
        return shownAlert([](QMessageBox* alert) { return alert->objectName() == "factoryResetAlert"; });
    }

    settings::PrinterCommands& commands() { return window().findChild<settings::CommandSheets*>()->commands(); }
    void showTab(settings::TabId id) {
        child<QTabWidget>("tabView")->setCurrentWidget(window().tabPage(id));
        ASSERT_TRUE(waitFor([&] { return !window().frame().isReading(); }));
    }
    void screenshot(const char* name) {
        const QString path = QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/") + QLatin1String(name);
        EXPECT_TRUE(window().grab().save(path)) << path.toStdString();
    }
    // Every control of a tab page is named for screen readers.
    void expectAccessibleNames(settings::TabId id) {
        QWidget* page = window().tabPage(id);
        for (QWidget* control : page->findChildren<QWidget*>()) {
            const bool isControl = qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
                                   qobject_cast<QAbstractButton*>(control);
            if (isControl) {
                EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
            }
        }
    }
};

TEST_F(MaintenanceSystemEmulatorTest, TestSheetAndFactoryResetReachThePrinter) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.19.1"));
    ASSERT_NO_FATAL_FAILURE(openSettings());
    ASSERT_NO_FATAL_FAILURE(showTab(settings::TabId::Maintenance));
    auto* tray1 = child<settings::StepperField>("Tray1RegistrationHorizontal");
    EXPECT_EQ(tray1->editField()->text(), "-15");
    expectAccessibleNames(settings::TabId::Maintenance);
    screenshot("settings-maintenance.png");

    child<QAbstractButton>("Tray1PrintTestSheet")->click();
    ASSERT_TRUE(waitFor([&] { return recordWith("TESTPAGE").has_value(); }));
    EXPECT_EQ(recordWith("TESTPAGE")->raw, "@KMZ_SET008TESTPAGE010CRREGTRAY1");
    EXPECT_FALSE(child<QAbstractButton>("applyButton")->isEnabled());

    // The confirmation's second button sends nothing.
    auto* restore = child<QAbstractButton>("restoreFactoryDefaultsButton");
    restore->click();
    ASSERT_NE(confirmation(), nullptr);
    // The critical style's caution sign: a warning, not an error.
    EXPECT_EQ(confirmation()->icon(), QMessageBox::Warning);
    lumetor::testing::expectTextHasRoom(*confirmation());
    EXPECT_EQ(confirmation()->informativeText(), platform::localizedString("IDS_TIP_RESET"));
    EXPECT_TRUE(confirmation()->grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-factory-reset.png")));
    confirmation()->buttons().at(1)->click();
    ASSERT_TRUE(waitFor([&] { return !commands().isBusy(); }));
    EXPECT_FALSE(window().frame().isThereAlertSheet());

    restore->click();
    ASSERT_NE(confirmation(), nullptr);
    confirmation()->findChild<QAbstractButton*>("factoryResetOK")->click();
    ASSERT_TRUE(waitFor([&] { return recordWith("INITIALIZE").has_value(); }));
    EXPECT_EQ(recordWith("INITIALIZE")->raw, "@KMZ_SET010INITIALIZE002ON");
    // The printer's settings are back at their factory values.
    const auto factory = emulator::defaultPrinterState(printer->address()).block(kInputBlock);
    ASSERT_TRUE(factory);
    EXPECT_EQ(printer->block(kInputBlock)->at(kTray1HorizontalRegOffset), factory->at(kTray1HorizontalRegOffset));

    // The restart prompt keeps the window until its button.
    ASSERT_TRUE(waitFor([&] { return !commands().isBusy(); }));
    QMessageBox* restart =
        shownAlert([](QMessageBox* alert) { return alert->text() == platform::localizedString("IDS_PRINTERRESTART"); });
    ASSERT_NE(restart, nullptr);
    window().frame().close();
    EXPECT_TRUE(window().isVisible());
    restart->buttons().first()->click();
    ASSERT_TRUE(waitFor([&] { return !window().isVisible(); }));
    EXPECT_TRUE(window().frame().windowClosed());
}

TEST_F(MaintenanceSystemEmulatorTest, AChangedAccessCodeIsWhatTheGateThenAccepts) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.19.2", "oldcode1"));
    ASSERT_NO_FATAL_FAILURE(openSettings("oldcode1"));
    ASSERT_NO_FATAL_FAILURE(showTab(settings::TabId::System));
    auto* accessCode = child<QComboBox>("accessCode");
    auto* changeButton = child<QAbstractButton>("ChangeAccessCodeButton");
    EXPECT_EQ(accessCode->currentData().toLongLong(), 1);
    EXPECT_TRUE(changeButton->isEnabled());
    EXPECT_EQ(child<QComboBox>("language")->count(), 22);
    expectAccessibleNames(settings::TabId::System);
    screenshot("settings-system.png");

    // A system setting applied reaches the printer as its record. Typing
    // counts while the window is key, which the prompt before it was.
    window().activateWindow();
    ASSERT_TRUE(waitFor([&] { return window().isActiveWindow(); }));
    auto* density = child<settings::StepperField>("imageDensityAdjustment");
    density->editField()->selectAll();
    QTest::keyClicks(density->editField(), "2");
    emit density->editField()->editingFinished();
    ASSERT_TRUE(child<QAbstractButton>("applyButton")->isEnabled());
    child<QAbstractButton>("applyButton")->click();
    ASSERT_TRUE(waitFor([&] { return recordWith("ADJUSTIMAGEDENSITY").has_value(); }));
    EXPECT_EQ(valueOf(*recordWith("ADJUSTIMAGEDENSITY"), "ADJUSTIMAGEDENSITY"), "2");
    EXPECT_EQ(valueOf(*recordWith("ADJUSTIMAGEDENSITY"), "ACCESSCODE"), "ON");
    ASSERT_TRUE(waitFor([&] { return !window().frame().isSending(); }));

    // The change sheet refuses differing codes and keeps them for another try.
    changeButton->click();
    QDialog* sheet = window().findChild<settings::CommandSheets*>()->changeSheet();
    ASSERT_TRUE(sheet->isVisible());
    auto* newCode = sheet->findChild<QLineEdit*>("newAccessCode");
    auto* confirmCode = sheet->findChild<QLineEdit*>("ConfirmAccessCode");
    EXPECT_EQ(newCode->echoMode(), QLineEdit::Password);
    QTest::keyClicks(newCode, "newcode2");
    QTest::keyClicks(confirmCode, "newcode3");
    EXPECT_EQ(sheet->windowTitle(), platform::localizedString("IDS_SYS_CHANGECODE_TITLE"));
    EXPECT_TRUE(sheet->grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-change-access-code.png")));
    sheet->findChild<QAbstractButton*>("okChangeButton")->click();
    auto* mismatch = sheet->findChild<QMessageBox*>("accessCodeMismatchAlert");
    ASSERT_NE(mismatch, nullptr);
    mismatch->buttons().first()->click();
    EXPECT_TRUE(sheet->isVisible());
    confirmCode->clear();
    QTest::keyClicks(confirmCode, "newcode2");
    sheet->findChild<QAbstractButton*>("okChangeButton")->click();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(newCode->text().isEmpty());
    EXPECT_TRUE(confirmCode->text().isEmpty());
    ASSERT_TRUE(waitFor([&] { return recordWith("ADMINACCESSCODE").has_value(); }));
    EXPECT_EQ(recordWith("ADMINACCESSCODE")->raw, "@KMZ_SET015ADMINACCESSCODE008newcode2");
    ASSERT_TRUE(waitFor([&] { return !commands().isBusy(); }));

    // Switching the code's use off and on again asks for the code: the old one is refused.
    choose(accessCode, 0);
    EXPECT_FALSE(changeButton->isEnabled());
    EXPECT_FALSE(prompt()->isVisible());
    choose(accessCode, 1);
    ASSERT_TRUE(prompt()->isVisible());
    ASSERT_NO_FATAL_FAILURE(enterCode("oldcode1"));
    auto* refused = prompt()->findChild<QMessageBox*>("accessCodeAlert");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->isVisible());
    refused->buttons().first()->click();
    ASSERT_TRUE(prompt()->isVisible());
    ASSERT_NO_FATAL_FAILURE(enterCode("newcode2"));
    EXPECT_FALSE(prompt()->isVisible());
    EXPECT_EQ(accessCode->currentData().toLongLong(), 1);
    EXPECT_TRUE(changeButton->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>("applyButton")->isEnabled());
}

}  // namespace
