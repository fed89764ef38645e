/*
 * Composes the texts that name the printer in the title and for the scan window, picked by
 * connection kind.
 */
#include "MainWindowTitle.h"

namespace lumetor::mainwindow {

std::string printerName(const PrinterIdentity& printer) {
    // The default index -1, an empty list or an index past the end falls through to the stored
    // name.
    if (printer.selectedIndex >= 0 && std::size_t(printer.selectedIndex) < printer.listNames.size())
        return printer.listNames[std::size_t(printer.selectedIndex)];
    return printer.nameOfLastPrinter;
}

std::string mainWindowTitle(const PrinterIdentity& printer, const std::optional<std::string>& infoID) {
    // A network printer that is also a network driver goes by its name here, though noAnswerTitle
    // gives its address.
    const std::string where = printer.isNetwork && !printer.isNetworkDriver ? printer.address : printerName(printer);
    if (!infoID) return where;
    return *infoID + " - " + where;
}

std::string noAnswerTitle(const PrinterIdentity& printer) {
    return printer.isNetwork ? printer.address : printerName(printer);
}

std::string scanDeviceAddress(const PrinterIdentity& printer) {
    return printer.isNetwork ? printer.address : printer.uri;
}

}  // namespace lumetor::mainwindow
