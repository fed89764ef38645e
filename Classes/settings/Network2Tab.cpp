/*
 * Moves the mail, SNMP and IPsec settings between the record and the controls. Unlike a tab that
 * keeps the whole record, it remembers only the port number from fill, which collect needs to
 * recognise an untouched port field. Some texts are read and stored through the split-text
 * helpers, with a JoinedText value naming the text; the others are single record fields.
 */
#include "Network2Tab.h"

#include <algorithm>

#include "InputFormatter.h"
#include "KMZString.h"
#include "NetworkFields.h"

namespace lumetor::settings {

namespace {
using formatter::InputFormatter;
using record::JoinedText;
using record::recordText;
}  // namespace

Network2Tab::Network2Tab(Network2Controls controls) : controls_(controls) {}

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
    controls_.smtpAuthentication.selectItemWithTag(printer.prnNet3.SMTPAuthentication);
    // Keeps the port exactly as the record has it, even outside the field's range, for the
    // comparison in collect.
    filledPort_ = printer.prnNet3.PortNumber;
    controls_.portNumber.setIntegerValue(filledPort_);
    controls_.smtpServer.setText(splitText(printer, JoinedText::SMTPServer));
    controls_.smtpUserName.setText(recordText(printer.prnNet6.SMTPusrName));
    controls_.smtpPassword.setText(recordText(printer.prnNet7.SMTPpassWord));
    controls_.smtpAddress.setText(splitText(printer, JoinedText::AdminEmail));
    controls_.snmpCommunity.setText(recordText(printer.prnNet6.SNMPCmName));
    controls_.snmpManager.setText(splitText(printer, JoinedText::SNMPManager));
    // Only the box is hidden without an access code; the switch inside is still filled, and
    // collect still reads it.
    controls_.ipsecBox.setShown(printer.prnSystem.bAccessCode != 0);
    controls_.ipsecSwitch.selectItemWithTag(printer.prnNet36.IPSecActivated);
}

void Network2Tab::collect(Record& copy) {
    collectChoice(controls_.smtpAuthentication, copy.prnNet3.SMTPAuthentication);
    // The port field shows the printer's port kept within its range; only a
    // different number is written.
    const std::int64_t port = controls_.portNumber.integerValue();
    // A stored port of 0 appears as 1. If the user leaves it, 1 equals the clamped 0 and the
    // record keeps its 0; entering 587 stores 587. The upper limit of 65535 is also the largest
    // value the 16-bit field holds, so the cast loses nothing.
    if (port != std::clamp<std::int64_t>(filledPort_, kMinSMTPPort, kMaxSMTPPort)) {
        copy.prnNet3.PortNumber = static_cast<std::uint16_t>(port);
    }
    storeSplitText(controls_.smtpServer, copy, JoinedText::SMTPServer);
    collectText(controls_.smtpUserName.text(), copy.prnNet6.SMTPusrName);
    collectText(controls_.smtpPassword.text(), copy.prnNet7.SMTPpassWord);
    storeSplitText(controls_.smtpAddress, copy, JoinedText::AdminEmail);
    collectText(controls_.snmpCommunity.text(), copy.prnNet6.SNMPCmName);
    storeSplitText(controls_.snmpManager, copy, JoinedText::SNMPManager);
    collectChoice(controls_.ipsecSwitch, copy.prnNet36.IPSecActivated);
}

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
