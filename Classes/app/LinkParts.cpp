/*
 * Adapts link_controller::DeviceController to the PrinterConnection interface, so that callers of
 * makePrinterConnection see only the abstract type. Requests go down through the adapter to the
 * controller it owns, and link results come back up through it to the LinkDelegate given at
 * construction. That delegate is held by reference and must outlive the connection.
 */
#include "LinkParts.h"

#include "Bundle.h"
#include "DeviceController.h"
#include "NotificationCenter.h"
#include "QAVPJLData.h"
#include "Translations.h"

namespace lumetor::app {
namespace {

class DeviceControllerConnection final : public PrinterConnection, public link_controller::DeviceControllerDelegate {
public:
    DeviceControllerConnection(LinkDelegate& delegate, const LinkEnvironment& environment) : delegate_(delegate) {
        link_controller::DeviceController::Services services;
        services.mainThread = environment.mainThread;
        services.statusModel = std::make_unique<QAVPJLData>(
            StatusModelEnvironment{environment.bundle, platform::qtLocalizer(), environment.notifications});
        platform::NotificationCenter* notifications = environment.notifications;
        // Captures the pointer by value, not `environment`, whose reference need not last beyond
        // the constructor. The notification center must stay alive as long as the controller can
        // post; with a null center a post is dropped.
        services.postNotification = [notifications](const std::string& name, const std::string& object) {
            if (notifications) notifications->post(platform::Notification(name, object));
        };
        services.applicationId = environment.applicationId;
        services.supportedModels = environment.supportedModels;
        controller_ = std::make_unique<link_controller::DeviceController>(std::move(services));
        controller_->setDelegate(this);
        controller_->setAppController(this);
    }
    // Members are destroyed only after this body, so the controller still exists here and is then
    // torn down with no delegate set.
    ~DeviceControllerConnection() override { controller_->setDelegate(nullptr); }

    void setupDeviceURI(const std::string& uri, ConnectionType type) override {
        // Every type other than USB is handed on as a network connection.
        controller_->setupDeviceURI(uri, type == ConnectionType::USB ? link_controller::kConnectionUSB
                                                                     : link_controller::kConnectionNetwork);
    }
    std::string getCurrentURI() const override { return controller_->getCurrentURI(); }
    void linkDevice(bool lastPrinter) override { controller_->linkDevice(lastPrinter); }

    void linkDeviceSuccessed() override { delegate_.linkDeviceSuccessed(); }
    void linkDeviceFailed() override { delegate_.linkDeviceFailed(); }

private:
    LinkDelegate& delegate_;
    std::unique_ptr<link_controller::DeviceController> controller_;
};

}  // namespace

std::unique_ptr<PrinterConnection> makePrinterConnection(LinkDelegate& delegate, const LinkEnvironment& environment) {
    return std::make_unique<DeviceControllerConnection>(delegate, environment);
}

}  // namespace lumetor::app
