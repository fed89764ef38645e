// Lumetor: monitors one printer, attached by USB or reached over the network.
#include <QApplication>

#include <memory>

#include "AppController.h"
#include "Bundle.h"
#include "BundleResources.h"
#include "DeviceChangedNotification.h"
#include "LinkParts.h"
#include "NotificationCenter.h"
#include "QtMainThread.h"
#include "ScanWindowParts.h"
#include "Translations.h"

namespace {
constexpr char kOrganization[] = "Lumetor";
constexpr char kApplication[] = "Lumetor";
}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(kOrganization);
    QCoreApplication::setApplicationName(kApplication);

    const lumetor::platform::Bundle& bundle = lumetor::platform::Bundle::main();
    lumetor::platform::installTranslations(bundle);
    // Declared before the notification center, which is built on it, so it is also destroyed after
    // it.
    lumetor::platform::QtMainThread mainThread;
    lumetor::platform::NotificationCenter notifications(mainThread);

    using namespace lumetor::app;
    AppResources resources = readAppResources(bundle);
    const auto* identifier = bundle.infoValue("CFBundleIdentifier").string();
    // The desktop entry carries the same name: docks match the window to its entry and icon.
    if (identifier) QGuiApplication::setDesktopFileName(QString::fromStdString(*identifier));
    // The identifier and the model list are copied here, before resources is moved into the
    // controller below. Without an identifier the application id is an empty string.
    LinkEnvironment environment{&mainThread, &notifications, &bundle, identifier ? *identifier : std::string(),
                                resources.supportedModels};

    AppController::Parts parts;
    parts.makePrinterList = [] { return makeUsbPrinterList(); };
    parts.bundle = &bundle;
    // Captures the environment by reference, which holds because it is declared before the
    // controller and so outlives it.
    parts.makeLink = [&environment](LinkDelegate& delegate) { return makePrinterConnection(delegate, environment); };
    // Still empty when the window factory below is made. The factory captures this variable by
    // reference and dereferences it only when called, so it must be filled before a scan window is
    // opened.
    std::unique_ptr<AppIntegerPreferences> scanPreferences;
    const QString displayName = resources.displayName;
    parts.makeScanWindow = [&](const std::string& address, QWidget* parent) {
        return makeScanWindow(address, parent, mainThread, *scanPreferences, bundle, displayName);
    };
    AppController controller(std::move(resources), QCoreApplication::arguments(), std::move(parts));
    // The preferences belong to the controller, so this can't be made earlier; it has to precede
    // start(), from which windows may be opened.
    scanPreferences = std::make_unique<AppIntegerPreferences>(controller.appInfo());

    // Refers to the controller and the center, and as the last one declared is destroyed before
    // both.
    DeviceChangedNotification deviceChanged(controller, notifications);

    controller.start();
    // Stays 0 when the event loop is skipped: a Qt quit request made before exec() would not end a
    // loop started later, hence the explicit check.
    int result = 0;
    // A quit asked while the start-up panel ran before the event loop.
    if (!controller.quitRequested()) result = QApplication::exec();
    return result;
}
