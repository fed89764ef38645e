// The settings window's flow without widgets: showing, reading, filling,
// Apply/OK/Cancel, the restart prompt, the Apply state and the teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "MainThread.h"
#include "FrameFakes.h"
#include "SettingsFrame.h"

namespace {

using namespace lumetor::settings;

// A tab that writes one marker byte of its own when the user "edited" it.
class FakeTab final : public SettingsTab {
public:
    explicit FakeTab(std::size_t offset) : offset_(offset) {}
    void prepare() override { ++prepared; }
    void fill(const Record&) override { ++filled; }
    // With no edit set the copy stays equal to the printer's record, which the frame takes as
    // nothing changed.
    void collect(Record& copy) override {
        if (edit) reinterpret_cast<std::uint8_t*>(&copy)[offset_] = *edit;
    }
    CheckResult check() override { return checkResult; }
    bool holdsApply() const override { return holds; }

    int prepared = 0, filled = 0;
    // Empty means untouched; any value, 0 included, is written into the record at offset_.
    std::optional<std::uint8_t> edit;
    CheckResult checkResult = CheckResult::Send;
    bool holds = false;

private:
    std::size_t offset_;
};

// frame, link, view, timers, logged and settle() come from the harness. Work the frame hands to
// its worker stays pending until settle() runs, so a test can look at the state in between.
class SettingsFrameTest : public ::testing::Test, protected lumetor::testing::FrameHarness {
protected:
    SettingsFrameTest() {
        for (int n = 1; n <= kTabCount; ++n) {
            // Each tab marks its own byte: tab 1 writes byte 100, tab 6 byte 600. A sent record
            // thus shows which tab collected it.
            pages.push_back(std::make_unique<FakeTab>(static_cast<std::size_t>(n * 100)));
            // The page lives on the heap, so the reference given to the frame stays valid while
            // the vector grows.
            frame->registerTab(static_cast<TabId>(n), *pages.back());
        }
    }

    // Tabs are numbered from 1, the vector from 0.
    FakeTab& page(TabId id) { return *pages[static_cast<std::size_t>(tabNumber(id) - 1)]; }
    // Lets the worker and the main thread run until both are idle.
    void openWithCode() {
        // Set before the window becomes key, because the access level decides at that moment which
        // tabs are shown.
        frame->setVerified(true);
        frame->windowDidBecomeKey();
        settle();
    }

    std::vector<std::unique_ptr<FakeTab>> pages;
};

std::vector<int> numbers(const std::vector<TabId>& tabs) {
    std::vector<int> out;
    for (TabId id : tabs) out.push_back(tabNumber(id));
    return out;
}

TEST_F(SettingsFrameTest, TabSetForEachAccessLevelPclMenuAndMachineType) {
    struct Case {
        bool verified;
        int pcl, machine;
        std::vector<int> tabs;
    };
    // Without the code there is the paper tab alone. With it, tab 9 appears for any PCL menu value
    // but 0 and tab 10 for machine type 1 only; 0 and 3 leave it out. Going from {1..8} back to
    // the full set checks the places of tabs put in again.
    const std::vector<Case> cases = {
        {false, 1, 1, {1}},
        {true, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {true, 0, 1, {1, 2, 3, 4, 5, 6, 7, 8, 10}},
        {true, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {true, 0, 3, {1, 2, 3, 4, 5, 6, 7, 8}},
        {true, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // both come back at their places
        {false, 1, 1, {1}},
    };
    for (const Case& c : cases) {
        link.pclMenu = c.pcl;
        link.machineType = c.machine;
        frame->setVerified(c.verified);
        frame->windowDidBecomeKey();
        settle();
        EXPECT_EQ(numbers(frame->shownTabs()), c.tabs);
        // The frame's own list and the one handed to the view must agree.
        EXPECT_EQ(numbers(view.tabs), c.tabs);
        // Closes the window, so that becoming key counts as a new showing in the next row.
        frame->cancel();
    }
}

TEST_F(SettingsFrameTest, WithoutTheCodeOnlyThePaperTabIsPreparedAndNoSingleReadAsked) {
    frame->windowDidBecomeKey();
    settle();
    EXPECT_EQ(page(TabId::PaperInput).prepared, 1);
    for (int n = 2; n <= kTabCount; ++n) EXPECT_EQ(page(static_cast<TabId>(n)).prepared, 0) << n;
    EXPECT_EQ(link.singleReads, 0);
    EXPECT_EQ(link.reads, (std::vector<std::string>{"1"}));
    EXPECT_EQ(page(TabId::PaperInput).filled, 1);
}

TEST_F(SettingsFrameTest, ShowingReadsBehindTheProgressSheetAndEndsWithApplyOff) {
    frame->windowDidBecomeKey();
    EXPECT_FALSE(frame->windowClosed());  // at once, before the read
    // Checked before settle(): the sheet is up and the read flag set as soon as the window becomes
    // key.
    EXPECT_EQ(view.progressShown, 1);
    EXPECT_TRUE(frame->isReading());
    settle();
    EXPECT_EQ(view.progressEnded, 1);
    EXPECT_FALSE(view.apply);
    // Becoming key again while open changes nothing.
    frame->windowDidBecomeKey();
    settle();
    EXPECT_EQ(link.reads.size(), 1u);
    // A tab change reads the new tab.
    frame->popUpChanged();
    frame->tabSelected(TabId::PaperInput);
    settle();
    EXPECT_EQ(link.reads.size(), 2u);
    EXPECT_FALSE(view.apply);
}

TEST_F(SettingsFrameTest, AnnouncementOfAnUnknownTabIsLoggedAndIgnored) {
    // Tabs are numbered 1 to 10, so 0 and 11 lie just outside, and "x" is no number at all. The
    // log has to name the value received.
    for (const char* object : {"0", "11", "255", "x"}) {
        frame->updateTabData(object);
        EXPECT_NE(logged.back().find(object), std::string::npos);
    }
    for (auto& tab : pages) EXPECT_EQ(tab->filled, 0);
}

TEST_F(SettingsFrameTest, ApplySendsTheCollectedCopyOfThePrinterRecord) {
    openWithCode();
    // Changed after the window's read, yet expected in the sent record: the copy is made from the
    // printer's record at Apply, and the tab adds just its own byte 100.
    link.printer.prnInput.TrayPriority = 3;
    page(TabId::PaperInput).edit = 7;
    frame->popUpChanged();
    frame->apply();
    // Apply goes off at once, while the record is still waiting to be sent.
    EXPECT_FALSE(view.apply);
    settle();
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].first, "1");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&link.sent[0].second);
    EXPECT_EQ(bytes[100], 7);
    EXPECT_EQ(link.sent[0].second.prnInput.TrayPriority, 3);
    EXPECT_TRUE(view.alerts.empty());
    EXPECT_FALSE(frame->windowClosed());
}

TEST_F(SettingsFrameTest, ChecksDecideWhatIsSent) {
    openWithCode();
    struct Case {
        TabId tab;
        CheckResult check;
        bool holds;
        std::size_t sends;
        std::vector<std::string> alerts;
    };
    // A format error sends nothing and shows the alert. A refusal sends nothing, and the frame
    // adds no alert of its own. A tab that holds Apply is not sent even though its check passes.
    // Only the last row reaches the printer.
    const std::vector<Case> cases = {
        {TabId::Network2, CheckResult::FormatError, false, 0, {kFormatErrorKey}},
        {TabId::Printer, CheckResult::Refused, false, 0, {}},
        {TabId::Wireless, CheckResult::Send, true, 0, {}},
        {TabId::Network3, CheckResult::Send, false, 1, {}},
    };
    for (const Case& c : cases) {
        view.selected = c.tab;
        page(c.tab).checkResult = c.check;
        page(c.tab).holds = c.holds;
        view.alerts.clear();
        link.sent.clear();
        frame->apply();
        settle();
        EXPECT_EQ(link.sent.size(), c.sends) << tabNumber(c.tab);
        EXPECT_EQ(view.alerts, c.alerts) << tabNumber(c.tab);
    }
}

TEST_F(SettingsFrameTest, OkWithAFailedCheckKeepsTheWindowOpenWithTheError) {
    openWithCode();
    view.selected = TabId::Network2;
    page(TabId::Network2).checkResult = CheckResult::FormatError;
    frame->popUpChanged();
    frame->ok();
    settle();
    EXPECT_FALSE(frame->windowClosed());
    EXPECT_EQ(view.windowEnded, 0);
    EXPECT_EQ(view.alerts, (std::vector<std::string>{kFormatErrorKey}));
    // The failed check still turns Apply off, although nothing was sent.
    EXPECT_FALSE(view.apply);
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(SettingsFrameTest, OkClosesOnceSentAndAlsoWhenTheWpsRowHoldsApply) {
    openWithCode();
    frame->ok();
    EXPECT_FALSE(frame->windowClosed());  // not before the printer took it
    settle();
    EXPECT_EQ(link.sent.size(), 1u);
    EXPECT_TRUE(frame->windowClosed());

    // The first OK closed the window, so it has to be opened again for the second half.
    openWithCode();
    view.selected = TabId::Wireless;
    // A tab that holds Apply has nothing for OK to send, so the window closes without waiting for
    // the printer.
    page(TabId::Wireless).holds = true;
    link.sent.clear();
    frame->ok();
    settle();
    EXPECT_TRUE(link.sent.empty());
    EXPECT_TRUE(frame->windowClosed());
}

TEST_F(SettingsFrameTest, AnOkDuringApplysSendIsCarriedOutWhenTheSendEnds) {
    // Written: the window closes; not written: it stays with the error.
    for (const bool works : {true, false}) {
        openWithCode();
        view.selected = TabId::Network2;
        view.alerts.clear();
        link.sent.clear();
        link.writeWorks = works;
        frame->popUpChanged();
        frame->apply();
        // settle() has not run yet, so the send is still under way when OK comes. OK is remembered
        // and decided by how that send ends.
        ASSERT_TRUE(frame->isSending());
        frame->ok();
        EXPECT_FALSE(frame->windowClosed()) << works;
        settle();
        // Nothing was edited in between, so OK adds no second send. A failed write is listed in
        // link.sent too, which makes the count 1 in both passes.
        EXPECT_EQ(link.sent.size(), 1u) << "one send, the Apply's";
        EXPECT_EQ(frame->windowClosed(), works);
        EXPECT_EQ(view.alerts, works ? std::vector<std::string>{} : std::vector<std::string>{kSendFailedKey});
        if (!works) {
            // The OK was used up: the next Apply does not close the window.
            link.writeWorks = true;
            frame->apply();
            settle();
            EXPECT_FALSE(frame->windowClosed());
            // The window is still open after the failed pass; this ends the showing.
            frame->cancel();
        }
    }
}

// Unlike the case above, the tab differs from the record being sent when OK arrives. The
// remembered OK therefore collects again once the first send ends, and the window closes after the
// second.
TEST_F(SettingsFrameTest, AnEditMadeWhileApplysSendRanIsSentByTheOkThatFollows) {
    openWithCode();
    view.selected = TabId::Network2;
    link.sent.clear();
    FakeTab& tab = page(TabId::Network2);
    tab.edit = 1;
    frame->apply();
    ASSERT_TRUE(frame->isSending());
    // Typed while the printer takes Apply's record; then OK.
    tab.edit = 2;
    frame->ok();
    settle();
    ASSERT_EQ(link.sent.size(), 2u) << "the OK sends what the tab shows now";
    // Byte 600 belongs to Network2, the sixth tab. The first record keeps the 1 it was collected
    // with, and the later edit goes into the second.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&link.sent[0].second)[600], 1);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&link.sent[1].second)[600], 2);
    EXPECT_TRUE(frame->windowClosed());
}

TEST_F(SettingsFrameTest, RestartPromptAfterIPv6AndNetwork1ClosesWithItsButton) {
    for (TabId tab : {TabId::IPv6, TabId::Network1}) {
        openWithCode();
        view.selected = tab;
        view.alerts.clear();
        frame->ok();
        settle();
        // The record has been written by now, but OK leaves the window open until the prompt is
        // answered.
        EXPECT_EQ(view.alerts, (std::vector<std::string>{kPrinterRestartKey}));
        EXPECT_TRUE(frame->isThereAlertSheet());
        EXPECT_FALSE(frame->windowClosed());
        frame->close();  // ignored while the prompt is pending
        EXPECT_FALSE(frame->windowClosed());
        // The button clears the alert flag and carries out the close that OK had asked for.
        view.pressAlertButton();
        EXPECT_FALSE(frame->isThereAlertSheet());
        EXPECT_TRUE(frame->windowClosed());
        EXPECT_NE(std::find(logged.begin(), logged.end(), "In Alert close selector\n"), logged.end());
    }
}

TEST_F(SettingsFrameTest, FailedWriteShowsAnErrorInsteadOfTheRestartPrompt) {
    openWithCode();
    link.writeWorks = false;
    view.selected = TabId::Network1;
    frame->ok();
    settle();
    EXPECT_EQ(view.alerts, (std::vector<std::string>{kSendFailedKey}));
    // The error alert does not set this flag; the restart prompt does.
    EXPECT_FALSE(frame->isThereAlertSheet());
    EXPECT_FALSE(frame->windowClosed());
}

TEST_F(SettingsFrameTest, ApplyOnTheRemoteTabReadsItAgainAfterTheWait) {
    openWithCode();
    view.selected = TabId::Remote;
    // Drops the read made on opening, so that only a read caused by Apply can show up.
    link.reads.clear();
    frame->apply();
    settle();
    EXPECT_EQ(link.sent.at(0).first, "10");
    ASSERT_EQ(timers.pending.size(), 1u);
    EXPECT_EQ(timers.pending[0].first, kRemoteReloadWait);
    // Sending alone reads nothing. The read waits for the timer, which the test fires by hand.
    EXPECT_TRUE(link.reads.empty());
    timers.fire();
    settle();
    EXPECT_EQ(link.reads, (std::vector<std::string>{"10"}));
}

// Both buttons are ignored outright while the flag is set: nothing is sent and the window stays
// open.
TEST_F(SettingsFrameTest, CancelAndOkDoNothingWhileWpsConnects) {
    openWithCode();
    frame->setIsWPSConnecting(true);
    frame->cancel();
    frame->ok();
    settle();
    EXPECT_FALSE(frame->windowClosed());
    EXPECT_TRUE(link.sent.empty());
}

// Brings about everything that can be pending at once, namely a reload timer, the three flags, a
// tab's teardown step and a read, and then has endSheets() clear it in one call.
TEST_F(SettingsFrameTest, EndingTheSheetsResetsEveryFlagStopsTimersAndTheNextShowingReadsAgain) {
    openWithCode();
    view.selected = TabId::Remote;
    frame->apply();
    settle();
    ASSERT_EQ(timers.pending.size(), 1u);
    frame->setIsThereAlertSheet(true);
    frame->setIsWPSConnecting(true);
    frame->setIsApplyHighlighted(true);
    int tabTeardowns = 0;
    frame->addTeardownStep([&] { ++tabTeardowns; });
    // A read under way when the printer stops answering.
    frame->tabSelected(TabId::Remote);
    frame->endSheets();
    EXPECT_TRUE(frame->windowClosed());
    EXPECT_FALSE(frame->isThereAlertSheet());
    EXPECT_FALSE(frame->isWPSConnecting());
    EXPECT_FALSE(frame->isApplyHighlighted());
    EXPECT_FALSE(frame->isReading());
    EXPECT_TRUE(timers.pending.empty());
    EXPECT_EQ(tabTeardowns, 1);
    EXPECT_EQ(view.windowEnded, 1);
    // endSheets() has already ended the progress sheet. The late answer must not end it a second
    // time, or it could take down the sheet of a later showing.
    const int ended = view.progressEnded;
    settle();  // the late answer of that read ends nothing
    EXPECT_EQ(view.progressEnded, ended);

    link.reads.clear();
    frame->windowDidBecomeKey();
    settle();
    EXPECT_FALSE(frame->windowClosed());
    EXPECT_EQ(link.reads.size(), 1u);
    // Tabs are prepared anew at each showing: once by openWithCode() and once here.
    EXPECT_EQ(page(TabId::PaperInput).prepared, 2);
}

TEST_F(SettingsFrameTest, ApplyStateFollowsEditsOnlyWhileTheWindowIsKey) {
    openWithCode();
    FakeTab& paper = page(TabId::PaperInput);
    // A plain field: on exactly while the collected record differs.
    paper.edit = 1;
    frame->textEdited("plain", false);
    EXPECT_TRUE(view.apply);
    paper.edit = 0;  // typed back to the printer's value
    frame->textEdited("plain", false);
    EXPECT_FALSE(view.apply);
    // A stepper field: on whatever the value.
    frame->textEdited("stepper", true);
    EXPECT_TRUE(view.apply);
    frame->setApplyEnabled(false);
    // Another window is key: ignored.
    view.key = false;
    // The edit is a real difference, so it is the missing key state alone that keeps Apply off.
    paper.edit = 5;
    frame->textEdited("plain", false);
    frame->textEdited("stepper", true);
    EXPECT_FALSE(view.apply);
    view.key = true;
    // A check box turns Apply on without a comparison, once the window is key again.
    frame->checkBoxChanged();
    EXPECT_TRUE(view.apply);
}

TEST_F(SettingsFrameTest, ATabsOwnTextRuleComesFirst) {
    class PrefixTab final : public SettingsTab {
    public:
        void prepare() override {}
        void fill(const Record&) override {}
        void collect(Record&) override {}
        // A value settles the Apply state for that control; an empty answer hands the edit back to
        // the frame's general rule.
        std::optional<bool> applyStateForTextEdit(std::string_view control, const Record&) override {
            if (control == "IPv6prefixLength") return prefixTyped;
            return std::nullopt;
        }
        bool prefixTyped = false;
    } ipv6;
    // Takes the place of the page the fixture registered for this tab, and comes before opening so
    // that the frame prepares and fills this one.
    frame->registerTab(TabId::IPv6, ipv6);
    openWithCode();
    view.selected = TabId::IPv6;
    frame->setApplyEnabled(true);
    // As a stepper edit this would turn Apply on, but the tab's false wins.
    frame->textEdited("IPv6prefixLength", true);
    EXPECT_FALSE(view.apply);
    ipv6.prefixTyped = true;
    // The other way round: collect() changes nothing, so the general rule would leave Apply off,
    // yet the tab's true turns it on.
    frame->textEdited("IPv6prefixLength", false);
    EXPECT_TRUE(view.apply);
}

TEST_F(SettingsFrameTest, HelpAsksTheView) {
    // Passed on to the view even though the window was never shown.
    frame->help();
    EXPECT_EQ(view.help, 1);
}

}  // namespace
