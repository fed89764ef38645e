#pragma once
// What the shell reads from the bundle at start-up.

#include <QString>
#include <QVariantMap>
#include <string>
#include <vector>

#include "ControlTexts.h"

namespace lumetor::app {

struct AppResources {
    QVariantMap registeredDefaults;            // "AppInfo.plist"
    std::vector<std::string> supportedModels;  // Info.plist "SupportedModels"
    std::vector<std::string> networkIds;       // Info.plist "NETWORK_ID"
    ControlTextTable controlTexts;             // Info.plist "UIStringTable"
    QString shortVersion;                      // Info.plist "CFBundleShortVersionString"
    QString displayName;                       // Info.plist "CFBundleDisplayName"
};

}  // namespace lumetor::app
