#pragma once
// The commands of the settings window that act on the printer at once,
// without Apply: the factory reset (confirmation, write, restart prompt, the
// window taken down), the four registration test sheets, and the change of
// the administrator access code. Each write runs on the window's worker.
//
// The factory reset needs full access: it would also clear the printer's
// access code. After a new code is written the access-code blocks are read
// again, so that the next prompt checks against the new code. The entries of
// the change sheet are cleared after every use and never logged.

#include <chrono>
#include <cstdint>
#include <functional>

#include "SettingsFrame.h"
#include "TabControls.h"

namespace lumetor::settings {

enum class TestSheet { Tray1, Tray2, Bypass, Duplex };

// The link's command numbers.
int testSheetCommand(TestSheet sheet);
inline constexpr int kFactoryDefaultsCommand = 8;
inline constexpr std::size_t kAccessCodeWidth = 8;

inline constexpr char kCodeMismatchKey[] = "IDS_ERR_ACCESSCODENOMATCH";

// After a new code is written the printer may still report the old one for a
// moment: the codes are read again until it reports the new one, this often.
struct CommandWaits {
    std::chrono::milliseconds accessCodeReread{200};
    int accessCodeReads = 5;
};

// The sheets and alerts of these commands.
class CommandsView {
public:
    virtual ~CommandsView() = default;
    // The critical confirmation "IDS_TITLE_INFORMATION" / "IDS_TIP_RESET"
    // with "IDOK" and "IDC_BTN_CANCEL"; `done(true)` for "IDOK".
    virtual void confirmFactoryReset(std::function<void(bool confirmed)> done) = 0;
    // The change sheet, its entries empty and the first one focused.
    virtual void showChangeSheet() = 0;
    // Ends the change sheet (an alert on it first).
    virtual void endChangeSheet() = 0;
    // An informational alert on the change sheet, which stays open.
    virtual void showChangeSheetAlert(const std::string& key) = 0;
};

struct AccessCodeEntries {
    SecretField& newAccessCode;
    SecretField& ConfirmAccessCode;
};

// The new code's record field: zeros, then the code's first bytes, at most 8.
void storeAdminAccessCode(const std::string& code, Record& record);

class PrinterCommands {
public:
    PrinterCommands(SettingsFrame& frame, CommandsView& view, AccessCodeEntries entries,
                    std::function<Record()> latestRecord, CommandWaits waits = {});

    void restoreToFactoryDefaults();
    void printTestSheet(TestSheet sheet);
    void changeAccessCode();
    void gotoChangeAccessCode();
    void cancelChangeAccessCode() { closeChangeAccessCodeWindow(); }
    void closeChangeAccessCodeWindow();

    bool isChangeSheetOpen() const { return changeSheetOpen_; }
    // True while a command's exchange has not come back.
    bool isBusy() const { return pending_ > 0; }

private:
    bool hasFullAccess() const;
    void teardown();
    // Runs `then` only while the showing it was made in lasts.
    std::function<void(bool)> inThisShowing(std::function<void(bool)> then);
    void run(std::function<bool(SettingsLink&)> exchange, std::function<void(bool)> done);

    SettingsFrame& frame_;
    CommandsView& view_;
    AccessCodeEntries entries_;
    std::function<Record()> latestRecord_;
    CommandWaits waits_;
    bool changeSheetOpen_ = false;
    std::uint64_t showing_ = 0;
    int pending_ = 0;
};

}  // namespace lumetor::settings
