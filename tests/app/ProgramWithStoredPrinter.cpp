/*
 * Builds an AppController that finds a network printer already stored as the last one used. It
 * first writes the printer to the settings file, then fills the caller's link environment, and
 * last hands the controller factories for the printer list, the link and the scan window. The
 * bundle and environment pointers are dereferenced here, so neither may be null.
 */
#include "ProgramWithStoredPrinter.h"

#include "BundleResources.h"
#include "QZAppInfo.h"

namespace lumetor::testing {

namespace {

using prefs::kPrefFavoriteIPAddress;
using prefs::kPrefLastUsedPrinter;
using prefs::kPrefLastUsedPrinterType;

class NoUsbPrinters final : public app::UsbPrinterList {
public:
    void detectPrinters(const std::vector<std::string>&) override {}
    std::vector<std::string> printerNames() const override { return {}; }
    int32_t indexOfPrinter(const std::string&) const override { return -1; }
    std::optional<std::string> printerURIWithIndex(int64_t) const override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<app::AppController> makeProgramWithStoredPrinter(
    const StoredPrinterProgram& program,
    std::function<QDialog*(const std::string& deviceAddress, QWidget* parent)> makeScanWindow) {
    prefs::QZAppInfo stored(QVariantMap{}, program.settingsPath);
    // planReconnect connects to a NETWORK entry only under this marker name; with another name the
    // startup panel would come up.
    stored.setString("__IPPrinter__VELMOR__", kPrefLastUsedPrinter);
    stored.setString("NETWORK", kPrefLastUsedPrinterType);
    stored.setString(QString::fromStdString(program.address), kPrefFavoriteIPAddress);
    // The controller gets only the settings path, so the values must be on disk before it is made.
    stored.saveToDisk();

    app::AppResources resources;
    resources.registeredDefaults = {{"TimerInterval", 1}, {"ShowScanButton", true}};
    resources.supportedModels = program.supportedModels;
    resources.controlTexts = app::readAppResources(*program.bundle).controlTexts;
    *program.environment = app::LinkEnvironment{program.mainThread, program.notifications, program.bundle,
                                                "org.lumetor.Lumetor", resources.supportedModels};
    app::AppController::Parts parts;
    parts.bundle = program.bundle;
    parts.makePrinterList = [] { return std::make_unique<NoUsbPrinters>(); };
    // Copies the pointer, not the reference to program, which may be gone when the link is made.
    parts.makeLink = [environment = program.environment](app::LinkDelegate& delegate) {
        return app::makePrinterConnection(delegate, *environment);
    };
    parts.makeScanWindow = std::move(makeScanWindow);
    return std::make_unique<app::AppController>(resources, QStringList{"Lumetor"}, parts, program.settingsPath);
}

}  // namespace lumetor::testing
