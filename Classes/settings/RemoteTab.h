#pragma once
// The remote tab (tab "10"): the HTTP proxy through which the printer reaches
// the remote-service gateway (on or off, host, port, user name, password),
// the installation request number, the gateway location (shown only), and
// which of the three remote-service commands are available. The password is
// shown in a password field and kept nowhere but in the record sent.

#include "FieldTable.h"
#include "SettingsTab.h"
#include "TabContext.h"
#include "NetworkControls.h"
#include "RowsControl.h"
#include "TabControls.h"

namespace lumetor::settings {

struct RemoteControls {
    CheckBoxControl& proxySwitch;
    TextFieldControl& serverURL;
    TextFieldControl& serverPort;
    TextFieldControl& userName;
    TextFieldControl& password;
    TextFieldControl& requestNo;
    TextFieldControl& location;
    WidgetControl& reference;
    WidgetControl& registration;
    WidgetControl& commTest;
};

class RemoteTab final : public SettingsTab {
public:
    RemoteTab(RemoteControls controls, TabContext& context);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;

    // "setProxyState:": the user flipped the proxy switch.
    void setProxyState();

private:
    void enableProxyFields(bool on);
    void updateRemoteButtonState(const Record& printer);

    RemoteControls controls_;
    TabContext& context_;
    FieldTable fields_;
};

}  // namespace lumetor::settings
