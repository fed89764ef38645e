#include "NetworkPages.h"

#include "SettingsFrame.h"
#include "StepperWidgets.h"
#include "ui_IPv6Page.h"
#include "ui_Network1Page.h"
#include "ui_Network2Page.h"
#include "ui_Network3Page.h"

namespace lumetor::settings {

namespace {

// The owner is the connection's context object, so Qt drops the connection when the page is
// destroyed and the action cannot run on a dead page.
template <typename Action>
void onChoice(QWidget* owner, QComboBox* box, Action action) {
    QObject::connect(box, &QComboBox::activated, owner, [action] { action(); });
}

// For pop-ups whose choice is reported to the frame without a call into the tab. The frame is
// captured by reference and must outlive these connections.
void onChoices(QWidget* owner, std::initializer_list<QComboBox*> boxes, SettingsFrame& frame) {
    for (QComboBox* box : boxes) onChoice(owner, box, [&frame] { frame.popUpChanged(); });
}

}  // namespace

IPv6Page::IPv6Page(SettingsFrame& frame, QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::IPv6Page>()) {
    ui_->setupUi(this);
    IPv6Controls controls{controls_.popUp(ui_->IPv6Switch),         controls_.popUp(ui_->IPv6DHCPSwitch),
                          controls_.text(ui_->IPv6addressFromDHCP), controls_.text(ui_->IPv6statelessAddress),
                          controls_.text(ui_->IPv6localAddress),    controls_.text(ui_->IPv6DefaultRouter),
                          controls_.text(ui_->IPv6manualAddress),   controls_.text(ui_->IPv6prefixLength),
                          controls_.text(ui_->IPv6gateway),         controls_.popUp(ui_->IPv6DNSSwtich),
                          controls_.text(ui_->IPv6PrimaryDNS),      controls_.text(ui_->IPv6SecondDNS),
                          controls_.text(ui_->IPv6Domain)};
    tab_ = std::make_unique<IPv6Tab>(controls, frame);
    onChoice(this, ui_->IPv6Switch, [this] { tab_->ipv6SwitchChanged(); });
    onChoice(this, ui_->IPv6DNSSwtich, [this] { tab_->dnsSwitchChanged(); });
    onChoices(this, {ui_->IPv6DHCPSwitch}, frame);
}

// Defined here, where Ui::IPv6Page is complete: the header only declares it, and unique_ptr needs
// the full type to delete it. Members go in reverse order, so the tab ends before the adapters it
// refers to.
IPv6Page::~IPv6Page() = default;

Network1Page::Network1Page(SettingsFrame& frame, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::Network1Page>()) {
    ui_->setupUi(this);
    Network1Controls controls{controls_.make<InformationTable>(ui_->n1InformationTableView),
                              controls_.popUp(ui_->n1USBTimeout),
                              controls_.popUp(ui_->n1NetworkTimeout),
                              controls_.popUp(ui_->n1EthernetSpeed),
                              controls_.popUp(ui_->n1FixedUSBSwitch),
                              controls_.popUp(ui_->n1WirelessSwitch),
                              controls_.popUp(ui_->n1WiFiDirectTypePopUpButton),
                              controls_.text(ui_->n1WiFiDirectSSID),
                              controls_.text(ui_->n1WiFiDirectPasswd),
                              controls_.popUp(ui_->n1DHCPSwitch),
                              controls_.text(ui_->n1IPAddress),
                              controls_.text(ui_->n1Mask),
                              controls_.text(ui_->n1Gateway),
                              controls_.popUp(ui_->n1DNSSwitch),
                              controls_.text(ui_->n1PrimaryDNS),
                              controls_.text(ui_->n1DNSDomain)};
    tab_ = std::make_unique<Network1Tab>(controls, frame);
    onChoice(this, ui_->n1DHCPSwitch, [this] { tab_->dhcpSwitchChanged(); });
    onChoice(this, ui_->n1DNSSwitch, [this] { tab_->dnsSwitchChanged(); });
    onChoices(this,
              {ui_->n1USBTimeout, ui_->n1NetworkTimeout, ui_->n1EthernetSpeed, ui_->n1FixedUSBSwitch,
               ui_->n1WirelessSwitch, ui_->n1WiFiDirectTypePopUpButton},
              frame);
}

Network1Page::~Network1Page() = default;

Network2Page::Network2Page(SettingsFrame& frame, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::Network2Page>()) {
    ui_->setupUi(this);
    // The port number's model comes from its own widget, not from the store. The IPsec box is
    // wrapped for showing and hiding only.
    Network2Controls controls{controls_.popUp(ui_->n2SMTPAuthentication), ui_->n2PortNumber->model(),
                              controls_.text(ui_->n2SMTPServer),          controls_.text(ui_->n2SMTPUserName),
                              controls_.text(ui_->n2SMTPPasswd),          controls_.text(ui_->n2SMTPAddress),
                              controls_.text(ui_->n2SNMPCommunity),       controls_.text(ui_->n2SNMPManagerIP),
                              controls_.popUp(ui_->n2IPsecSwitch),        controls_.make<WidgetShown>(ui_->n2IPsecBox)};
    // This tab takes no callback, so both of its pop-ups report to the frame through onChoices.
    tab_ = std::make_unique<Network2Tab>(controls);
    onChoices(this, {ui_->n2SMTPAuthentication, ui_->n2IPsecSwitch}, frame);
}

Network2Page::~Network2Page() = default;

Network3Page::Network3Page(SettingsFrame& frame, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::Network3Page>()) {
    ui_->setupUi(this);
    // Without the stated return type the lambda would return a copy, which could not bind to the
    // references in AlertControls.
    const auto box = [this](QCheckBox* check) -> CheckBoxField& { return controls_.make<CheckBoxField>(check); };
    Network3Controls controls{
        {controls_.text(ui_->n3Alert1DisplayName), controls_.text(ui_->n3Alert1Email), box(ui_->n3Alert1Paperjam),
         box(ui_->n3Alert1CartridgeEmpty), box(ui_->n3Alert1ServiceRequired), box(ui_->n3Alert1CartridgeNearEmpty),
         box(ui_->n3Alert1Nopaper), box(ui_->n3Alert1CoverOpen)},
        {controls_.text(ui_->n3Alert2DisplayName), controls_.text(ui_->n3Alert2Email), box(ui_->n3Alert2Paperjam),
         box(ui_->n3Alert2CartridgeEmpty), box(ui_->n3Alert2ServiceRequired), box(ui_->n3Alert2CartridgeNearEmpty),
         box(ui_->n3Alert2Nopaper), box(ui_->n3Alert2CoverOpen)}};
    tab_ = std::make_unique<Network3Tab>(controls);
    // Searches the whole page, so a check box added to the form reports its clicks with no change
    // here. It reaches the record only once AlertControls and the tab's event table include it.
    for (QCheckBox* check : findChildren<QCheckBox*>()) {
        connect(check, &QCheckBox::clicked, this, [&frame] { frame.checkBoxChanged(); });
    }
}

Network3Page::~Network3Page() = default;

}  // namespace lumetor::settings
