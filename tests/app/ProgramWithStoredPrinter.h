#pragma once
// The whole program over the real link, with a network printer stored as the
// last used one and no USB printers: what the window tests against the
// printer emulator start.

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppController.h"
#include "LinkParts.h"

namespace lumetor::testing {

struct StoredPrinterProgram {
    const platform::Bundle* bundle = nullptr;
    platform::MainThreadExecutor* mainThread = nullptr;
    platform::NotificationCenter* notifications = nullptr;
    // Filled here; must outlive the program.
    app::LinkEnvironment* environment = nullptr;
    std::string address;
    QString settingsPath;
    std::vector<std::string> supportedModels;
};

// Stores the printer, then makes the program (not started) with the bundle's
// control texts, so that tagged labels and buttons read as in the program.
// `makeScanWindow` is the scan window the scan button opens; empty: none.
std::unique_ptr<app::AppController> makeProgramWithStoredPrinter(
    const StoredPrinterProgram& program,
    std::function<QDialog*(const std::string& deviceAddress, QWidget* parent)> makeScanWindow = {});

}  // namespace lumetor::testing
