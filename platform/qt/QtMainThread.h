#pragma once
// The main thread of a Qt program: tasks are posted to the Qt event loop of
// the thread that owns the application object.

#include "MainThread.h"

#include <QObject>
#include <QPointer>

namespace lumetor::platform {

class QtMainThread final : public MainThreadExecutor {
public:
    // Needs the application object (QCoreApplication or a subclass).
    QtMainThread();
    ~QtMainThread() override;
    void post(Task task) override;
    // Blocks the caller until the event loop has run `task`; inline on the
    // main thread. Never call it from a thread the main thread waits for.
    void runSync(Task task) override;
    bool isMainThread() const override;

private:
    QObject* context_;  // lives in the main thread; queued tasks die with it
};

}  // namespace lumetor::platform
