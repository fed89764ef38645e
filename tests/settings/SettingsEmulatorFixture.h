#pragma once
// The whole program against the printer emulator, offscreen, for the
// settings window's tests: the printer started on the case's own loopback
// address with the blocks the case needs, the program started with it as its
// stored printer, and the settings window opened through "Printer Settings...".

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QMainWindow>
#include <QTemporaryDir>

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

class SettingsEmulatorFixture : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kPatience{30000};
    static constexpr char kModel[] = "ORVAN LM 530SN";

    void SetUp() override {
        static const bool translated = lumetor::platform::installTranslations(bundle);
        (void)translated;
    }
    void TearDown() override {
        app.reset();
        if (printer) printer->stop();
    }

    // The printer on `address` with `blocks` edited in, and the program started with it.
    void start(const std::string& address, const std::function<void(emulator::BlockTable&)>& blocks) {
        printer = std::make_unique<emulator::PrinterEmulator>(address);
        ASSERT_TRUE(printer->start(true)) << "cannot serve on " << address;
        printer->editBlocks(blocks);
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
    static bool waitFor(const std::function<bool()>& done) { return processEventsUntil(done, kPatience); }

    // "Printer Settings..." with no code in use: the window opens and reads its tab.
    void openSettings() {
        auto* configure = app->mainWindow()->findChild<QAbstractButton*>("printerConfigurationButton");
        ASSERT_NE(configure, nullptr);
        ASSERT_TRUE(waitFor([&] { return configure->isEnabled(); }));
        configure->click();
        ASSERT_TRUE(waitFor([&] { return window().isVisible() && !window().frame().isReading(); }));
    }

    // The first setting record the printer took that holds `name`.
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
    app::LinkEnvironment environment;
    QTemporaryDir dir;
    std::unique_ptr<emulator::PrinterEmulator> printer;
    std::unique_ptr<app::AppController> app;
};

}  // namespace lumetor::testing
