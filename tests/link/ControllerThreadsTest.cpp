// One exchange at a time: timer refreshes dropped while busy, user requests
// and writes waiting, reports on the main thread, workers joined at shutdown.

#include <algorithm>
#include <future>
#include <thread>

#include "ControllerFixture.h"
#include "WaitUntil.h"

using lumetor::link::kTimerRefresh;
using lumetor::record::TabId;

namespace {

// The calls of one exchange never interleave with another's: every "open" is
// followed by its reads or write and a "close" before the next "open".
bool exchangesAreWhole(const std::vector<std::string>& calls) {
    bool open = false;
    for (const std::string& call : calls) {
        if (call.rfind("open", 0) == 0) {
            if (open) {
                return false;
            }
            open = true;
        } else if (call == "close") {
            open = false;
        }
    }
    return true;
}

}  // namespace

TEST_F(ControllerTest, TimerRefreshIsDroppedWhileAPassRuns) {
    fake.holdNextRead(71);
    controller->receiveMainData(2);
    ASSERT_TRUE(fake.waitUntilHeld());
    ASSERT_TRUE(controller->isRunning());

    controller->receiveMainData(kTimerRefresh);
    controller->receiveMainData(kTimerRefresh);
    fake.release();
    ASSERT_TRUE(waitForReports(1));
    controller.reset();  // joins the workers

    EXPECT_EQ(fake.readCodes(), (std::vector<std::uint8_t>{127, 1, 71}));
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateMainData"}));
}

TEST_F(ControllerTest, UserRefreshWaitsForTheRunningPassThenRuns) {
    fake.holdNextRead(1);
    controller->receiveMainData(2);
    ASSERT_TRUE(fake.waitUntilHeld());

    controller->receiveMainData(3);
    fake.release();
    ASSERT_TRUE(waitForReports(2));
    controller.reset();

    const std::vector<std::uint8_t> expected = {127, 1, 71, 127, 1, 44};
    EXPECT_EQ(fake.readCodes(), expected);
    EXPECT_TRUE(exchangesAreWhole(fake.calls()));
    EXPECT_EQ(delegate.reports, (std::vector<std::string>{"updateMainData", "updateMainData"}));
    EXPECT_EQ(delegate.mainDataLists, (std::vector<std::int32_t>{2, 3})) << "each report names its list";
}

TEST_F(ControllerTest, WriteDuringAPassWaitsAndNeverClosesTheLinkUnderIt) {
    fake.holdNextRead(44);
    controller->receiveMainData(5);
    ASSERT_TRUE(fake.waitUntilHeld());

    // The write is asked on another thread so that the test can release the pass.
    auto write = std::async(std::launch::async, [this] { controller->sendCommand(0); });
    EXPECT_EQ(write.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_TRUE(fake.writes().empty());
    fake.release();
    write.get();
    ASSERT_TRUE(waitForReports(1));
    controller.reset();

    const auto calls = fake.calls();
    EXPECT_TRUE(exchangesAreWhole(calls));
    EXPECT_EQ(fake.readCodes(), (std::vector<std::uint8_t>{127, 4, 44, 73, 74, 76, 45}));
    ASSERT_EQ(fake.writes().size(), 1u);
    EXPECT_EQ(fake.writes()[0], "@KMZ_SET008TESTPAGE008SELFTEST");
}

TEST_F(ControllerTest, PinCodeReadAnswersNoAtOnceWhileBusy) {
    fake.holdNextRead(127);
    controller->receiveMainData(0);
    ASSERT_TRUE(fake.waitUntilHeld());
    EXPECT_FALSE(controller->getPINCode());
    fake.release();
    ASSERT_TRUE(waitForReports(1));
    controller.reset();
    makeController({"LM-1000"});
    EXPECT_TRUE(controller->getPINCode());
    EXPECT_EQ(fake.readCodes(), (std::vector<std::uint8_t>{127, 90}));
}

TEST_F(ControllerTest, ReportsArriveOnTheMainThreadWithoutTheWorkerWaitingForIt) {
    controller->receiveMainData(4);
    // The worker finishes its exchange although the main thread runs nothing.
    lumetor::testing::waitUntil(
        [&] { return !controller->isRunning() && !fake.isOpen() && fake.readCodes().size() >= 4; }, kPatience);
    EXPECT_FALSE(controller->isRunning());
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_TRUE(filed({127, 1, 2, 3}).empty());
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(filed({127, 1, 2, 3}), (std::vector<std::uint8_t>{127, 1, 2, 3}));
    EXPECT_EQ(model.mainRebuilds, 1);
    EXPECT_EQ(model.deviceChanges, 1);  // posted by the model on the main thread
}

TEST_F(ControllerTest, ShutdownJoinsARunningWorkerAndDropsItsLateReports) {
    fake.holdNextRead(127);
    controller->receiveMainData(3);
    ASSERT_TRUE(fake.waitUntilHeld());
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fake.release();
    });
    controller.reset();  // waits for the worker, which holds the link
    releaser.join();
    EXPECT_FALSE(fake.isOpen());
    EXPECT_EQ(main.runPending(), 1);  // the worker's hand-off is skipped, not run
    EXPECT_TRUE(delegate.reports.empty());
    EXPECT_EQ(model.mainRebuilds, 0);
}

TEST_F(ControllerTest, TheWindowsRequestsRunOnAWorkerInOrderAndAnswerOnTheMainThread) {
    constexpr std::size_t kPDLMenuOffset = 51;  // in block 127
    fake.setByte(127, kPDLMenuOffset, 2);
    fake.holdNextRead(127);
    std::vector<std::string> answers;
    controller->receivePCLMenu([&](int pdlMenu) { answers.push_back("menu " + std::to_string(pdlMenu)); });
    // Returned while the read is held in the link.
    ASSERT_TRUE(fake.waitUntilHeld());
    controller->postCommand(1);
    controller->receiveAccessCode([&](bool read) {
        // The read's blocks are in the model by the time the answer runs.
        answers.push_back(std::string("codes ") + (read ? "read" : "not read") +
                          (filed({1, 5, 9}).size() == 3 ? ", filed" : ", missing"));
    });
    EXPECT_TRUE(answers.empty());
    fake.release();
    ASSERT_TRUE(main.runUntil([&] { return answers.size() >= 2; }, kPatience));
    EXPECT_EQ(answers, (std::vector<std::string>{"menu 2", "codes read, filed"}));
    EXPECT_EQ(fake.readCodes(), (std::vector<std::uint8_t>{127, 1, 5, 9}));
    ASSERT_EQ(fake.writes().size(), 1u);
    EXPECT_EQ(fake.writes()[0], "@KMZ_SET008TESTPAGE008TESTPAGE");
    // In the order asked: the command's write between the two reads.
    const auto calls = fake.calls();
    const auto at = [&](const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    EXPECT_LT(at("read 127"), at("write"));
    EXPECT_LT(at("write"), at("read 1"));
    EXPECT_TRUE(exchangesAreWhole(calls));
}

TEST_F(ControllerTest, ShutdownDropsTheWindowsQueuedRequestsAndLateAnswers) {
    fake.holdNextRead(127);
    bool answered = false;
    controller->receivePCLMenu([&](int) { answered = true; });
    ASSERT_TRUE(fake.waitUntilHeld());
    controller->receiveAccessCode([&](bool) { answered = true; });
    controller->postCommand(0);
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        fake.release();
    });
    controller.reset();  // waits for the running read, drops the two behind it
    releaser.join();
    main.runPending();
    EXPECT_FALSE(answered);
    EXPECT_EQ(fake.readCodes(), (std::vector<std::uint8_t>{127}));
    EXPECT_TRUE(fake.writes().empty());
    EXPECT_FALSE(fake.isOpen());
}

TEST_F(ControllerTest, ConcurrentRequestsFromManyThreadsNeverOverlapInTheLink) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([this] {
            controller->getAccessCode();
            controller->receiveDataFor(TabId::Printer);
            controller->isWiFiConnected();
        });
    }
    controller->receiveMainData(6);
    controller->receiveJobLog();
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(waitForReports(2));
    ASSERT_TRUE(main.runUntil([&] { return notifications.size() == 4; }, kPatience));
    EXPECT_TRUE(exchangesAreWhole(fake.calls()));
}
