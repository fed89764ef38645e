#include "RemoteTab.h"

#include "InputFormatter.h"

namespace lumetor::settings {

namespace {

using formatter::InputFormatter;

constexpr int kFunctionIdle = 0;
constexpr int kOffersCommTest = 1;
constexpr int kRegistered = 2;

}  // namespace

RemoteTab::RemoteTab(RemoteControls controls, TabContext& context) : controls_(controls), context_(context) {
    auto& c = controls_;
    constexpr auto kEachPiece = record::JoinRead::EachPiece;
    fields_ = {
        switchRow(
            c.proxySwitch, [](auto& r) -> auto& { return r.prnNet58.proxyEnable; }),
        splitTextRow(c.serverURL, record::JoinedText::ProxyHost),
        numberTextRow(
            c.serverPort, [](auto& r) -> auto& { return r.prnNet58.portNo; }),
        textRow(
            c.userName, [](auto& r) -> auto& { return r.prnNet45.HTTPAutUser; }),
        textRow(
            c.password, [](auto& r) -> auto& { return r.prnNet49.HTTPAutPass; }),
        textRow(
            c.requestNo, [](auto& r) -> auto& { return r.prnNet47.INstalID; }),
        shownSplitTextRow(c.location, record::JoinedText::GatewayLocation, kEachPiece),
    };
}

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
    fields_.fill(printer);
    enableProxyFields(controls_.proxySwitch.isChecked());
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
    context_.setApplyEnabled(on != (context_.printerData().prnNet58.proxyEnable != 0));
}

void RemoteTab::collect(Record& copy) { fields_.collect(copy); }

}  // namespace lumetor::settings
