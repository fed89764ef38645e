/*
 * Runs tasks on the Qt application's thread by invoking them on a context object that lives there:
 * post queues them, while runSync runs inline on that thread, where a blocking call to itself
 * would deadlock, and blocks elsewhere.
 */
#include "QtMainThread.h"

#include <QCoreApplication>
#include <QThread>

namespace lumetor::platform {

QtMainThread::QtMainThread() : context_(new QObject) {
    if (auto* app = QCoreApplication::instance()) context_->moveToThread(app->thread());
}

QtMainThread::~QtMainThread() { delete context_; }

void QtMainThread::post(Task task) { QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection); }

void QtMainThread::runSync(Task task) {
    if (isMainThread()) {
        task();
        return;
    }
    QMetaObject::invokeMethod(context_, std::move(task), Qt::BlockingQueuedConnection);
}

bool QtMainThread::isMainThread() const { return QThread::currentThread() == context_->thread(); }

}  // namespace lumetor::platform
