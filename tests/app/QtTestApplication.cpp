#include "QtTestApplication.h"

#include <QThread>

namespace lumetor::testing {

QApplication& qtApplication() {
    static int argc = 1;
    static char name[] = "lumetor-tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own statics go first at exit, and an application
    // object destroyed after them crashes.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

bool processEventsUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

}  // namespace lumetor::testing
