// The settings window in the whole program against the printer emulator,
// offscreen: opened through "Printer Settings..." and the gate, a paper
// setting changed and applied, the record the printer took, the re-read; the
// printer switched off while the window shows, then the window opened again.
// Each case on its own 127.0.18.x address.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>

#include "AppController.h"
#include "Bundle.h"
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
// Where the paper settings sit in their blocks.
constexpr std::uint8_t kGeneralBlock = 127, kInputBlock = 2;
constexpr std::size_t kTray1SizeOffset = 45, kTray1TypeOffset = 49, kInstalledOffset = 57;
constexpr std::size_t kTray1UnitOffset = 10, kTray1LengthMMOffset = 12, kTray1WidthMMOffset = 16;
constexpr std::uint8_t kTray2InstalledBit = 0x10;
constexpr std::int64_t kA4 = 9, kPlain = 1, kCustom = 255;

void putU32(emulator::StatusBlock& block, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

class SettingsEmulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool translated = lumetor::platform::installTranslations(bundle);
        (void)translated;
    }
    void TearDown() override {
        app.reset();
        if (printer) printer->stop();
    }

    void start(const std::string& address) {
        printer = std::make_unique<emulator::PrinterEmulator>(address);
        ASSERT_TRUE(printer->start(true)) << "cannot serve on " << address;
        printer->editBlocks([](emulator::BlockTable& blocks) {
            blocks[kGeneralBlock][kTray1SizeOffset] = kA4;
            blocks[kGeneralBlock][kTray1TypeOffset] = kPlain;
            blocks[kGeneralBlock][kInstalledOffset] |= kTray2InstalledBit;
            blocks[kInputBlock][kTray1UnitOffset] = 1;
            putU32(blocks[kInputBlock], kTray1WidthMMOffset, 210000);
            putU32(blocks[kInputBlock], kTray1LengthMMOffset, 297000);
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
    static bool waitFor(const std::function<bool()>& done) { return processEventsUntil(done, kPatience); }

    // "Printer Settings..." with no code in use: the window opens and reads its tab.
    void openSettings() {
        auto* configure = app->mainWindow()->findChild<QAbstractButton*>("printerConfigurationButton");
        ASSERT_NE(configure, nullptr);
        ASSERT_TRUE(waitFor([&] { return configure->isEnabled(); }));
        configure->click();
        ASSERT_TRUE(waitFor([&] { return window().isVisible() && !window().frame().isReading(); }));
    }

    void choose(QComboBox* box, std::int64_t tag) {
        const int index = box->findData(QVariant::fromValue<qlonglong>(tag));
        ASSERT_GE(index, 0) << tag;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    std::optional<emulator::ReceivedSettingRecord> paperRecord() const {
        for (const auto& record : emulator::receivedSettingRecords(*printer)) {
            for (const auto& entry : record.entries)
                if (entry.name == "INTRAY1SIZE") return record;
        }
        return std::nullopt;
    }

    lumetor::platform::Bundle bundle{LUMETOR_TEST_SHARE_DIR};
    lumetor::platform::QtMainThread mainThread;
    lumetor::platform::NotificationCenter notifications{mainThread};
    LinkEnvironment environment;
    QTemporaryDir dir;
    std::unique_ptr<emulator::PrinterEmulator> printer;
    std::unique_ptr<AppController> app;
};

std::string valueOf(const emulator::ReceivedSettingRecord& record, const std::string& name) {
    for (const auto& entry : record.entries)
        if (entry.name == name) return entry.value;
    return "(absent)";
}

TEST_F(SettingsEmulatorTest, ACustomPaperSizeIsAppliedTakenByThePrinterAndReadBack) {
    start("127.0.18.1");
    openSettings();
    auto* size = child<QComboBox>("Tray1PaperSizePopUp");
    EXPECT_EQ(size->currentData().toLongLong(), kA4);
    EXPECT_FALSE(child<QAbstractButton>("applyButton")->isEnabled());
    EXPECT_FALSE(child<QComboBox>("Tray1CustomSizeUnit")->isEnabled());

    choose(size, kCustom);
    auto* width = child<settings::StepperTextWithUnit>("Tray1CustomSizeHorizontal");
    ASSERT_TRUE(width->isEnabled());
    EXPECT_EQ(width->editField()->text(), "210");
    width->editField()->selectAll();
    QTest::keyClicks(width->editField(), "200");
    emit width->editField()->editingFinished();
    EXPECT_TRUE(child<QAbstractButton>("applyButton")->isEnabled());
    child<QAbstractButton>("applyButton")->click();

    ASSERT_TRUE(waitFor([&] { return paperRecord().has_value(); }));
    const auto record = *paperRecord();
    EXPECT_FALSE(record.broken);
    EXPECT_EQ(valueOf(record, "INTRAY1SIZE"), "CUSTOM");
    EXPECT_EQ(valueOf(record, "TRAY1CUSTOMSIZEUNIT"), "MM");
    EXPECT_EQ(valueOf(record, "TRAY1CUSTOMWIDTHMM"), "2000");  // tenths of a millimetre
    EXPECT_EQ(valueOf(record, "TRAY1CUSTOMLENGTHMM"), "2970");
    for (const char* name : {"INTRAY1SIZE", "TRAY1CUSTOMSIZEUNIT", "TRAY1CUSTOMWIDTHMM", "MEDIATYPETRAY1"}) {
        EXPECT_NE(std::find(record.applied.begin(), record.applied.end(), name), record.applied.end()) << name;
    }

    // A re-read shows what the printer now reports.
    ASSERT_TRUE(waitFor([&] { return !window().frame().isSending(); }));
    window().frame().updateTab(settings::TabId::PaperInput);
    ASSERT_TRUE(waitFor([&] { return !window().frame().isReading(); }));
    EXPECT_EQ(size->currentData().toLongLong(), kCustom);
    EXPECT_EQ(width->editField()->text(), "200");
    EXPECT_FALSE(child<QAbstractButton>("applyButton")->isEnabled());
    EXPECT_TRUE(window().grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-paper-input.png")));
}

TEST_F(SettingsEmulatorTest, PrinterSwitchedOffWhileTheWindowShowsThenTheWindowOpensAgain) {
    start("127.0.18.2");
    openSettings();
    // All tabs but the remote tab: the emulated printer has a PCL menu and is of machine type 0.
    auto* tabs = child<QTabWidget>("tabView");
    EXPECT_EQ(tabs->count(), 9);
    EXPECT_EQ(tabs->indexOf(window().tabPage(settings::TabId::Printer)), 8);
    EXPECT_EQ(tabs->indexOf(window().tabPage(settings::TabId::Remote)), -1);
    emulator::LinkFaults off;
    off.silent = true;
    printer->setFaults(off);
    ASSERT_TRUE(waitFor([&] { return !window().isVisible(); }));
    EXPECT_TRUE(window().frame().windowClosed());
    EXPECT_FALSE(window().frame().isReading());
    EXPECT_FALSE(window().progressWindow()->isVisible());

    printer->setFaults({});
    ASSERT_TRUE(waitFor([&] { return !app->mainWindowController().updateMainWindowErr(); }));
    printer->clearLogs();
    openSettings();
    EXPECT_FALSE(window().frame().windowClosed());
    EXPECT_EQ(child<QComboBox>("Tray1PaperSizePopUp")->currentData().toLongLong(), kA4);
    EXPECT_EQ(tabs->count(), 9);
}

}  // namespace
