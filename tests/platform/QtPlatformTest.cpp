/*
 * Runs the main-thread and notification checks against Qt's real event loop, then the translations
 * loaded from a bundle. Tasks posted by workers wait in the loop until processEventsUntil turns
 * it, so the test thread must keep pumping while a worker waits for it.
 */
#include "Bundle.h"
#include "NotificationCenter.h"
#include "QtMainThread.h"
#include "QtTestApplication.h"
#include "Translations.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace lumetor::platform {
namespace {

// The event loop of the program's one application (lumetor_test_support_qt)
// runs the tasks posted to QtMainThread.
using lumetor::testing::processEventsUntil;

TEST(QtPlatform, PostRunsLaterOnTheEventLoopThread) {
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
    worker.join();
    // The worker has finished, but no events have been processed since its post, so the task
    // cannot have run yet.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(processEventsUntil([&] { return ran.load(); }));
    EXPECT_TRUE(onMain);
}

TEST(QtPlatform, RunSyncFromAWorkerWaitsAndInlineOnTheMainThread) {
    QtMainThread main;
    int inlineRuns = 0;
    // Called on the main thread, it must run the task directly: waiting for an event loop that
    // this very thread drives would hang.
    main.runSync([&] { ++inlineRuns; });
    EXPECT_EQ(inlineRuns, 1);

    std::atomic<bool> returned{false}, ranOnMain{false};
    std::thread worker([&] {
        main.runSync([&] { ranOnMain = main.isMainThread(); });
        returned = true;
    });
    // Events are pumped before the join, because the worker stays blocked in runSync until its
    // task has run here.
    EXPECT_TRUE(processEventsUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(QtPlatform, NotificationsFromWorkersReachObserversOnTheEventLoop) {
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
    // The count is atomic, yet the observer runs on this thread, inside the event processing.
    EXPECT_TRUE(processEventsUntil([&] { return calls == 1; }));
    EXPECT_TRUE(onMain);
}

TEST(QtPlatform, TranslationsFromTheBundleAndKeysForMissingTexts) {
    Bundle bundle(LUMETOR_TEST_SHARE_DIR);
    ASSERT_TRUE(installTranslations(bundle, QLocale(QLocale::English)));
    EXPECT_EQ(localizedString("IDOK"), QStringLiteral("OK"));
    // A key without a translation comes back unchanged, the same rule the table localizer keeps.
    EXPECT_EQ(localizedString("IDS_NO_SUCH_KEY"), QStringLiteral("IDS_NO_SUCH_KEY"));
    EXPECT_EQ(localizedString(""), QString());
    EXPECT_EQ(qtLocalizer()("IDS_TRAY1"), "Tray 1");
}

TEST(QtPlatform, AnUnknownLanguageFallsBackToEnglish) {
    Bundle bundle(LUMETOR_TEST_SHARE_DIR);
    // Installing still reports success for a language without its own texts, and lookups then give
    // the English ones, not the bare keys.
    ASSERT_TRUE(installTranslations(bundle, QLocale(QLocale::Zulu)));
    EXPECT_EQ(localizedString("IDC_BTN_CANCEL"), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace lumetor::platform
