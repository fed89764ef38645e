/*
 * Moves the proxy settings and the request number between the printer's record and the controls.
 * fill() writes the controls and derives from the record which fields and buttons are usable, and
 * collect() puts the edits into a copy of the record. In between, setProxyState() follows the
 * switch and compares it with the printer's current record to set Apply.
 */
#include "RemoteTab.h"

#include "DecimalText.h"
#include "InputFormatter.h"
#include "JoinedText.h"
#include "RecordText.h"
#include "TabFields.h"

namespace lumetor::settings {

namespace {

using formatter::InputFormatter;

constexpr int kFunctionIdle = 0;
constexpr int kOffersCommTest = 1;
constexpr int kRegistered = 2;

}  // namespace

RemoteTab::RemoteTab(RemoteControls controls, PrinterData printerData, SetApply setApply)
    : controls_(controls), printerData_(std::move(printerData)), setApply_(std::move(setApply)) {}

void RemoteTab::prepare() {
    controls_.serverURL.setInputKind(InputFormatter::kQuotedFree127);
    controls_.serverPort.setInputKind(InputFormatter::kPort);
    for (TextFieldControl* field : {&controls_.requestNo, &controls_.password, &controls_.userName}) {
        field->setInputKind(InputFormatter::kQuotedFree31);
    }
}

void RemoteTab::enableProxyFields(bool on) {
    for (TextFieldControl* field :
         {&controls_.password, &controls_.userName, &controls_.serverPort, &controls_.serverURL}) {
        field->setEnabled(on);
    }
}

void RemoteTab::fill(const Record& printer) {
    auto& c = controls_;
    const auto& proxy = printer.prnNet58;
    c.proxySwitch.setChecked(proxy.proxyEnable != 0);
    c.serverURL.setText(record::joinedText(printer, record::JoinedText::ProxyHost));
    c.serverPort.setText(std::to_string(proxy.portNo));
    c.userName.setText(record::recordText(printer.prnNet45.HTTPAutUser));
    c.password.setText(record::recordText(printer.prnNet49.HTTPAutPass));
    c.requestNo.setText(record::recordText(printer.prnNet47.INstalID));
    c.location.setText(record::joinedText(printer, record::JoinedText::GatewayLocation));
    // Reads the switch set above, so this has to come after setChecked().
    enableProxyFields(c.proxySwitch.isChecked());
    updateRemoteButtonState(printer);
}

void RemoteTab::updateRemoteButtonState(const Record& printer) {
    const auto& state = printer.prnNet57;
    // Taken from the record, not from the text field: a number just typed frees the buttons only
    // once a filled record holds it.
    const bool requested = printer.prnNet47.INstalID[0] != 0;
    controls_.reference.setEnabled(state.ReferenceFunctionState == kFunctionIdle && requested);
    controls_.registration.setEnabled(state.RegistrationFunctionState == kFunctionIdle && requested);
    // Printers without the communication test leave its button as the page has it.
    if (printer.prnNet58.testCallFunc == kOffersCommTest) {
        controls_.commTest.setVisible(true);
        // With registrationStatus 2 and CommunicationFunctionState 0 the button is enabled; a
        // status of 1 leaves it visible but disabled.
        controls_.commTest.setEnabled(printer.prnNet58.registrationStatus == kRegistered &&
                                      state.CommunicationFunctionState == kFunctionIdle);
    }
}

void RemoteTab::setProxyState() {
    const bool on = controls_.proxySwitch.isChecked();
    enableProxyFields(on);
    // Flipping the switch back to the printer's setting turns Apply off again.
    setApply_(on != (printerData_().prnNet58.proxyEnable != 0));
}

void RemoteTab::collect(Record& copy) {
    auto& c = controls_;
    auto& proxy = copy.prnNet58;
    const bool on = c.proxySwitch.isChecked();
    // Written only when on and off differ, so a stored nonzero value such as 3 stays as it is and
    // the frame's byte comparison sees no change.
    if (on != (proxy.proxyEnable != 0)) proxy.proxyEnable = on ? 1 : 0;
    const std::string host = c.serverURL.text();
    if (record::joinedText(copy, record::JoinedText::ProxyHost) != host) {
        record::setJoinedText(copy, record::JoinedText::ProxyHost, host);
    }
    // The mask keeps the low 16 bits: 70000 would become 4464.
    const auto port = static_cast<std::uint16_t>(leadingInteger(c.serverPort.text()) & 0xFFFF);
    if (port != proxy.portNo) proxy.portNo = port;
    collectText(c.userName.text(), copy.prnNet45.HTTPAutUser);
    collectText(c.password.text(), copy.prnNet49.HTTPAutPass);
    collectText(c.requestNo.text(), copy.prnNet47.INstalID);
}

}  // namespace lumetor::settings
