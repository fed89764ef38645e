#pragma once
// What the shell needs of the printer link and of the USB printer list. The
// link controller and the USB list are adapted to these, so that the shell is
// tested with fakes and the windows never hold the link themselves.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "PaperInputTab.h"
#include "PrinterChoice.h"
#include "RemoteCommandsLink.h"
#include "SettingsLink.h"
#include "WPSConnection.h"
#include "StatusLink.h"

namespace lumetor::app {

class LinkDelegate {
public:
    virtual ~LinkDelegate() = default;
    // Exactly one of these follows every linkDevice(), on the main thread.
    virtual void linkDeviceSuccessed() = 0;
    virtual void linkDeviceFailed() = 0;
};

class PrinterConnection {
public:
    virtual ~PrinterConnection() = default;
    virtual void setupDeviceURI(const std::string& uri, ConnectionType type) = 0;
    // "" until first set.
    virtual std::string getCurrentURI() const = 0;
    // Returns at once; checks that the printer answers and is supported, then
    // reports to the delegate. `lastPrinter`: the stored printer is tried.
    virtual void linkDevice(bool lastPrinter) = 0;

    // The main window's side of the link; none for a link without status passes.
    virtual mainwindow::StatusLink* statusLink() { return nullptr; }
    virtual void setStatusReports(mainwindow::StatusReports* reports) { (void)reports; }

    // The settings window's side of the link and of the status model; none
    // for a link without one.
    virtual settings::SettingsLink* settingsLink() { return nullptr; }
    virtual const settings::PaperInputTexts* paperInputTexts() { return nullptr; }
    virtual settings::WPSLink* wpsLink() { return nullptr; }
    virtual settings::RemoteCommandsLink* remoteCommandsLink() { return nullptr; }
    // `observer` gets the tab number text of every "updateConfigureTabs", on the main thread.
    virtual void observeConfigureTabs(std::function<void(const std::string& tabId)> observer) { (void)observer; }
};

class UsbPrinterList {
public:
    virtual ~UsbPrinterList() = default;
    // Enumerates anew.
    virtual void detectPrinters(const std::vector<std::string>& supportedModels) = 0;
    virtual std::vector<std::string> printerNames() const = 0;
    // -1 when absent.
    virtual int32_t indexOfPrinter(const std::string& name) const = 0;
    // None outside the list.
    virtual std::optional<std::string> printerURIWithIndex(int64_t index) const = 0;
};

}  // namespace lumetor::app
