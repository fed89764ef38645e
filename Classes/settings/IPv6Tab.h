#pragma once
// The IPv6 tab (tab "4"): IPv6 on or off, DHCPv6, the manual address with
// its prefix length, the gateway, the DNS servers and domain name (manual or
// the printer's automatic ones), and the printer's IPv6 state, shown only.
// While IPv6 is off only the switch and the DNS settings are written; the
// address, prefix, gateway and DHCPv6 keep the printer's values.

#include "FieldTable.h"
#include "NetworkControls.h"
#include "PopUpControl.h"
#include "SettingsTab.h"
#include "TabContext.h"

namespace lumetor::settings {

struct IPv6Controls {
    PopUpControl& ipv6Switch;
    PopUpControl& dhcpSwitch;
    TextFieldControl& addressFromDHCP;
    TextFieldControl& statelessAddress;
    TextFieldControl& localAddress;
    TextFieldControl& defaultRouter;
    TextFieldControl& manualAddress;
    TextFieldControl& prefixLength;
    TextFieldControl& gateway;
    PopUpControl& dnsSwitch;
    TextFieldControl& primaryDNS;
    TextFieldControl& secondDNS;
    TextFieldControl& domain;
};

// The prefix-length field's name, for the window's Apply rule.
inline constexpr char kIPv6PrefixLengthControl[] = "IPv6prefixLength";

class IPv6Tab final : public SettingsTab {
public:
    IPv6Tab(IPv6Controls controls, TabContext& context);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;
    // Every address that is written must convert and the prefix length must
    // be 0 to 128; a text still as the printer gave it is not judged.
    CheckResult check() override;
    std::optional<bool> applyStateForTextEdit(std::string_view control, const Record& printer) override;

    // The user's choices.
    void ipv6SwitchChanged();
    void dnsSwitchChanged();

private:
    void enableForIPv6();
    void enableDNSFields();
    bool ipv6On() const;
    bool dnsManual() const;

    // A DNS field shows the manual or the printer's automatic value as the
    // method says and writes only the manual one.
    template <typename Manual, typename Automatic>
    FieldRow dnsRow(TextFieldControl& control, Manual manual, Automatic automatic);

    IPv6Controls controls_;
    TabContext& context_;
    FieldTable fields_;
    Record printer_{};
    bool dnsSwitchEnabled_ = true;
};

}  // namespace lumetor::settings
