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
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>

#include "AppController.h"
#include "Bundle.h"
#include "CommandSheets.h"
#include "DefaultPrinterState.h"
#include "LinkParts.h"
#include "NotificationCenter.h"
#include "PrinterEmulator.h"
#include "ProgramWithStoredPrinter.h"
#include "QtMainThread.h"
#include "QtTestApplication.h"
#include "SettingRecordPeer.h"
#include "SettingsWindow.h"
#include "StepperWidgets.h"
#include "Translations.h"

namespace {

using namespace lumetor;
using namespace lumetor::app;
using lumetor::testing::processEventsUntil;

constexpr std::chrono::milliseconds kPatience{30000};
constexpr char kModel[] = "ORVAN LM 530SN";
// Where the settings of these tests sit in their blocks.
constexpr std::uint8_t kSystemBlock = 1, kInputBlock = 2, kAdminCodeBlock = 5;
constexpr std::size_t kAccessCodeInUseOffset = 57, kAdminCodeOffset = 46, kTray1HorizontalRegOffset = 32;
constexpr std::size_t kAccessCodeWidth = 8;

class MaintenanceSystemEmulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool translated = lumetor::platform::installTranslations(bundle);
        (void)translated;
    }
    void TearDown() override {
        app.reset();
        if (printer) printer->stop();
    }

    void start(const std::string& address, const char* adminCode = nullptr) {
        printer = std::make_unique<emulator::PrinterEmulator>(address);
        ASSERT_TRUE(printer->start(true)) << "cannot serve on " << address;
        printer->editBlocks([adminCode](emulator::BlockTable& blocks) {
            blocks[kInputBlock][kTray1HorizontalRegOffset] = 0xF1;
            if (adminCode != nullptr) {
                blocks[kSystemBlock][kAccessCodeInUseOffset] = 1;
                std::memset(blocks[kAdminCodeBlock].data() + kAdminCodeOffset, 0, kAccessCodeWidth);
                std::memcpy(blocks[kAdminCodeBlock].data() + kAdminCodeOffset, adminCode, std::strlen(adminCode));
            }
        });
        app = lumetor::testing::makeProgramWithStoredPrinter(
            {&bundle, &mainThread, &notifications, &environment, address, dir.filePath("Lumetor.ini"), {kModel}});
        app->start();
        ASSERT_TRUE(waitFor([&] { return app->mainWindow()->isVisible() && app->isMainTimerRunning(); }));
    }

    settings::SettingsWindow& window() { return *app->settingsWindow(); }
    template <typename Widget>
    Widget* child(const char* name) {
        return window().findChild<Widget*>(name);
    }
    settings::PrinterCommands& commands() { return window().findChild<settings::CommandSheets*>()->commands(); }
    QDialog* prompt() { return app->mainWindowController().accessCodeDialog(); }
    static bool waitFor(const std::function<bool()>& done) { return processEventsUntil(done, kPatience); }

    // "Printer Settings...", with `code` typed into the prompt when one is in use.
    void openSettings(const char* code = nullptr) {
        auto* configure = app->mainWindow()->findChild<QAbstractButton*>("printerConfigurationButton");
        ASSERT_NE(configure, nullptr);
        ASSERT_TRUE(waitFor([&] { return configure->isEnabled(); }));
        configure->click();
        if (code != nullptr) {
            ASSERT_TRUE(prompt()->isVisible());
            enterCode(code);
        }
        ASSERT_TRUE(waitFor([&] { return window().isVisible() && !window().frame().isReading(); }));
    }
    void enterCode(const char* code) {
        prompt()->findChild<QLineEdit*>("enteredAccessCodeTextField")->setText(code);
        prompt()->findChild<QAbstractButton*>("okAccessCodeButton")->click();
    }
    void showTab(settings::TabId id) {
        child<QTabWidget>("tabView")->setCurrentWidget(window().tabPage(id));
        ASSERT_TRUE(waitFor([&] { return !window().frame().isReading(); }));
    }
    void choose(QComboBox* box, std::int64_t tag) {
        const int index = box->findData(QVariant::fromValue<qlonglong>(tag));
        ASSERT_GE(index, 0) << tag;
        box->setCurrentIndex(index);
        emit box->activated(index);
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

    std::optional<emulator::ReceivedSettingRecord> recordWith(const std::string& name) const {
        for (const auto& record : emulator::receivedSettingRecords(*printer)) {
            for (const auto& entry : record.entries)
                if (entry.name == name) return record;
        }
        return std::nullopt;
    }
    static std::string valueOf(const emulator::ReceivedSettingRecord& record, const std::string& name) {
        for (const auto& entry : record.entries)
            if (entry.name == name) return entry.value;
        return "(absent)";
    }

    lumetor::platform::Bundle bundle{LUMETOR_TEST_SHARE_DIR};
    lumetor::platform::QtMainThread mainThread;
    lumetor::platform::NotificationCenter notifications{mainThread};
    LinkEnvironment environment;
    QTemporaryDir dir;
    std::unique_ptr<emulator::PrinterEmulator> printer;
    std::unique_ptr<AppController> app;
};

TEST_F(MaintenanceSystemEmulatorTest, TestSheetAndFactoryResetReachThePrinter) {
    start("127.0.19.1");
    openSettings();
    showTab(settings::TabId::Maintenance);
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
    auto* confirmation = window().findChild<QMessageBox*>("factoryResetAlert");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->icon(), QMessageBox::Critical);
    EXPECT_EQ(confirmation->informativeText(), platform::localizedString("IDS_TIP_RESET"));
    confirmation->buttons().at(1)->click();
    ASSERT_TRUE(waitFor([&] { return !commands().isBusy(); }));
    EXPECT_FALSE(window().frame().isThereAlertSheet());

    restore->click();
    confirmation = window().findChild<QMessageBox*>("factoryResetAlert");
    ASSERT_NE(confirmation, nullptr);
    confirmation->findChild<QAbstractButton*>("factoryResetOK")->click();
    ASSERT_TRUE(waitFor([&] { return recordWith("INITIALIZE").has_value(); }));
    EXPECT_EQ(recordWith("INITIALIZE")->raw, "@KMZ_SET010INITIALIZE002ON");
    // The printer's settings are back at their factory values.
    const auto factory = emulator::defaultPrinterState(printer->address()).block(kInputBlock);
    ASSERT_TRUE(factory);
    EXPECT_EQ(printer->block(kInputBlock)->at(kTray1HorizontalRegOffset), factory->at(kTray1HorizontalRegOffset));

    // The restart prompt keeps the window until its button.
    ASSERT_TRUE(waitFor([&] { return !commands().isBusy(); }));
    QMessageBox* restart = nullptr;
    for (auto* alert : window().findChildren<QMessageBox*>())
        if (alert->isVisible() && alert->text() == platform::localizedString("IDS_PRINTERRESTART")) restart = alert;
    ASSERT_NE(restart, nullptr);
    window().frame().close();
    EXPECT_TRUE(window().isVisible());
    restart->buttons().first()->click();
    ASSERT_TRUE(waitFor([&] { return !window().isVisible(); }));
    EXPECT_TRUE(window().frame().windowClosed());
}

TEST_F(MaintenanceSystemEmulatorTest, AChangedAccessCodeIsWhatTheGateThenAccepts) {
    start("127.0.19.2", "oldcode1");
    openSettings("oldcode1");
    showTab(settings::TabId::System);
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
    enterCode("oldcode1");
    auto* refused = prompt()->findChild<QMessageBox*>("accessCodeAlert");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->isVisible());
    refused->buttons().first()->click();
    ASSERT_TRUE(prompt()->isVisible());
    enterCode("newcode2");
    EXPECT_FALSE(prompt()->isVisible());
    EXPECT_EQ(accessCode->currentData().toLongLong(), 1);
    EXPECT_TRUE(changeButton->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>("applyButton")->isEnabled());
}

}  // namespace
