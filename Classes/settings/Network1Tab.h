#pragma once
// The network 1 tab (tab "5"): an information table (machine name, comment,
// MAC address, active interface, Wi-Fi Direct address), the USB and network
// time-outs, the Ethernet speed, the fixed USB serial setting, the wireless
// switch, the Wi-Fi Direct band, name and password, DHCP with the manual
// IPv4 address, mask and gateway, and the IPv4 DNS server and domain name.
// Switching DHCP or the DNS method shows the printer's values for the chosen
// mode again, dropping what was typed.

#include "FieldTable.h"
#include "NetworkControls.h"
#include "PopUpControl.h"
#include "SettingsTab.h"
#include "TabContext.h"

namespace lumetor::settings {

struct Network1Controls {
    InformationTableControl& information;
    PopUpControl& usbTimeout;
    PopUpControl& networkTimeout;
    PopUpControl& ethernetSpeed;
    PopUpControl& fixedUSBSwitch;
    PopUpControl& wirelessSwitch;
    PopUpControl& wifiDirectType;
    TextFieldControl& wifiDirectSSID;
    TextFieldControl& wifiDirectPassword;
    PopUpControl& dhcpSwitch;
    TextFieldControl& ipAddress;
    TextFieldControl& mask;
    TextFieldControl& gateway;
    PopUpControl& dnsSwitch;
    TextFieldControl& primaryDNS;
    TextFieldControl& dnsDomain;
};

// The shortest Wi-Fi Direct password the printer takes.
inline constexpr std::size_t kMinWiFiDirectPassword = 8;
// Shown when the printer reports no Wi-Fi Direct address.
inline constexpr char kDefaultWiFiDirectAddress[] = "192.168.3.1";

class Network1Tab final : public SettingsTab {
public:
    Network1Tab(Network1Controls controls, TabContext& context);

    void prepare() override;
    void fill(const Record& printer) override;
    void collect(Record& copy) override;
    // The Wi-Fi Direct password (on a printer with Wi-Fi) and every IPv4
    // field that is written, each as a whole address, the mask contiguous.
    CheckResult check() override;
    // A typed address the check would refuse turns Apply on.
    std::optional<bool> applyStateForTextEdit(std::string_view control, const Record& printer) override;

    void dhcpSwitchChanged();
    void dnsSwitchChanged();
    // The latest record's Wi-Fi bit.
    bool isThereWiFi() const { return hasWiFi_; }

    static std::vector<InformationRow> informationRows(const Record& printer);

private:
    void showAddresses();
    void showDNS();

    void collectAddresses(Record& copy);
    // The first address field whose text is neither the record's nor a whole
    // address (the mask: nor contiguous); none when every one may be sent.
    TextFieldControl* refusedAddress(const Record& printer);

    Network1Controls controls_;
    TabContext& context_;
    FieldTable fields_;
    Record printer_{};
    bool hasWiFi_ = false;
};

}  // namespace lumetor::settings
