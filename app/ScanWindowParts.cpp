/*
 * Adapts the program's preferences to the scan engine's integer store, and builds the scan window
 * from the services the program passes in.
 */
#include "ScanWindowParts.h"

#include "ScanWindowController.h"

namespace lumetor::app {

// A stored 0 comes back as 0, while a missing key or a value that doesn't convert gives nullopt:
// text "12" yields 12, "abc" yields nothing.
std::optional<int> AppIntegerPreferences::integerForKey(const std::string& key) const {
    const QVariant value = appInfo_.valueForKey(QString::fromStdString(key));
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (!value.isValid() || !isNumber) return std::nullopt;
    return number;
}

void AppIntegerPreferences::setIntegerForKey(const std::string& key, int value) {
    appInfo_.setIntValue(value, QString::fromStdString(key));
}

QDialog* makeScanWindow(const std::string& deviceAddress, QWidget* parent, platform::MainThreadExecutor& mainThread,
                        imaging::IntegerPreferences& preferences, const platform::Bundle& bundle,
                        const QString& displayName) {
    scanwindow::ScanWindowEnvironment environment;
    // The environment carries addresses, not copies, so these three objects must outlive the
    // window's use of them.
    environment.mainThread = &mainThread;
    environment.preferences = &preferences;
    environment.bundle = &bundle;
    environment.displayName = displayName;
    auto* window = new scanwindow::ScanWindowController(std::move(environment), parent);
    window->setDeviceURL(deviceAddress);
    return window;
}

}  // namespace lumetor::app
