// The emulated printer's slow answers to WPS and to the remote-service
// commands: taking such a record changes its wireless or remote-function
// state at once, and again after a scripted delay (connected or never;
// result OK, NG or never). A confirmation clears the command's result.
#pragma once

#include <chrono>
#include <vector>

#include "SettingRecordParser.h"

namespace lumetor::emulator {

class PrinterEmulator;

struct ServiceScript {
    std::chrono::milliseconds delay{500};
    bool wpsConnects = true;
    // 2 OK, 1 NG, 0 never a result.
    int remoteResult = 2;
};

// The script of one started emulator; the default until set, and again once
// the emulator is started anew or gone.
void setServiceScript(const PrinterEmulator& emulator, const ServiceScript& script);

// Called with the entries of each record as they are taken.
void playSettingEntries(PrinterEmulator& emulator, const std::vector<SettingEntry>& entries);

}  // namespace lumetor::emulator
