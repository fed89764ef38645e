#include "Network2Tab.h"

#include "InputFormatter.h"
#include "KMZString.h"
#include "NetworkFields.h"

namespace lumetor::settings {

namespace {
using formatter::InputFormatter;
using record::JoinedText;
}  // namespace

Network2Tab::Network2Tab(Network2Controls controls) : controls_(controls) {
    auto& c = controls_;
    fields_ = {
        choiceRow(
            c.smtpAuthentication, [](auto& r) -> auto& { return r.prnNet3.SMTPAuthentication; }),
        // The port field shows the printer's port kept within its range; only a different number is written.
        stepperRow(
            c.portNumber, [](auto& r) -> auto& { return r.prnNet3.PortNumber; }),
        splitTextRow(c.smtpServer, JoinedText::SMTPServer),
        textRow(
            c.smtpUserName, [](auto& r) -> auto& { return r.prnNet6.SMTPusrName; }),
        textRow(
            c.smtpPassword, [](auto& r) -> auto& { return r.prnNet7.SMTPpassWord; }),
        splitTextRow(c.smtpAddress, JoinedText::AdminEmail),
        textRow(
            c.snmpCommunity, [](auto& r) -> auto& { return r.prnNet6.SNMPCmName; }),
        splitTextRow(c.snmpManager, JoinedText::SNMPManager),
        choiceRow(
            c.ipsecSwitch, [](auto& r) -> auto& { return r.prnNet36.IPSecActivated; }),
    };
}

void Network2Tab::prepare() {
    auto& auth = controls_.smtpAuthentication;
    auth.removeAllItems();
    auth.addItem("IDS_SMTPANONY", 0);
    auth.addItem("IDS_SMTPAUTHEN", 1);
    auth.addItem("IDS_SMTPPOP", 2);
    // The limits are set before fill puts a port into the field.
    controls_.portNumber.setMinValue(kMinSMTPPort);
    controls_.portNumber.setMaxValue(kMaxSMTPPort);
    controls_.portNumber.setFractionDigit(0);
    controls_.smtpServer.setInputKind(InputFormatter::kSmtpServer);
    controls_.smtpUserName.setInputKind(InputFormatter::kQuotedFree32);
    controls_.smtpPassword.setInputKind(InputFormatter::kQuotedFree32);
    controls_.smtpAddress.setInputKind(InputFormatter::kQuotedFree64);
    controls_.snmpCommunity.setInputKind(InputFormatter::kQuotedFree15);
    controls_.snmpManager.setInputKind(InputFormatter::kSnmpManager);
    fillAsEnableSwitch(controls_.ipsecSwitch);
}

void Network2Tab::fill(const Record& printer) {
    controls_.ipsecBox.setShown(printer.prnSystem.bAccessCode != 0);
    fields_.fill(printer);
}

void Network2Tab::collect(Record& copy) { fields_.collect(copy); }

// Judges the administrator's address alone. On refusal the focus moves to that field.
CheckResult Network2Tab::check() {
    const std::string address = controls_.smtpAddress.text();
    if (!address.empty() && !strings::isValidEmail(address)) {
        controls_.smtpAddress.focus();
        return CheckResult::FormatError;
    }
    return CheckResult::Send;
}

}  // namespace lumetor::settings
