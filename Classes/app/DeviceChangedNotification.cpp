/*
 * Joins the controller and the notification centre in both directions: its deviceChanged signal is
 * posted as a notification, and that notification, whoever posts it, calls onUpdateUINotify().
 */
#include "DeviceChangedNotification.h"

#include "AppController.h"

namespace lumetor::app {

DeviceChangedNotification::DeviceChangedNotification(AppController& controller,
                                                     platform::NotificationCenter& notifications)
    : notifications_(notifications),
      token_(notifications.addObserver(
          kNotifyDeviceChanged, [&controller](const platform::Notification&) { controller.onUpdateUINotify(); })) {
    // This connection ends with the controller, not with this object, so the notification centre
    // must outlive the controller.
    QObject::connect(&controller, &AppController::deviceChanged, &controller,
                     [&notifications] { notifications.post(platform::Notification(kNotifyDeviceChanged)); });
}

DeviceChangedNotification::~DeviceChangedNotification() { notifications_.removeObserver(token_); }

}  // namespace lumetor::app
