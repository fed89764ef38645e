#pragma once
// The scan window as the program makes it for the main window: the scan
// engine's "FILENUMBER" and other numbers kept in the program's preferences,
// the bundle, the shared presets store and the program's name for its
// notifications.

#include "IntegerPreferences.h"
#include "MainThread.h"
#include "QZAppInfo.h"

#include <QDialog>

#include <string>

namespace lumetor::platform {
class Bundle;
}

namespace lumetor::app {

// The engine's numbers in the program's preferences.
class AppIntegerPreferences : public imaging::IntegerPreferences {
public:
    explicit AppIntegerPreferences(prefs::QZAppInfo& appInfo) : appInfo_(appInfo) {}
    std::optional<int> integerForKey(const std::string& key) const override;
    void setIntegerForKey(const std::string& key, int value) override;

private:
    prefs::QZAppInfo& appInfo_;
};

// A new scan window on `parent` for the printer at `deviceAddress`, its scanner-type query started.
QDialog* makeScanWindow(const std::string& deviceAddress, QWidget* parent, platform::MainThreadExecutor& mainThread,
                        imaging::IntegerPreferences& preferences, const platform::Bundle& bundle,
                        const QString& displayName);

}  // namespace lumetor::app
