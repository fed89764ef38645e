#pragma once
// Joins the shell to "NOTIFY_DEVICE_CHANGED": the shell posts it after a link
// succeeded, and re-localizes its windows whenever anyone posts it (from a
// worker thread too: the delivery runs on the main thread).

#include "NotificationCenter.h"

namespace lumetor::app {

class AppController;

class DeviceChangedNotification {
public:
    DeviceChangedNotification(AppController& controller, platform::NotificationCenter& notifications);
    ~DeviceChangedNotification();
    DeviceChangedNotification(const DeviceChangedNotification&) = delete;
    DeviceChangedNotification& operator=(const DeviceChangedNotification&) = delete;

private:
    platform::NotificationCenter& notifications_;
    platform::NotificationCenter::Token token_;
};

}  // namespace lumetor::app
