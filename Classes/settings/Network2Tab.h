#pragma once
// The network 2 tab (tab "6"): SMTP authentication, port, server, user name,
// password and the administrator's e-mail address, the SNMP community name
// and manager address, and IPsec, whose box shows only while the printer
// uses an access code. The SMTP password and the community name are
// credentials: the page masks them, and the tab keeps them nowhere but in
// the record it is given.

#include "FieldTable.h"
#include "NetworkControls.h"
#include "PopUpControl.h"
#include "SettingsTab.h"
#include "StepperModels.h"

namespace lumetor::settings {

struct Network2Controls {
    PopUpControl& smtpAuthentication;
    StepperFieldModel& portNumber;
    TextFieldControl& smtpServer;
    TextFieldControl& smtpUserName;
    TextFieldControl& smtpPassword;
    TextFieldControl& smtpAddress;
    TextFieldControl& snmpCommunity;
    TextFieldControl& snmpManager;
    PopUpControl& ipsecSwitch;
    ShownControl& ipsecBox;
};

inline constexpr int kMinSMTPPort = 1;
inline constexpr int kMaxSMTPPort = 65535;

class Network2Tab final : public SettingsTab {
public:
    explicit Network2Tab(Network2Controls controls);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;
    // An administrator address must be empty or a valid e-mail address.
    CheckResult check() override;

private:
    Network2Controls controls_;
    FieldTable fields_;
};

}  // namespace lumetor::settings
