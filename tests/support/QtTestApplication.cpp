#include "QtTestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>

namespace lumetor::testing {
namespace {

// The longest one pass over the pending events may take, and the pause after
// it that lets other threads run.
constexpr std::chrono::milliseconds kEventSlice{20};
constexpr std::chrono::milliseconds kIdleBetweenSlices{2};

// The application object lives from before the first test to after the last,
// and goes before the process exits (an application destroyed among the
// exit-time statics crashes, and one never destroyed leaks).
class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

    std::unique_ptr<QApplication> app;

private:
    int argc = 1;
    char name[16] = "lumetor-tests";
    char* argv[2] = {name, nullptr};
};

QtEnvironment* const environment = static_cast<QtEnvironment*>(::testing::AddGlobalTestEnvironment(new QtEnvironment));

}  // namespace

QApplication& qtApplication() { return *environment->app; }

bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > patience.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(kEventSlice.count()));
        QThread::msleep(static_cast<unsigned long>(kIdleBetweenSlices.count()));
    }
    return true;
}

}  // namespace lumetor::testing
