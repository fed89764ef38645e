/*
 * Checks how work and notifications from a worker thread reach the event loop's thread, and how
 * translated texts are looked up. Every test gets its own QCoreApplication from the fixture. The
 * threaded tests start a worker and then run the event loop through spinUntil, since nothing
 * queued for this thread can run until its events are processed.
 */
#include "Bundle.h"
#include "NotificationCenter.h"
#include "QtMainThread.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace lumetor::platform {
namespace {

constexpr int kWaitMs = 2000;

class QtPlatform : public ::testing::Test {
protected:
    // QCoreApplication keeps referring to argc and argv, so they are members, declared before app_
    // to be built first and destroyed last.
    int argc_ = 1;
    char name_[16] = "platform_qt";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
};

// Spins the event loop until `done` or the time-out.
bool spinUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    // Ends the loop even when the condition never comes true, so a failing test cannot hang.
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    poll.start(1);
    loop.exec();
    // The loop may have ended by time-out, so the condition is asked once more; it must bear being
    // called repeatedly.
    return done();
}

TEST_F(QtPlatform, PostRunsLaterOnTheEventLoopThread) {
    QtMainThread main;
    EXPECT_TRUE(main.isMainThread());
    std::atomic<bool> ran{false}, onMain{false};
    std::thread worker([&] {
        EXPECT_FALSE(main.isMainThread());
        main.post([&] {
            onMain = main.isMainThread();
            ran = true;
        });
    });
    // No events have been processed when the worker ends, so the check that follows shows that
    // post() queues the work and returns without waiting for it.
    worker.join();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(spinUntil([&] { return ran.load(); }));
    EXPECT_TRUE(onMain);
}

TEST_F(QtPlatform, RunSyncFromAWorkerWaitsAndInlineOnTheMainThread) {
    QtMainThread main;
    int inlineRuns = 0;
    // The event loop is not running here, so work that was queued and waited for would never
    // finish; the call has to run it directly.
    main.runSync([&] { ++inlineRuns; });
    EXPECT_EQ(inlineRuns, 1);

    std::atomic<bool> returned{false}, ranOnMain{false};
    std::thread worker([&] {
        main.runSync([&] { ranOnMain = main.isMainThread(); });
        returned = true;
    });
    // The loop has to spin before the join: the worker is blocked in runSync until this thread
    // runs its work, and joining first would deadlock.
    EXPECT_TRUE(spinUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(QtPlatform, NotificationsFromWorkersReachObserversOnTheEventLoop) {
    QtMainThread main;
    NotificationCenter center(main);
    std::atomic<bool> onMain{false};
    std::atomic<int> calls{0};
    center.addObserver("NOTIFY_DEVICE_CHANGED", [&](const Notification&) {
        onMain = main.isMainThread();
        ++calls;
    });
    std::thread worker([&] { center.post({"NOTIFY_DEVICE_CHANGED"}); });
    worker.join();
    EXPECT_TRUE(spinUntil([&] { return calls == 1; }));
    EXPECT_TRUE(onMain);
}

TEST_F(QtPlatform, TranslationsFromTheBundleAndKeysForMissingTexts) {
    Bundle bundle(LUMETOR_TEST_SHARE_DIR);
    ASSERT_TRUE(installTranslations(bundle, QLocale(QLocale::English)));
    EXPECT_EQ(localizedString("IDOK"), QStringLiteral("OK"));
    EXPECT_EQ(localizedString("IDS_NO_SUCH_KEY"), QStringLiteral("IDS_NO_SUCH_KEY"));
    EXPECT_EQ(localizedString(""), QString());
    EXPECT_EQ(qtLocalizer()("IDS_TRAY1"), "Tray 1");
}

TEST_F(QtPlatform, AnUnknownLanguageFallsBackToEnglish) {
    Bundle bundle(LUMETOR_TEST_SHARE_DIR);
    // Installing has to report success for the unknown language as well, with English texts behind
    // it.
    ASSERT_TRUE(installTranslations(bundle, QLocale(QLocale::Zulu)));
    EXPECT_EQ(localizedString("IDC_BTN_CANCEL"), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace lumetor::platform
