/*
 * Checks how notifications reach observers through a NotificationCenter built over a hand-driven
 * main thread. A post on the main thread calls the observers before it returns; a post from a
 * worker is queued until the test drains the main thread with runPending or runUntil. Observers
 * are matched by name and, if they gave one, by sender address, and a token removes them again.
 */
#include "NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace lumetor::platform {
namespace {

constexpr auto kWait = 2000ms;

TEST(NotificationCenter, PostOnTheMainThreadDeliversAtOnceToMatchingObservers) {
    ManualMainThread main;
    NotificationCenter center(main);
    int sender = 0, other = 0;
    std::vector<std::string> seen;
    center.addObserver("A", [&](const Notification& n) { seen.push_back("any:" + n.object); });
    center.addObserver(
        "A", [&](const Notification& n) { seen.push_back("sender:" + n.object); }, &sender);
    center.addObserver("B", [&](const Notification&) { seen.push_back("B"); });

    center.post({"A", "1", &sender});
    center.post({"A", "2", &other});
    // The first post matches both "A" observers, in the order they were added. The second comes
    // from another sender, so the filtered observer skips it, and "B" is never posted.
    EXPECT_EQ(seen, (std::vector<std::string>{"any:1", "sender:1", "any:2"}));
}

TEST(NotificationCenter, PostFromAWorkerIsDeliveredOnTheMainThread) {
    ManualMainThread main;
    NotificationCenter center(main);
    std::atomic<int> delivered{0};
    std::atomic<bool> onMain{false};
    center.addObserver("NOTIFY_DEVICE_CHANGED", [&](const Notification&) {
        onMain = main.isMainThread();
        ++delivered;
    });
    std::thread worker([&] { center.post({"NOTIFY_DEVICE_CHANGED"}); });
    // Joining before draining works here because post, unlike postAndWait, does not wait for
    // delivery.
    worker.join();
    EXPECT_EQ(delivered, 0);  // queued until the main thread runs
    EXPECT_TRUE(main.runUntil([&] { return delivered == 1; }, kWait));
    EXPECT_TRUE(onMain);
}

TEST(NotificationCenter, PostAndWaitReturnsAfterTheObserversRan) {
    ManualMainThread main;
    NotificationCenter center(main);
    std::atomic<bool> observed{false}, returned{false}, observedBeforeReturn{false};
    center.addObserver("N", [&](const Notification&) { observed = true; });
    std::thread worker([&] {
        center.postAndWait({"N"});
        // Sampled on the worker right after postAndWait returns, so it records whether the
        // observer had run by then.
        observedBeforeReturn = observed.load();
        returned = true;
    });
    EXPECT_TRUE(main.runUntil([&] { return returned.load(); }, kWait));
    worker.join();
    EXPECT_TRUE(observedBeforeReturn);
}

TEST(NotificationCenter, RemovedObserversMissEvenQueuedDeliveries) {
    ManualMainThread main;
    NotificationCenter center(main);
    int calls = 0;
    const auto token = center.addObserver("N", [&](const Notification&) { ++calls; });
    // The join makes sure the delivery is already queued when the observer is removed, so the
    // removal has to be honoured at delivery time and not just at posting.
    std::thread worker([&] { center.post({"N"}); });
    worker.join();
    center.removeObserver(token);
    main.runPending();
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, AnObserverMayRemoveAnotherDuringDelivery) {
    ManualMainThread main;
    NotificationCenter center(main);
    int secondCalls = 0;
    NotificationCenter::Token second = 0;
    // The lambda holds `second` by reference, so it sees the token assigned on the next line. This
    // observer was added first and runs first, and the other must then be skipped within the same
    // delivery.
    center.addObserver("N", [&](const Notification&) { center.removeObserver(second); });
    second = center.addObserver("N", [&](const Notification&) { ++secondCalls; });
    center.post({"N"});
    EXPECT_EQ(secondCalls, 0);
}

}  // namespace
}  // namespace lumetor::platform
