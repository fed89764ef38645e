/*
 * Ties the application shell, the main window and the settings window to one printer link
 * controller. A single connection object takes calls from the shell and the main window and
 * forwards them to the controller, while the controller's news comes back through the same object
 * to the shell's delegate or the main window's reports. Settings calls go through a separate link
 * object built over that same controller. Configuration tab changes travel by notification
 * instead, so they need a notification center.
 */
#include "LinkParts.h"

#include <optional>

#include "Bundle.h"
#include "DeviceController.h"
#include "DeviceControllerSettingsLink.h"
#include "NotificationCenter.h"
#include "QAVPJLData.h"
#include "Translations.h"

using lumetor::status::QAVPJLData;
using lumetor::status::StatusModelEnvironment;

namespace lumetor::app {
namespace {

class DeviceControllerConnection final : public PrinterConnection,
                                         public mainwindow::StatusLink,
                                         public lumetor::link::DeviceControllerDelegate {
public:
    DeviceControllerConnection(LinkDelegate& delegate, const LinkEnvironment& environment)
        : delegate_(delegate), notifications_(environment.notifications) {
        // Everything the controller needs is collected first and moved into it in one go; the
        // status model's ownership goes along, so later access to the model runs through the
        // controller.
        lumetor::link::DeviceController::Services services;
        services.mainThread = environment.mainThread;
        services.statusModel = std::make_unique<QAVPJLData>(
            StatusModelEnvironment{environment.bundle, platform::qtLocalizer(), environment.notifications});
        // A local copy lets the closure below capture the plain pointer rather than this object.
        // With a null center the posts are dropped silently.
        platform::NotificationCenter* notifications = environment.notifications;
        services.postNotification = [notifications](const std::string& name, const std::string& object) {
            if (notifications) notifications->post(platform::Notification(name, object));
        };
        services.applicationId = environment.applicationId;
        services.supportedModels = environment.supportedModels;
        controller_ = std::make_unique<lumetor::link::DeviceController>(std::move(services));
        // The same object is registered twice, for link results and status updates. Both
        // registrations come after the controller exists and before the constructor ends, so no
        // caller can use the connection without them.
        controller_->setDelegate(this);
        controller_->setAppController(this);
        settingsLink_ = std::make_unique<settings::DeviceControllerSettingsLink>(*controller_);
    }
    // The observer goes first, since its closure would otherwise stay registered after the
    // connection is gone. The delegate is cleared while the controller is still alive; the members
    // are destroyed only after this body.
    ~DeviceControllerConnection() override {
        if (notifications_ && configureTabsObserver_) notifications_->removeObserver(*configureTabsObserver_);
        controller_->setDelegate(nullptr);
    }

    void setupDeviceURI(const std::string& uri, ConnectionType type) override {
        // Any type other than USB is passed on as a network connection, so a new ConnectionType
        // value would silently take the network path.
        controller_->setupDeviceURI(
            uri, type == ConnectionType::USB ? lumetor::link::kConnectionUSB : lumetor::link::kConnectionNetwork);
    }
    std::string getCurrentURI() const override { return controller_->getCurrentURI(); }
    void linkDevice(bool lastPrinter) override { controller_->linkDevice(lastPrinter); }

    void linkDeviceSuccessed() override { delegate_.linkDeviceSuccessed(); }
    void linkDeviceFailed() override { delegate_.linkDeviceFailed(); }

    // The main window's side.
    mainwindow::StatusLink* statusLink() override { return this; }
    void setStatusReports(mainwindow::StatusReports* reports) override { reports_ = reports; }
    void receiveMainData(std::int32_t code) override { controller_->receiveMainData(code); }
    void receiveJobLog() override { controller_->receiveJobLog(); }
    bool isRunning() override { return controller_->isRunning(); }
    void receivePCLMenu(std::function<void(int)> answer) override { controller_->receivePCLMenu(std::move(answer)); }
    void receiveAccessCode(std::function<void(bool)> answer) override {
        controller_->receiveAccessCode(std::move(answer));
    }
    void sendCommand(int command) override { controller_->postCommand(command); }
    // Both accessors give the address of the one model held through the controller; they differ
    // only in constness. Callers must not delete it.
    const QAVPJLData* statusModel() override { return &controller_->mQAVPJLData(); }
    QAVPJLData* mutableStatusModel() override { return &controller_->mQAVPJLData(); }
    // Updates that arrive while no reports receiver is set are dropped, not queued; a window that
    // attaches later has to ask for the data again.
    void updateMainData(std::int32_t list) override {
        if (reports_) reports_->updateMainData(list);
    }
    void updateMainDataError(const std::string& which) override {
        if (reports_) reports_->updateMainDataError(which);
    }
    void updateJobLog() override {
        if (reports_) reports_->updateJobLog();
    }

    // The settings window's side.
    settings::SettingsLink* settingsLink() override { return settingsLink_.get(); }
    // The same object answers for four interfaces, so these pointers share one state and end
    // together with the connection.
    const settings::PaperInputTexts* paperInputTexts() override { return settingsLink_.get(); }
    settings::WPSLink* wpsLink() override { return settingsLink_.get(); }
    settings::RemoteCommandsLink* remoteCommandsLink() override { return settingsLink_.get(); }
    // Keeps at most one observer: a second call removes the first registration before adding its
    // own. The notification's object string is handed on as the tab id, so a post with object "x"
    // calls the observer with "x".
    void observeConfigureTabs(std::function<void(const std::string& tabId)> observer) override {
        if (!notifications_) return;
        if (configureTabsObserver_) notifications_->removeObserver(*configureTabsObserver_);
        configureTabsObserver_ =
            notifications_->addObserver(controller_->updateConfigureTabsName(),
                                        [observer = std::move(observer)](const platform::Notification& notification) {
                                            observer(notification.object);
                                        });
    }

private:
    LinkDelegate& delegate_;
    platform::NotificationCenter* notifications_;
    // Empty until an observer is registered, which is how the destructor knows whether there is
    // anything to remove.
    std::optional<platform::NotificationCenter::Token> configureTabsObserver_;
    mainwindow::StatusReports* reports_ = nullptr;
    std::unique_ptr<lumetor::link::DeviceController> controller_;
    // Declared after the controller it refers to, so it is destroyed before it; swapping the two
    // members would leave it with a dangling reference during destruction.
    std::unique_ptr<settings::DeviceControllerSettingsLink> settingsLink_;
};

}  // namespace

std::unique_ptr<PrinterConnection> makePrinterConnection(LinkDelegate& delegate, const LinkEnvironment& environment) {
    return std::make_unique<DeviceControllerConnection>(delegate, environment);
}

}  // namespace lumetor::app
