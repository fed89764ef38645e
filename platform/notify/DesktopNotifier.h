#pragma once
// Desktop notifications through the freedesktop notification service on the
// session bus. Each new notification replaces the one this notifier showed
// before. Without a session bus, or without the service, nothing is shown and
// nothing fails.

#include <QObject>
#include <QString>

#include <cstdint>

namespace lumetor::platform {

class DesktopNotifier : public QObject {
public:
    explicit DesktopNotifier(QObject* parent = nullptr);

    // Shows `title` and `body` with the desktop's default sound, in place of the last one.
    void replaceNotification(const QString& title, const QString& body);
    // The service's id of the notification shown last; 0 for none.
    uint32_t lastNotificationId() const { return lastId_; }
    // Whether a session bus could be reached.
    bool hasSessionBus() const;

private:
    uint32_t lastId_ = 0;
};

}  // namespace lumetor::platform
