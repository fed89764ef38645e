#include "AlertIcons.h"

#include "PrinterCommands.h"
#include "PrinterTab.h"
#include "RemoteCommands.h"
#include "SettingsFrame.h"
#include "WPSConnection.h"

#include <string_view>

namespace lumetor::settings {

namespace {

struct KeyIcon {
    std::string_view key;
    QMessageBox::Icon icon;
};

constexpr KeyIcon kKeyIcons[] = {
    {kSendFailedKey, QMessageBox::Critical},     {kRemoteExecuteFailureKey, QMessageBox::Critical},
    {kWPSFailedKey, QMessageBox::Critical},      {kFormatErrorKey, QMessageBox::Warning},
    {kFontSizeWarningKey, QMessageBox::Warning}, {kCodeMismatchKey, QMessageBox::Warning},
};

// A remote test that ran and reports "not good" ("IDS_REMOTE_...TESTNG").
constexpr std::string_view kRemoteResultNotGood = "TESTNG";

}  // namespace

QMessageBox::Icon alertIconForKey(const std::string& key) {
    for (const KeyIcon& entry : kKeyIcons) {
        if (entry.key == key) return entry.icon;
    }
    if (key.ends_with(kRemoteResultNotGood)) return QMessageBox::Warning;
    return QMessageBox::Information;
}

}  // namespace lumetor::settings
