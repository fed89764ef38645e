/*
 * Forwards calls made through four abstract interfaces to one printer controller, so code written
 * against any of them reaches the same connection and the same status model. Sending, receiving
 * and connection calls go straight to the controller, while the paper-input texts and the record
 * come from the status model it holds. Nothing is cached, checked or locked here, and results come
 * back as the controller gives them. Calls arrive from both the main thread and a worker thread,
 * so the two share the controller's state.
 */
#pragma once
// The settings window's link, paper-input texts, WPS and remote-service
// commands over the printer link controller and its status model.

#include "DeviceController.h"
#include "PaperInputTab.h"
#include "RemoteCommandsLink.h"
#include "SettingsLink.h"
#include "WPSConnection.h"

namespace lumetor::settings {

class DeviceControllerSettingsLink final : public SettingsLink,
                                           public PaperInputTexts,
                                           public WPSLink,
                                           public RemoteCommandsLink {
public:
    // Only the reference is kept, so the controller must outlive this object.
    explicit DeviceControllerSettingsLink(link::DeviceController& controller) : controller_(controller) {}

    // SettingsLink
    void receiveDataFor(TabId tab) override { controller_.receiveDataFor(tab); }
    int checkPCLMenu() override { return controller_.checkPCLMenu(); }
    int MachineType() override { return controller_.MachineType(); }
    bool sendDataOf(TabId tab, const Record& record) override { return controller_.sendDataOf(tab, record); }
    // This one override fills the slot of both SettingsLink and RemoteCommandsLink, so a change
    // here affects both kinds of caller.
    bool sendCommand(int command) override { return controller_.sendCommand(command); }
    // Of the whole sent record, only the administrator access code is passed on.
    bool getAccessCodeShowing(const Record& sent) override {
        return controller_.getAccessCodeShowing(sent.prnNet2.AdminAccessCode);
    }
    // Returned by value: the caller gets its own Record, and editing it does not change the
    // model's.
    Record printerData() override { return controller_.mQAVPJLData().printerData(); }

    // PaperInputTexts (main thread)
    int marketingArea() const override { return controller_.mQAVPJLData().marketingArea(); }
    std::string paperSizeKey(unsigned code) const override { return controller_.mQAVPJLData().paperSizeString(code); }
    std::string paperTypeKey(unsigned code) const override { return controller_.mQAVPJLData().paperTypeString(code); }
    std::optional<std::string> trayPriorityKey(int code) const override {
        return controller_.mQAVPJLData().trayPriorityString(code);
    }
    std::optional<std::string> bypassPriorityKey(int code) const override {
        return controller_.mQAVPJLData().bypassPriorityString(code);
    }

    // WPSLink (worker thread)
    bool getPINCode() override { return controller_.getPINCode(); }
    bool WPSConnect(const Record& edited) override { return controller_.WPSConnect(edited); }
    int isWiFiConnected() override { return controller_.isWiFiConnected(); }

    // RemoteCommandsLink (worker thread); its sendCommand is the SettingsLink one
    int checkProxyFuncState(int command) override { return controller_.checkProxyFuncState(command); }
    int checkProxCommandResult(int command) override { return controller_.checkProxCommandResult(command); }
    void sendProxyConfirm(int command) override { controller_.sendProxyConfirm(command); }

private:
    link::DeviceController& controller_;
};

}  // namespace lumetor::settings
