/*
 * Puts the USB printer search behind the shell's list interface by forwarding each call to one
 * PrinterInfo object. That object lives as long as the list, so detection and the later lookups by
 * name or index work on the same instance.
 */
#include "LinkParts.h"
#include "PrinterInfo.h"

using lumetor::usb::PrinterInfo;

namespace lumetor::app {
namespace {

class PrinterInfoList final : public UsbPrinterList {
public:
    void detectPrinters(const std::vector<std::string>& supportedModels) override {
        printers_.detectPrinters(supportedModels);
    }
    std::vector<std::string> printerNames() const override { return printers_.printerNames(); }
    int32_t indexOfPrinter(const std::string& name) const override { return printers_.indexOfPrinter(name); }
    std::optional<std::string> printerURIWithIndex(int64_t index) const override {
        return printers_.printerURIWithIndex(index);
    }

private:
    PrinterInfo printers_;
};

}  // namespace

std::unique_ptr<UsbPrinterList> makeUsbPrinterList() { return std::make_unique<PrinterInfoList>(); }

}  // namespace lumetor::app
