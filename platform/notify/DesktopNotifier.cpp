/*
 * Sends notifications to the desktop's service over D-Bus without waiting for the answer. The id
 * from each successful reply is kept in lastId_ and sent with the next call, which is how the new
 * notification takes the old one's place.
 */
#include "DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace lumetor::platform {

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// -1: the server's own display time.
constexpr int32_t kServerDefaultTimeout = -1;
constexpr char kDefaultSound[] = "message-new-instant";

}  // namespace

DesktopNotifier::DesktopNotifier(QObject* parent) : QObject(parent) {}

bool DesktopNotifier::hasSessionBus() const { return QDBusConnection::sessionBus().isConnected(); }

void DesktopNotifier::replaceNotification(const QString& title, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("sound-name"), QString::fromLatin1(kDefaultSound));
    // The order and types are those of the service's Notify method: application, id to replace,
    // icon, title, body, actions, hints, timeout. An id of 0 asks for a new notification.
    call << QCoreApplication::applicationName() << lastId_ << QString() << title << body << QStringList() << hints
         << kServerDefaultTimeout;
    // Asynchronous: a slow or missing service never holds up the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // Passing `this` as context drops the connection when the notifier is destroyed.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<uint32_t> reply = *finished;
        // A failed call leaves the earlier id in use.
        if (!reply.isError()) lastId_ = reply.value();
        finished->deleteLater();
    });
}

}  // namespace lumetor::platform
