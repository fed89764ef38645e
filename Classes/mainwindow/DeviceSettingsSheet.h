#pragma once
// What the main window needs of the device-settings window: the gate's
// verdict, the system tab's access-code switch, and showing and ending it as
// a sheet on the main window.

class QWidget;

namespace lumetor::mainwindow {

class DeviceSettingsSheet {
public:
    virtual ~DeviceSettingsSheet() = default;
    virtual bool isVisible() const = 0;
    // True: every tab; false: the paper-input tab only.
    virtual void setVerified(bool verified) = 0;
    virtual void setUseAccessCode(bool use) = 0;
    virtual void showAsSheet(QWidget* mainWindow) = 0;
    // Ends any sheet on the settings window, then its own sheet; it then
    // counts as closed, so its next showing reads its tabs again.
    virtual void endSheets() = 0;
};

}  // namespace lumetor::mainwindow
