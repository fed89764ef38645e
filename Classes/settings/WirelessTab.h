#pragma once
// The wireless tab (tab "8"): the printer's wireless state, and its wireless
// settings with the cascade mode -> authentication -> encryption -> the
// fields that encryption needs. The choice between manual setup and WPS sits
// here too; with the WPS row chosen Apply sends nothing, and the WPS
// connection itself is WPSConnection's.
//
// The WPA passphrase and the WEP key are shown in password fields; a WEP key
// in hexadecimal must be hex digits before it is sent.

#include <functional>
#include <string>

#include "FieldTable.h"
#include "PopUpControl.h"
#include "SettingsTab.h"
#include "NetworkControls.h"
#include "RowsControl.h"
#include "TabContext.h"
#include "TabControls.h"

namespace lumetor::settings {

struct WirelessControls {
    // State display.
    TextFieldControl& status;
    TextFieldControl& mac;
    TextFieldControl& communMode;
    TextFieldControl& ssid;
    TextFieldControl& channel;
    TextFieldControl& signalStrength;
    // Settings, each with its label.
    TextFieldControl& setSSID;
    WidgetControl& setSSIDLabel;
    PopUpControl& setCommunMode;
    WidgetControl& setCommunModeLabel;
    PopUpControl& setChannel;
    WidgetControl& setChannelLabel;
    PopUpControl& setAuth;
    WidgetControl& setAuthLabel;
    PopUpControl& setEncryption;
    WidgetControl& setEncryptionLabel;
    TextFieldControl& setWPAPassphrase;
    WidgetControl& setWPAPassphraseLabel;
    PopUpControl& setWEPLength;
    WidgetControl& setWEPLengthLabel;
    PopUpControl& setWEPKeyID;
    WidgetControl& setWEPKeyIDLabel;
    PopUpControl& setWEPFormat;
    WidgetControl& setWEPFormatLabel;
    TextFieldControl& setWEPKey;
    WidgetControl& setWEPKeyLabel;
    // The connection method and WPS.
    RowsControl& connectMethod;
    RowsControl& wpsMethod;
    TextFieldControl& wpsPINCode;
    WidgetControl& wpsKeyLabel;
    WidgetControl& getPINCodeButton;
    WidgetControl& connectButton;
    WidgetControl& connectMethodBox;
    WidgetControl& wpsMethodBox;
};

class WirelessTab final : public SettingsTab {
public:
    using Localize = std::function<std::string(const std::string& key)>;

    static constexpr int kManualRow = 0;
    static constexpr int kWPSRow = 1;
    static constexpr int kPushButtonRow = 0;
    static constexpr int kPINRow = 1;

    WirelessTab(WirelessControls controls, TabContext& context, Localize localize);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;
    CheckResult check() override;
    bool holdsApply() const override { return controls_.connectMethod.selectedRow() == kWPSRow; }

    // The user's choices.
    void CofigurationMethodChanged();
    void WiFiModeChanged();
    void AuthenticationChanged();
    void EncryptionChanged();
    void WEPFormatChanged();
    void WPSMethodChanged();

private:
    void showState(const Record& printer);
    std::optional<std::int64_t> encryption() const { return controls_.setEncryption.selectedTag(); }
    void enableWPA(bool enabled);
    void enableWEP(bool enabled);
    void applyOn();

    WirelessControls controls_;
    TabContext& context_;
    FieldTable fields_;
    Localize localize_;
    bool filling_ = false;
};

}  // namespace lumetor::settings
