#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "AppController.h"
#include "DeviceChangedNotification.h"
#include "QtMainThread.h"
#include "QtTestApplication.h"
#include "ui_StartupPanel.h"

namespace {

using namespace lumetor::app;

class NullLink final : public PrinterConnection {
public:
    void setupDeviceURI(const std::string&, ConnectionType) override {}
    std::string getCurrentURI() const override { return {}; }
    void linkDevice(bool) override {}
};

class NoUsb final : public UsbPrinterList {
public:
    void detectPrinters(const std::vector<std::string>&) override {}
    std::vector<std::string> printerNames() const override { return {}; }
    int32_t indexOfPrinter(const std::string&) const override { return -1; }
    std::optional<std::string> printerURIWithIndex(int64_t) const override { return std::nullopt; }
};

TEST(DeviceChangedNotification, APostFromAWorkerReLocalizesBeforeThePosterGoesOn) {
    lumetor::testing::qtApplication();
    QTemporaryDir dir;
    AppResources resources;
    resources.controlTexts = {{105, "IDS_UI_PRINTER"}};
    AppController::Parts parts;
    parts.makePrinterList = [] { return std::make_unique<NoUsb>(); };
    parts.makeLink = [](LinkDelegate&) { return std::make_unique<NullLink>(); };
    AppController controller(resources, {"Lumetor"}, parts, dir.filePath("Lumetor.ini"));
    platform::QtMainThread mainThread;
    platform::NotificationCenter notifications(mainThread);
    DeviceChangedNotification bridge(controller, notifications);

    auto* label = controller.startupPanel()->findChild<QLabel*>("printerLabel");
    label->setText("stale");
    std::atomic<bool> done{false};
    QString seenByPoster;
    std::thread poster([&] {
        notifications.postAndWait(platform::Notification(kNotifyDeviceChanged));
        // Read on the main thread, after the wait returned.
        mainThread.runSync([&] { seenByPoster = label->text(); });
        done = true;
    });
    EXPECT_TRUE(lumetor::testing::processEventsUntil([&] { return done.load(); }));
    poster.join();
    EXPECT_EQ(seenByPoster, "IDS_UI_PRINTER");
}

}  // namespace
