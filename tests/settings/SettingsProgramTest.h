#pragma once
// The fixture of the settings window tests against the printer emulator: the
// whole program over the real link with the emulated printer stored, the
// window's widgets by name, "Printer Settings..." through the gate, and the
// setting records the printer took.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
#include "Translations.h"

namespace lumetor::testing {

class SettingsProgramTest : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kPatience{30000};
    static constexpr char kModel[] = "ORVAN LM 530SN";

    void SetUp() override {
        static const bool translated = platform::installTranslations(bundle);
        (void)translated;
    }
    void TearDown() override {
        app.reset();
        if (printer) printer->stop();
    }

    // Starts the emulator on `address`, lets `setUp` change its blocks, then
    // the program with that printer stored, until the main window shows it.
    void start(const std::string& address, const std::function<void(emulator::BlockTable&)>& setUp) {
        printer = std::make_unique<emulator::PrinterEmulator>(address);
        ASSERT_TRUE(printer->start(true)) << printer->startFailure();
        printer->editBlocks(setUp);
        app = makeProgramWithStoredPrinter(
            {&bundle, &mainThread, &notifications, &environment, address, dir.filePath("Lumetor.ini"), {kModel}});
        app->start();
        ASSERT_TRUE(waitFor([&] { return app->mainWindow()->isVisible() && app->isMainTimerRunning(); }));
    }

    settings::SettingsWindow& window() { return *app->settingsWindow(); }
    template <typename Widget>
    Widget* child(const char* name) {
        return window().findChild<Widget*>(name);
    }
    QDialog* prompt() { return app->mainWindowController().accessCodeDialog(); }
    static bool waitFor(const std::function<bool()>& done) { return processEventsUntil(done, kPatience); }

    // "Printer Settings...", with `code` typed into the prompt when one is in
    // use: the window opens and reads its tab.
    void openSettings(const char* code = nullptr) {
        auto* configure = app->mainWindow()->findChild<QAbstractButton*>("printerConfigurationButton");
        ASSERT_NE(configure, nullptr);
        ASSERT_TRUE(waitFor([&] { return configure->isEnabled(); }));
        configure->click();
        if (code != nullptr) {
            // The prompt shows once the access codes have been read, off the main thread.
            ASSERT_TRUE(waitFor([&] { return prompt() != nullptr && prompt()->isVisible(); }));
            enterCode(code);
        }
        ASSERT_TRUE(waitFor([&] { return window().isVisible() && !window().frame().isReading(); }));
    }
    // Types `code` into the main window's access-code prompt and confirms it.
    void enterCode(const char* code) {
        prompt()->findChild<QLineEdit*>("enteredAccessCodeTextField")->setText(code);
        prompt()->findChild<QAbstractButton*>("okAccessCodeButton")->click();
    }

    // The user's choice of the item with `tag`.
    static void choose(QComboBox* box, std::int64_t tag) {
        const int index = box->findData(QVariant::fromValue<qlonglong>(tag));
        ASSERT_GE(index, 0) << tag;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // The first record the printer took with an entry `name`.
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

    platform::Bundle bundle{LUMETOR_TEST_SHARE_DIR};
    platform::QtMainThread mainThread;
    platform::NotificationCenter notifications{mainThread};
    app::LinkEnvironment environment;
    QTemporaryDir dir;
    std::unique_ptr<emulator::PrinterEmulator> printer;
    std::unique_ptr<app::AppController> app;
};

}  // namespace lumetor::testing
