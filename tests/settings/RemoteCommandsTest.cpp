// The remote-service commands on a fake clock: refused, a result at the
// first poll, failure, a result found only by the last look at 420 seconds,
// no result at all, the printer gone, and the teardown.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "RemoteCommands.h"

namespace {

using namespace lumetor::settings;
using namespace std::chrono_literals;
using lumetor::testing::FakeClockTimers;
using lumetor::testing::InlineWorker;

// Plays the printer: each poll takes one answer from results, and once the queue is empty every
// further poll gets noResult. The vectors record the command number of each call, so a test can
// check which command was asked about or confirmed.
class FakeRemoteLink final : public RemoteCommandsLink {
public:
    int checkProxyFuncState(int command) override {
        checked.push_back(command);
        return state;
    }
    bool sendCommand(int command) override {
        commands.push_back(command);
        return true;
    }
    int checkProxCommandResult(int command) override {
        resultsAsked.push_back(command);
        ++polls;
        if (results.empty()) return noResult;
        const int result = results.front();
        results.pop_front();
        return result;
    }
    void sendProxyConfirm(int command) override { confirmations.push_back(command); }

    // 0 lets a command run; the tests use 1 and 255 for a printer that refuses it.
    int state = 0;
    int noResult = 0;
    std::deque<int> results;
    int polls = 0;
    std::vector<int> checked, commands, confirmations, resultsAsked;
};

class FakeRemoteView final : public RemoteCommandsView {
public:
    void showExecuting() override { ++executing; }
    void endExecuting() override { ++executingEnded; }
    // Holds the alert's end until dismiss(), so time can pass while the alert is up.
    void showAlert(const std::string& key, std::function<void()> done) override {
        alerts.push_back(key);
        pending = std::move(done);
    }
    // The user presses the alert's button.
    void dismiss() {
        // The callback is taken out before it runs, so an alert it raises would keep its own
        // callback. With no alert waiting this does nothing.
        auto done = std::move(pending);
        pending = {};
        if (done) done();
    }

    int executing = 0, executingEnded = 0;
    std::vector<std::string> alerts;
    std::function<void()> pending;
};

// No real time passes: timers run only when a test advances the clock, and main-thread work only
// when the queue is run. The commands object is declared last because it is given pointers to the
// members above it.
class RemoteCommandsTest : public ::testing::Test {
protected:
    void advance(std::chrono::milliseconds span) {
        // The main queue is also run from within the clock's advance, so work posted by a timer
        // can take effect during a long span; the second run takes whatever is left.
        clock.advance(span, [this] { main.runPending(); });
        main.runPending();
    }
    void send(int command) {
        commands.send(command);
        main.runPending();
    }
    void dismiss() {
        view.dismiss();
        main.runPending();
    }

    lumetor::platform::ManualMainThread main;
    FakeClockTimers clock;
    InlineWorker worker;
    FakeRemoteLink link;
    FakeRemoteView view;
    bool alertSheet = false;
    int reloads = 0;
    RemoteCommands commands{
        view, {&link, &worker, &clock, &main, [this](bool on) { alertSheet = on; }, [this] { ++reloads; }}};
};

// The state is asked first, and a refusal ends there: no command, no timers, and no reload after
// the alert, unlike a time-out.
TEST_F(RemoteCommandsTest, APrinterThatCannotRunTheCommandGetsNothingAndNoTimer) {
    for (int state : {1, 255}) {
        // Assigning a fresh value resets the fake but keeps its address, so the pointer held by
        // the commands object stays valid.
        link = {};
        view = {};
        link.state = state;
        send(kRemoteReference);
        EXPECT_TRUE(alertSheet);
        EXPECT_EQ(view.alerts, std::vector<std::string>{kRemoteExecuteFailureKey});
        EXPECT_TRUE(link.commands.empty());
        EXPECT_EQ(clock.pending(), 0u);
        dismiss();
        EXPECT_FALSE(alertSheet);
        EXPECT_EQ(reloads, 0);
    }
}

// Result 2 is success and 1 is failure, and both take the same path: the first poll at 2000 ms,
// the alert, the confirmation when it is dismissed, and the reload 1000 ms later. Advancing to one
// millisecond before each point and then over it fixes both delays exactly.
TEST_F(RemoteCommandsTest, EachCommandsResultShowsItsTextThenConfirmsWaitsAndReloads) {
    struct Case {
        int command;
        int result;
        const char* key;
    };
    const Case cases[] = {
        {kRemoteReference, 2, "IDS_REMOTE_REFERENCETESTOK"},
        {kRemoteReference, 1, "IDS_REMOTE_REFERENCETESTNG"},
        {kRemoteRegistration, 2, "IDS_REMOTE_REGISTRATIONTESTOK"},
        {kRemoteRegistration, 1, "IDS_REMOTE_REGISTRATIONTESTNG"},
        {kRemoteCommunicationTest, 2, "IDS_REMOTE_COMMUNICATETESTOK"},
        {kRemoteCommunicationTest, 1, "IDS_REMOTE_COMMUNICATETESTNG"},
    };
    for (const Case& c : cases) {
        link = {};
        view = {};
        reloads = 0;
        link.results = {c.result};
        send(c.command);
        EXPECT_EQ(link.checked, std::vector<int>{c.command});
        EXPECT_EQ(link.commands, std::vector<int>{c.command});
        EXPECT_EQ(view.executing, 1);
        advance(1999ms);
        EXPECT_EQ(link.polls, 0);
        advance(1ms);
        EXPECT_EQ(view.alerts, std::vector<std::string>{c.key});
        EXPECT_EQ(link.resultsAsked, std::vector<int>{c.command});
        EXPECT_EQ(view.executingEnded, 1);
        EXPECT_EQ(clock.pending(), 0u);  // the time-out is stopped too
        EXPECT_TRUE(alertSheet);
        dismiss();
        EXPECT_EQ(link.confirmations, std::vector<int>{c.command});
        advance(999ms);
        EXPECT_EQ(reloads, 0);
        advance(1ms);
        EXPECT_EQ(reloads, 1);
        // The alert flag drops only at the end of the whole sequence, and the commands object is
        // then free for the next case.
        EXPECT_FALSE(alertSheet);
        EXPECT_FALSE(commands.isRunning());
    }
}

// Polls fall at 2, 4 and so on up to 418 seconds, which makes 209 before the 420-second limit.
// Answers 0 and 255 are both treated as no result, so polling goes on through either.
TEST_F(RemoteCommandsTest, WithoutAResultItPollsEveryTwoSecondsAndTimesOutWithoutConfirmation) {
    for (int noResult : {0, 255}) {  // not yet, and the printer gone
        link = {};
        view = {};
        reloads = 0;
        link.noResult = noResult;
        send(kRemoteRegistration);
        advance(419999ms);
        EXPECT_EQ(link.polls, 209) << noResult;
        EXPECT_TRUE(view.alerts.empty()) << noResult;
        advance(1ms);
        EXPECT_EQ(view.alerts, std::vector<std::string>{kRemoteExecuteFailureKey}) << noResult;
        EXPECT_EQ(view.executingEnded, 1) << noResult;
        // A poll and the time-out fall due together at 420 seconds, so the count is taken after
        // that moment and not fixed in advance. It must then stay the same.
        const int polls = link.polls;
        advance(10s);
        EXPECT_EQ(link.polls, polls) << noResult;
        dismiss();
        EXPECT_TRUE(link.confirmations.empty()) << noResult;
        // After a time-out the reload follows the alert at once, without the extra second that
        // follows a result.
        EXPECT_EQ(reloads, 1) << noResult;
        EXPECT_FALSE(alertSheet) << noResult;
    }
}

TEST_F(RemoteCommandsTest, AResultFirstThereAtTheTimeOutIsStillReported) {
    // The 209 zeros use up the polls to 418 seconds, so the 2 is the answer to the look at 420
    // seconds. It must win over the time-out and go through confirmation and reload like an
    // earlier result.
    link.results.assign(209, 0);
    link.results.push_back(2);
    send(kRemoteCommunicationTest);
    advance(420s);
    EXPECT_EQ(view.alerts, std::vector<std::string>{"IDS_REMOTE_COMMUNICATETESTOK"});
    dismiss();
    EXPECT_EQ(link.confirmations, std::vector<int>{kRemoteCommunicationTest});
    advance(1s);
    EXPECT_EQ(reloads, 1);
}

// stop() has to cancel the polling and the time-out and also close the executing display. The 500
// seconds that follow go well past the limit, so a surviving timer would show up as an alert.
TEST_F(RemoteCommandsTest, TearingDownStopsTheWaitAndDropsLateAnswersAndAlertEnds) {
    send(kRemoteReference);
    advance(10s);
    commands.stop();
    EXPECT_EQ(clock.pending(), 0u);
    EXPECT_EQ(view.executingEnded, 1);
    advance(500s);
    EXPECT_TRUE(view.alerts.empty());

    // An alert still up when the window goes: its end does nothing.
    link.results = {2};
    // The same object accepts a new command after stop().
    send(kRemoteReference);
    advance(2s);
    ASSERT_EQ(view.alerts.size(), 1u);
    commands.stop();
    // The view still calls the alert's callback, which must notice the stop and neither confirm
    // nor start the reload wait. The two seconds that follow are longer than that wait.
    dismiss();
    advance(2s);
    EXPECT_TRUE(link.confirmations.empty());
    EXPECT_EQ(reloads, 0);
}

}  // namespace
