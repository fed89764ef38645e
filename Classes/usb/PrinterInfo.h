// The supported printers attached by USB, with their names and "usb:" device
// URIs, and the classification of stored device URIs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumetor::link {
class DeviceController;
}

namespace lumetor::usb {

class PrinterInfo {
public:
    struct PrinterEntry {
        std::string printerName;
        std::string printerURI;  // "usb:" vendor "," product "," serial, ids in decimal
    };

    // Kinds answered by printerTypeWithURI.
    static constexpr int32_t kURITypeUSB = 0;
    static constexpr int32_t kURITypeNetwork = 1;
    static constexpr int32_t kURITypeServiceName = 2;
    static constexpr int32_t kURITypeOther = 3;

    PrinterInfo() = default;

    // Enumerates anew: every attached printer whose product string contains an
    // entry of `supportedModels`, in enumeration order.
    const std::vector<PrinterEntry>& detectPrinters(const std::vector<std::string>& supportedModels);

    const std::vector<std::string>& printerNames() const { return printerNames_; }
    const std::vector<PrinterEntry>& printerInfoDicts() const { return printerInfoDicts_; }

    // Position of the first printer with this name, -1 when none.
    int32_t indexOfPrinter(const std::string& name) const;
    std::optional<std::string> printerURIWithIndex(int64_t index) const;
    std::optional<std::string> printerNameWithIndex(int64_t index) const;

    // 0 when the text contains "usb" (lower case as written); otherwise, in
    // lower case, 2 for "mdns"/"dnssd" and 1 for "ipp"/"lpd"/"socket" at the
    // start; 3 for anything else and for no text.
    static int32_t printerTypeWithURI(const char* uri);
    // True when the list holds the model; no list logs and answers false.
    static bool isSupportedDriver(const std::string& model, const std::vector<std::string>* supportedList);

    void setDeviceController(link::DeviceController* controller) { deviceController_ = controller; }

private:
    std::vector<std::string> printerNames_;
    std::vector<PrinterEntry> printerInfoDicts_;          // parallel to printerNames_
    link::DeviceController* deviceController_ = nullptr;  // not owned
};

}  // namespace lumetor::usb
