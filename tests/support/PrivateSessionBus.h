#pragma once
// A session bus of a test's own (a dbus-daemon child process) with a stand-in
// for the desktop's notification service on it, so that notifications are
// checked without the user's desktop. Made before anything in the test
// program first asks for the session bus.

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace lumetor::testing {

struct ReceivedNotification {
    QString appName;
    uint32_t replacesId = 0;
    QString summary;
    QString body;
    QVariantMap hints;
};

class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    std::vector<ReceivedNotification> received;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);

private:
    uint32_t nextId_ = 1;
};

class PrivateSessionBus {
public:
    // Starts the bus and points DBUS_SESSION_BUS_ADDRESS at it; started() says whether it runs.
    PrivateSessionBus();
    ~PrivateSessionBus();
    bool started() const { return started_; }
    // Serves the notification service on the bus; false when the name could not be taken.
    bool serveNotifications();
    FakeNotificationService& notifications() { return *service_; }

private:
    QProcess daemon_;
    QString address_;
    bool started_ = false;
    std::unique_ptr<FakeNotificationService> service_;
};

}  // namespace lumetor::testing
