/*
 * Runs a dbus-daemon as a child process, reads the bus address from its output and exports it to
 * the environment. It then registers an object on that bus which records each Notify call. The
 * constructor has to succeed before serveNotifications can connect, and the recorded calls arrive
 * only while Qt events are processed.
 */
#include "PrivateSessionBus.h"

namespace lumetor::testing {

namespace {

constexpr int kDaemonStartMs = 5'000;
constexpr char kConnectionName[] = "lumetor-fake-notifications";

}  // namespace

uint FakeNotificationService::Notify(const QString& appName, uint replacesId, const QString&, const QString& summary,
                                     const QString& body, const QStringList&, const QVariantMap& hints, int) {
    // A nonzero replacesId comes back unchanged and 0 takes the next number, so calls with 0, 0
    // and 1 return 1, 2 and 1.
    received.push_back({appName, replacesId, summary, body, hints});
    return replacesId != 0 ? replacesId : nextId_++;
}

PrivateSessionBus::PrivateSessionBus() {
    // With --nofork the daemon stays the direct child, so kill() in the destructor reaches it; the
    // address is printed on descriptor 1, its standard output.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(kDaemonStartMs)) return;
    if (!daemon_.waitForReadyRead(kDaemonStartMs)) return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty()) return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    started_ = true;
}

PrivateSessionBus::~PrivateSessionBus() {
    // Disconnects while the registered object still exists, as members are destroyed only after
    // this body.
    if (service_) QDBusConnection::disconnectFromBus(kConnectionName);
    daemon_.kill();
    daemon_.waitForFinished();
}

bool PrivateSessionBus::serveNotifications() {
    if (!started_) return false;
    QDBusConnection connection = QDBusConnection::connectToBus(address_, kConnectionName);
    if (!connection.isConnected()) return false;
    service_ = std::make_unique<FakeNotificationService>();
    return connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), service_.get(),
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

}  // namespace lumetor::testing
