#include "PrinterCommands.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "FieldCollect.h"
#include "RecordText.h"

namespace lumetor::settings {

int testSheetCommand(TestSheet sheet) {
    switch (sheet) {
    case TestSheet::Tray1: return 4;
    case TestSheet::Tray2: return 5;
    case TestSheet::Bypass: return 6;
    case TestSheet::Duplex: return 7;
    }
    // Reached only by a value outside the enumeration, which then prints the tray 1 sheet.
    return 4;
}

void storeAdminAccessCode(const std::string& code, Record& record) {
    record::setRecordTextOf(record.prnNet2.AdminAccessCode, kAccessCodeWidth, code);
}

PrinterCommands::PrinterCommands(SettingsFrame& frame, CommandsView& view, AccessCodeEntries entries,
                                 std::function<Record()> latestRecord, CommandWaits waits)
    : frame_(frame), view_(view), entries_(entries), latestRecord_(std::move(latestRecord)), waits_(waits) {
    frame_.addTeardownStep([this] { teardown(); });
}

void PrinterCommands::teardown() {
    // The new number makes every callback wrapped earlier stale. Those callbacks no longer lower
    // pending_, which is why it can be set to zero here without later going negative.
    ++showing_;
    pending_ = 0;
    closeChangeAccessCodeWindow();
}

// The number is copied when the callback is wrapped and compared when it runs: one wrapped in
// showing 3 does nothing once showing_ is 4.
std::function<void(bool)> PrinterCommands::inThisShowing(std::function<void(bool)> then) {
    return [this, showing = showing_, then = std::move(then)](bool answer) {
        if (showing == showing_) {
            then(answer);
        }
    };
}

void PrinterCommands::run(std::function<bool(SettingsLink&)> exchange, std::function<void(bool)> done) {
    ++pending_;
    frame_.runExchange(std::move(exchange), inThisShowing([this, done = std::move(done)](bool answer) {
                           --pending_;
                           if (done) done(answer);
                       }));
}

// Access is judged by whether the Maintenance tab is among the shown tabs.
bool PrinterCommands::hasFullAccess() const {
    const std::vector<TabId>& shown = frame_.shownTabs();
    return std::ranges::find(shown, TabId::Maintenance) != shown.end();
}

// ---- factory reset ----

void PrinterCommands::restoreToFactoryDefaults() {
    if (!hasFullAccess() || frame_.isThereAlertSheet()) {
        return;
    }
    // Set before the confirmation opens, so a second reset request returns early. Cancelling or a
    // failed write clears it; after a successful write it stays set here while the restart prompt
    // is shown.
    frame_.setIsThereAlertSheet(true);
    view_.confirmFactoryReset(inThisShowing([this](bool confirmed) {
        if (!confirmed) {
            frame_.setIsThereAlertSheet(false);
            return;
        }
        run([](SettingsLink& link) { return link.sendCommand(kFactoryDefaultsCommand); },
            [this](bool written) {
                // The restart prompt only for a printer that took the command.
                if (written) {
                    frame_.showRestartPrompt();
                } else {
                    frame_.setIsThereAlertSheet(false);
                    frame_.showAlert(kSendFailedKey);
                }
            });
    }));
}

// ---- test sheets ----

void PrinterCommands::printTestSheet(TestSheet sheet) {
    const int command = testSheetCommand(sheet);
    run([command](SettingsLink& link) { return link.sendCommand(command); }, {});
}

// ---- access code ----

void PrinterCommands::changeAccessCode() {
    entries_.newAccessCode.clear();
    entries_.ConfirmAccessCode.clear();
    changeSheetOpen_ = true;
    view_.showChangeSheet();
}

void PrinterCommands::closeChangeAccessCodeWindow() {
    entries_.newAccessCode.clear();
    entries_.ConfirmAccessCode.clear();
    if (changeSheetOpen_) {
        // Cleared before the view is called, so a nested call cannot end the sheet twice. Teardown
        // relies on this method being harmless when no sheet is open.
        changeSheetOpen_ = false;
        view_.endChangeSheet();
    }
}

void PrinterCommands::gotoChangeAccessCode() {
    std::string code = entries_.newAccessCode.text();
    std::string confirmation = entries_.ConfirmAccessCode.text();
    const bool accepted = !code.empty() && code == confirmation;
    wipeSecret(confirmation);
    if (!accepted) {
        wipeSecret(code);
        view_.showChangeSheetAlert(kCodeMismatchKey);
        return;
    }
    Record record = latestRecord_();
    storeAdminAccessCode(code, record);
    wipeSecret(code);
    closeChangeAccessCodeWindow();
    run(
        [record, waits = waits_](SettingsLink& link) mutable {
            const bool written = link.sendDataOf(TabId::AdminAccessCode, record);
            // The gate then checks against the code the printer now has.
            for (int read = 0; written && read < waits.accessCodeReads; ++read) {
                if (read > 0) std::this_thread::sleep_for(waits.accessCodeReread);
                if (link.getAccessCodeShowing(record)) break;
            }
            std::memset(record.prnNet2.AdminAccessCode, 0, sizeof record.prnNet2.AdminAccessCode);
            return written;
        },
        [this](bool written) {
            if (!written) {
                frame_.showAlert(kSendFailedKey);
            }
        });
}

}  // namespace lumetor::settings
