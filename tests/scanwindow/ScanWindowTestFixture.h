#pragma once
// What the scan window's offscreen tests share: the emulated scanner on the
// test's own loopback address, a window opened on it with short waits and a
// store on a file of the test's own (each opening a new store on that file,
// as a new run of the program would), and the controls found by name.
#include "EngineDoubles.h"
#include "ScannerPeer.h"
#include "ScratchFolder.h"

#include "QtMainThread.h"
#include "ScanWindowController.h"
#include "UserConfigCoreData.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace lumetor::scanwindow {

// How long an opening waits for the scanner to tell its type.
constexpr auto kScannerAnswerPatience = std::chrono::milliseconds(20'000);
// How long a test waits for a job to reach a step or its end.
constexpr auto kJobPatience = std::chrono::milliseconds(20'000);

// A job whose second block stalls for a second, so that the test can act
// (cancel, press Escape) while it runs.
emulator::ScannerPeerFaults stallingAtTheSecondBlock();

class ScanWindowTestFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the emulated scanner at `address`.
    void startScanner(const char* address, emulator::ScannerPeerFaults faults = {});
    // Opens the window on the scanner; `adjust` may change its environment first.
    void openWindow(const std::function<void(ScanWindowEnvironment&)>& adjust = {}, bool waitForScanner = true);
    std::filesystem::path storeFile() const { return storeFolder_.path() / "presets.sqlite"; }

    template <class T = QWidget>
    T* child(const char* name) const {
        T* found = window_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
    // Chooses the item with the tag as the user does.
    void choose(const char* popUp, int64_t tag);
    // Under build/.
    void saveScreenshot(QWidget* widget, const char* name) const;
    void saveScreenshot(const char* name) const { saveScreenshot(window_.get(), name); }

    platform::QtMainThread mainThread_;
    testing::MemoryPreferences preferences_;
    platform::Bundle bundle_{LUMETOR_TEST_SHARE_DIR};
    testing::ScratchFolder storeFolder_;
    testing::ScratchFolder temporaryFolder_;
    std::string address_;
    std::unique_ptr<emulator::ScannerPeer> peer_;
    std::unique_ptr<scan::UserConfigCoreData> store_;
    std::unique_ptr<ScanWindowController> window_;
    bool active_ = true;  // whether the program counts as the active one
};

}  // namespace lumetor::scanwindow
