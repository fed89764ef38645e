// Desktop notifications over a session bus of the test's own: each one
// replaces the last, and without a bus nothing is shown and nothing fails.
#include "DesktopNotifier.h"
#include "PrivateSessionBus.h"
#include "QtTestApplication.h"

#include <gtest/gtest.h>

namespace lumetor::platform {
namespace {

using lumetor::testing::PrivateSessionBus;
using lumetor::testing::processEventsUntil;

// Shows two notifications in a row and reads back what the bus's notification service received.
// The bus runs and serves notifications before the notifier is created, so hasSessionBus() can be
// required at once.
TEST(DesktopNotifierTest, EachNotificationReplacesTheLast) {
    lumetor::testing::qtApplication();
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.started());
    ASSERT_TRUE(bus.serveNotifications());
    DesktopNotifier notifier;
    ASSERT_TRUE(notifier.hasSessionBus());
    notifier.replaceNotification(QStringLiteral("Lumetor"), QStringLiteral("A paper jam occurred."));
    // The id arrives through the event loop, and 0 means none has come yet. The second
    // notification must wait for it, since that id is what it passes on as the one to replace.
    ASSERT_TRUE(processEventsUntil([&] { return notifier.lastNotificationId() != 0; }));
    const uint32_t first = notifier.lastNotificationId();
    notifier.replaceNotification(QStringLiteral("Lumetor"), QStringLiteral("The cover is open."));
    ASSERT_TRUE(processEventsUntil([&] { return bus.notifications().received.size() == 2; }));
    const auto& received = bus.notifications().received;
    // A replacesId of 0 asks for a new notification; the second request names the id the first one
    // got.
    EXPECT_EQ(received[0].replacesId, 0u);
    EXPECT_EQ(received[1].replacesId, first);
    EXPECT_EQ(received[0].summary, QStringLiteral("Lumetor"));
    EXPECT_EQ(received[0].body, QStringLiteral("A paper jam occurred."));
    EXPECT_EQ(received[1].body, QStringLiteral("The cover is open."));
    EXPECT_TRUE(received[0].hints.contains(QStringLiteral("sound-name")));
}

TEST(DesktopNotifierTest, WithoutASessionBusNothingIsShown) {
    lumetor::testing::qtApplication();
    // Nothing listens at this path, so connecting fails. It is set before the notifier is created,
    // so that the notifier meets this address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/lumetor-test-bus");
    DesktopNotifier notifier;
    EXPECT_FALSE(notifier.hasSessionBus());
    notifier.replaceNotification(QStringLiteral("Lumetor"), QStringLiteral("A paper jam occurred."));
    // Gives the event loop a pass, so a stray reply would have its chance to change the id before
    // the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(notifier.lastNotificationId(), 0u);
}

}  // namespace
}  // namespace lumetor::platform
