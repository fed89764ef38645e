/*
 * Checks that a notification posted on a worker thread has refreshed the startup panel's label by
 * the time postAndWait returns. The worker posts, then reads the label through the main thread,
 * while the main thread keeps its event loop turning until the worker reports that it is done.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include "AppController.h"
#include "DeviceChangedNotification.h"
#include "QtMainThread.h"
#include "QtTestApplication.h"
#include "ShellFakes.h"
#include "ui_StartupPanel.h"

namespace {

using namespace lumetor::app;

class NullLink final : public PrinterConnection {
public:
    void setupDeviceURI(const std::string&, ConnectionType) override {}
    std::string getCurrentURI() const override { return {}; }
    void linkDevice(bool) override {}
};

TEST(DeviceChangedNotification, APostFromAWorkerReLocalizesBeforeThePosterGoesOn) {
    lumetor::testing::qtApplication();
    QTemporaryDir dir;
    AppResources resources;
    resources.controlTexts = {{105, "IDS_UI_PRINTER"}};
    AppController::Parts parts;
    parts.makePrinterList = [] { return std::make_unique<FakeUsbList>(); };
    parts.makeLink = [](LinkDelegate&) { return std::make_unique<NullLink>(); };
    AppController controller(resources, {"Lumetor"}, parts, dir.filePath("Lumetor.ini"));
    lumetor::platform::QtMainThread mainThread;
    lumetor::platform::NotificationCenter notifications(mainThread);
    DeviceChangedNotification bridge(controller, notifications);

    auto* label = controller.startupPanel()->findChild<QLabel*>("printerLabel");
    // A text that no table row holds, so the final check passes only if the label was written
    // again after this line.
    label->setText("stale");
    std::atomic<bool> done{false};
    QString seenByPoster;
    std::thread poster([&] {
        notifications.postAndWait(lumetor::platform::Notification(kNotifyDeviceChanged));
        // Read on the main thread, after the wait returned.
        mainThread.runSync([&] { seenByPoster = label->text(); });
        done = true;
    });
    // Events must run before the join: the worker waits for work on this thread, so joining first
    // would block both threads.
    EXPECT_TRUE(lumetor::testing::processEventsUntil([&] { return done.load(); }));
    poster.join();
    EXPECT_EQ(seenByPoster, "IDS_UI_PRINTER");
}

}  // namespace
