// WPS on a fake clock: the PIN request, the write, the 3-second poll and the
// 120-second time-out, the first outcome stopping the other, the teardown.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "WPSConnection.h"

namespace {

using namespace lumetor::settings;
using namespace std::chrono_literals;
using lumetor::testing::FakeClockTimers;
using lumetor::testing::InlineWorker;

// Plays back a script: pinRead and writeWorks are what the PIN read and the write return, and
// answers gives up one value per poll from its front. Once it is empty a poll returns 0, which
// keeps the wait going, so a test lists answers just as far as it cares about them.
class FakeWPSLink final : public WPSLink {
public:
    bool getPINCode() override { return pinRead; }
    bool WPSConnect(const Record& edited) override {
        written.push_back(edited);
        return writeWorks;
    }
    int isWiFiConnected() override {
        ++polls;
        if (answers.empty()) return 0;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool pinRead = true;
    bool writeWorks = true;
    std::deque<int> answers;
    int polls = 0;
    std::vector<Record> written;
};

class FakeWPSView final : public WPSView {
public:
    void setConnectEnabled(bool enabled) override { connectEnabled = enabled; }
    void showPIN(const std::string& text) override { pin = text; }
    void showAlert(const std::string& key) override { alerts.push_back(key); }
    void showWaiting(const std::string& key) override { waiting.push_back(key); }
    void endWaiting() override { ++waitingEnded; }

    bool connectEnabled = false;
    std::string pin;
    std::vector<std::string> alerts, waiting;
    int waitingEnded = 0;
};

class WPSConnectionTest : public ::testing::Test {
protected:
    WPSConnectionTest() { std::memset(&printer, 0, sizeof printer); }

    // The clock gets a hook that empties the main-thread queue, and the queue is emptied once more
    // at the end, so what a timer posted has arrived when the test looks.
    void advance(std::chrono::milliseconds span) {
        clock.advance(span, [this] { main.runPending(); });
        main.runPending();
    }
    void connect(int wpsMethod = 0, const std::string& pin = {}) {
        wps.connect(1, wpsMethod, pin);
        main.runPending();
    }

    lumetor::platform::ManualMainThread main;
    FakeClockTimers clock;
    InlineWorker worker;
    FakeWPSLink link;
    FakeWPSView view;
    Record printer{};
    bool connecting = false;
    // Declared after the objects it points to, so it is built after them and destroyed before
    // them. The record callback reads printer when called, so a test may still change it up to
    // that moment.
    WPSConnection wps{
        view, {&link, &worker, &clock, &main, [this] { return printer; }, [this](bool on) { connecting = on; }}};
};

TEST_F(WPSConnectionTest, AConnectionFoundAtTheFirstPollSucceedsAndStopsTheTimeOut) {
    link.answers = {1};
    connect();
    EXPECT_TRUE(connecting);
    EXPECT_EQ(view.waiting, std::vector<std::string>{kWPSPushButtonKey});
    // The first poll comes 3 seconds into the wait, not at once: none at 2999 ms, one at 3000 ms.
    advance(2999ms);
    EXPECT_EQ(link.polls, 0);
    advance(1ms);
    EXPECT_EQ(link.polls, 1);
    EXPECT_EQ(view.alerts, std::vector<std::string>{kWPSSucceededKey});
    EXPECT_EQ(view.waitingEnded, 1);
    EXPECT_FALSE(connecting);
    EXPECT_EQ(clock.pending(), 0u);
    // Runs past the 120 seconds; a time-out left running would add a second alert here.
    advance(200s);
    EXPECT_EQ(view.alerts.size(), 1u);
}

TEST_F(WPSConnectionTest, APrinterThatNeverConnectsOrIsGoneFailsAt120SecondsAndPollsNoMore) {
    for (int answer : {0, -1}) {
        view = {};
        link.polls = 0;
        // More answers than polls, so that the -1 round never falls back on the empty queue's 0.
        link.answers.assign(100, answer);
        connect();
        advance(119999ms);
        // Polls at 3, 6 and so on up to 117 seconds make 39; the 40th would be due at 120,
        // together with the time-out.
        EXPECT_EQ(link.polls, 39) << answer;  // every 3 seconds
        EXPECT_TRUE(view.alerts.empty()) << answer;
        advance(1ms);
        EXPECT_EQ(view.alerts, std::vector<std::string>{kWPSFailedKey}) << answer;
        EXPECT_EQ(view.waitingEnded, 1) << answer;
        EXPECT_FALSE(connecting) << answer;
        const int polls = link.polls;
        advance(30s);
        EXPECT_EQ(link.polls, polls) << answer;
    }
}

TEST_F(WPSConnectionTest, AConnectionLateInTheWaitStillSucceedsOnce) {
    // Twenty zeros use up the polls to 60 seconds, so the 1 is the 21st answer, at 63.
    link.answers.assign(20, 0);
    link.answers.push_back(1);
    connect(1, "12345670");
    EXPECT_EQ(view.waiting, std::vector<std::string>{kWPSPinShownKey});
    advance(63s);
    EXPECT_EQ(view.alerts, std::vector<std::string>{kWPSSucceededKey});
    advance(120s);
    EXPECT_EQ(view.alerts.size(), 1u);
}

TEST_F(WPSConnectionTest, ASecondPressWhileConnectingStartsNoSecondConnection) {
    link.answers = {0, 1};
    // Called directly because the fixture's connect() would deliver the write's answer before the
    // second press.
    wps.connect(1, 0, {});
    wps.connect(1, 0, {});  // before the write's answer is back
    main.runPending();
    connect();  // while waiting
    EXPECT_EQ(link.written.size(), 1u);
    advance(6s);
    EXPECT_EQ(view.alerts, std::vector<std::string>{kWPSSucceededKey});
    EXPECT_EQ(view.waiting.size(), 1u);
}

TEST_F(WPSConnectionTest, AFailedWriteShowsNothingAndStartsNoTimer) {
    link.writeWorks = false;
    connect();
    EXPECT_FALSE(connecting);
    EXPECT_TRUE(view.waiting.empty());
    EXPECT_TRUE(view.alerts.empty());
    EXPECT_EQ(clock.pending(), 0u);
}

TEST_F(WPSConnectionTest, TheRecordCarriesTheMethodsAndThePINPaddedOrFull) {
    struct Case {
        std::string pin;
        std::string stored;  // all 8 bytes
    };
    // The length 8 keeps the four zero bytes, which a plain literal would drop. A ninth character
    // has no room in the field and is cut off.
    const Case cases[] = {
        {"1234", std::string("1234\0\0\0\0", 8)}, {"12345670", "12345670"}, {"123456789", "12345678"}};
    for (const Case& c : cases) {
        link.written.clear();
        connect(1, c.pin);
        ASSERT_EQ(link.written.size(), 1u);
        const Record& sent = link.written[0];
        EXPECT_EQ(sent.prnNet41.ConfigMethod, 1);
        EXPECT_EQ(sent.prnNet42.WPSMethod, 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.prnNet44.PINCode), 8), c.stored) << c.pin;
        // Without this the next case would press Connect during a running wait, which is ignored,
        // and nothing would be written.
        wps.stop();
    }
}

TEST_F(WPSConnectionTest, GetPINShowsTheRecordsPINAndEnablesConnectOnlyWhenTheReadWorked) {
    std::memcpy(printer.prnNet44.PINCode, "87654321", 8);
    wps.getPIN();
    main.runPending();
    EXPECT_TRUE(view.connectEnabled);
    EXPECT_EQ(view.pin, "87654321");
    EXPECT_EQ(view.alerts, std::vector<std::string>{kWPSPinShownKey});

    link.pinRead = false;  // the link is busy
    wps.getPIN();
    main.runPending();
    EXPECT_FALSE(view.connectEnabled);
    EXPECT_EQ(view.pin, "87654321");
    // A failed read raises an alert too, the second one, while the PIN shown earlier stays.
    EXPECT_EQ(view.alerts.size(), 2u);
}

TEST_F(WPSConnectionTest, StoppingEndsTheWaitAndDropsAnAnswerOnItsWay) {
    connect();
    advance(10s);
    // A poll whose answer is still queued for the main thread when the window goes.
    link.answers = {1};
    // Polls fall at 3, 6, 9 and 12 seconds, and 10 + 2 reaches the fourth. The clock is moved
    // without the fixture's hook, so the answer waits in the main thread's queue until after
    // stop().
    clock.advance(2s);
    wps.stop();
    main.runPending();
    EXPECT_TRUE(view.alerts.empty());
    EXPECT_EQ(view.waitingEnded, 1);
    EXPECT_EQ(clock.pending(), 0u);
    EXPECT_FALSE(wps.isWaiting());
    // The next connection starts afresh.
    link.answers = {1};
    connect();
    advance(3s);
    EXPECT_EQ(view.alerts, std::vector<std::string>{kWPSSucceededKey});
}

}  // namespace
