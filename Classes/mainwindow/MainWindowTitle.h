#pragma once
// The main window's title and the printer name it uses.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumetor::mainwindow {

// The connected printer as the program chose it.
struct PrinterIdentity {
    bool isNetwork = false;
    bool isNetworkDriver = false;  // a network printer named by its list entry
    std::string address;           // the network address as connected
    std::string uri;               // the "usb:" URI of a USB printer
    std::vector<std::string> listNames;
    std::int64_t selectedIndex = -1;
    std::string nameOfLastPrinter;
};

// The list name at the selected index when the index lies in the list, else the stored name.
std::string printerName(const PrinterIdentity& printer);
// "<model> - <address or name>"; the address or name alone without a status model.
std::string mainWindowTitle(const PrinterIdentity& printer, const std::optional<std::string>& infoID);
// While the printer does not answer: the address, or the name of a USB printer.
std::string noAnswerTitle(const PrinterIdentity& printer);
// What the scan window is handed: the address as connected, or the "usb:" URI.
std::string scanDeviceAddress(const PrinterIdentity& printer);

}  // namespace lumetor::mainwindow
