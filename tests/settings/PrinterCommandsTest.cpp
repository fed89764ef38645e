// The commands that act at once: the registration test sheets, the factory
// reset with its confirmation and restart prompt, and the change of the
// administrator access code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FakeControls.h"
#include "FrameFakes.h"
#include "PrinterCommands.h"

namespace {

using namespace lumetor::settings;
using lumetor::testing::FakeSecret;

// Stands in for the window's side of the commands. It keeps the answer callback instead of calling
// it, so a test can look at the state while the question is still open and then reply through
// answer.
class FakeCommandsView final : public CommandsView {
public:
    void confirmFactoryReset(std::function<void(bool)> done) override {
        ++confirmations;
        pending = std::move(done);
    }
    void showChangeSheet() override { sheetOpen = true; }
    void endChangeSheet() override { sheetOpen = false; }
    void showChangeSheetAlert(const std::string& key) override { sheetAlerts.push_back(key); }

    // The callback is taken out and pending emptied before the call, so a new question asked from
    // inside it would not be wiped out. ASSERT_TRUE leaves only this helper when no question
    // waits; the calling test goes on after the failure.
    void answer(bool confirmed) {
        auto done = std::move(pending);
        // A moved-from std::function may still hold something, so it is emptied explicitly.
        pending = {};
        ASSERT_TRUE(done);
        done(confirmed);
    }

    int confirmations = 0;
    std::function<void(bool)> pending;
    bool sheetOpen = false;
    std::vector<std::string> sheetAlerts;
};

// No wait between the reads of the codes.
constexpr CommandWaits kQuickWaits{std::chrono::milliseconds(0), 5};

// The harness is a base class, so its frame and link exist before the commands are built and
// outlive them. The commands are the last member and go before the view and the code fields they
// use.
class PrinterCommandsTest : public ::testing::Test, protected lumetor::testing::FrameHarness {
protected:
    PrinterCommandsTest() {
        // The callback reads the fake printer's record when it is called, so a change a test makes
        // to link.printer later is seen. It returns a copy.
        commands = std::make_unique<PrinterCommands>(
            *frame, commandsView, AccessCodeEntries{newCode, confirmCode}, [this] { return link.printer; },
            kQuickWaits);
    }
    // Access is set before the window becomes key, and settle lets the work started by opening
    // finish, so the tests begin from a quiet window.
    void open(bool verified) {
        frame->setVerified(verified);
        frame->windowDidBecomeKey();
        settle();
    }
    // Takes all bytes of the field instead of stopping at the first zero, so the padding can be
    // compared too. An index with no sent record throws from at().
    std::string sentCode(std::size_t index) const {
        const auto& field = link.sent.at(index).second.prnNet2.AdminAccessCode;
        return std::string(reinterpret_cast<const char*>(field), sizeof field);
    }

    FakeCommandsView commandsView;
    FakeSecret newCode, confirmCode;
    std::unique_ptr<PrinterCommands> commands;
};

TEST_F(PrinterCommandsTest, EachTestSheetWritesItsOwnCommandAndLeavesApply) {
    open(true);
    // Turns Apply on first. The sheets are sent at once and must neither use up nor clear this
    // waiting edit.
    frame->popUpChanged();
    for (TestSheet sheet : {TestSheet::Tray1, TestSheet::Tray2, TestSheet::Bypass, TestSheet::Duplex}) {
        commands->printTestSheet(sheet);
    }
    settle();
    EXPECT_EQ(link.commands, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_TRUE(frame->isApplyEnabled());
    EXPECT_TRUE(view.alerts.empty());
}

// Without full access the command stops before the question, so there is no confirmation, no sheet
// that blocks closing, and no write.
TEST_F(PrinterCommandsTest, FactoryResetNeedsFullAccess) {
    open(false);
    commands->restoreToFactoryDefaults();
    settle();
    EXPECT_EQ(commandsView.confirmations, 0);
    EXPECT_FALSE(frame->isThereAlertSheet());
    EXPECT_TRUE(link.commands.empty());
}

// The open question counts as an alert sheet. It must be released on a refusal too, or the frame
// would still take a sheet to be open and cancel could not close the window.
TEST_F(PrinterCommandsTest, FactoryResetCancelledSendsNothing) {
    open(true);
    commands->restoreToFactoryDefaults();
    EXPECT_TRUE(frame->isThereAlertSheet());
    commandsView.answer(false);
    settle();
    EXPECT_TRUE(link.commands.empty());
    EXPECT_FALSE(frame->isThereAlertSheet());
    frame->cancel();
    EXPECT_TRUE(frame->windowClosed());
}

TEST_F(PrinterCommandsTest, FactoryResetWritesThenPromptsThenCloses) {
    open(true);
    commands->restoreToFactoryDefaults();
    commandsView.answer(true);
    EXPECT_TRUE(view.alerts.empty());  // the prompt waits for the write
    settle();
    EXPECT_EQ(link.commands, (std::vector<int>{kFactoryDefaultsCommand}));
    EXPECT_EQ(view.alerts, (std::vector<std::string>{kPrinterRestartKey}));
    EXPECT_TRUE(frame->isThereAlertSheet());
    // A close is refused while the restart prompt is up; the press of its button then closes the
    // window.
    frame->close();
    EXPECT_FALSE(frame->windowClosed());
    view.pressAlertButton();
    EXPECT_FALSE(frame->isThereAlertSheet());
    EXPECT_TRUE(frame->windowClosed());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "In Alert close selector\n"), logged.end());
}

// The failed write ends with the error alone. It leaves no alert sheet registered and the window
// open, unlike the restart prompt.
TEST_F(PrinterCommandsTest, FailedFactoryResetShowsTheErrorNotTheRestartPrompt) {
    open(true);
    link.writeWorks = false;
    commands->restoreToFactoryDefaults();
    commandsView.answer(true);
    settle();
    EXPECT_EQ(view.alerts, (std::vector<std::string>{kSendFailedKey}));
    EXPECT_FALSE(frame->isThereAlertSheet());
    EXPECT_FALSE(frame->windowClosed());
}

TEST_F(PrinterCommandsTest, NewCodesThatDifferOrAreEmptyAreRefused) {
    open(true);
    // The pairs cover a different last letter, two empty entries that are equal but still refused,
    // one empty entry, and codes that agree for seven characters and differ only in length.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abd"}, {"", ""}, {"abc", ""}, {"abcdefgh", "abcdefg"}};
    for (const auto& [first, second] : cases) {
        commands->changeAccessCode();
        newCode.value = first;
        confirmCode.value = second;
        commands->gotoChangeAccessCode();
        EXPECT_TRUE(commandsView.sheetOpen) << first;
        EXPECT_EQ(newCode.value, first);  // the entries stay for another try
        // Cancelling empties both fields, so the next round starts clean and nothing typed stays
        // behind in the controls.
        commands->cancelChangeAccessCode();
        EXPECT_TRUE(newCode.value.empty());
        EXPECT_TRUE(confirmCode.value.empty());
    }
    settle();
    EXPECT_EQ(commandsView.sheetAlerts.size(), std::size(cases));
    EXPECT_EQ(commandsView.sheetAlerts.front(), kCodeMismatchKey);
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(PrinterCommandsTest, NewCodeWrittenPaddedThenTheCodesReadAgain) {
    open(true);
    // The old code fills all eight bytes, so leftovers of a longer code would show behind a
    // shorter one that was not padded.
    std::memcpy(link.printer.prnNet2.AdminAccessCode, "oldcode1", 8);
    // The length 8 is given because the string would otherwise end at the first zero byte. "abcde"
    // is filled up with three zeros, and "abcdefghij" is cut to its first eight characters.
    const std::pair<std::string, std::string> cases[] = {{"abcdefgh", std::string("abcdefgh")},
                                                         {"abcde", std::string("abcde\0\0\0", 8)},
                                                         {"abcdefghij", std::string("abcdefgh")}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        commands->changeAccessCode();
        EXPECT_TRUE(commandsView.sheetOpen);
        newCode.value = confirmCode.value = cases[i].first;
        commands->gotoChangeAccessCode();
        EXPECT_FALSE(commandsView.sheetOpen);
        EXPECT_TRUE(newCode.value.empty());
        EXPECT_TRUE(confirmCode.value.empty());
        settle();
        // An ASSERT, since the lines below index the sent records and must not run when one is
        // absent.
        ASSERT_EQ(link.sent.size(), i + 1);
        EXPECT_EQ(link.sent[i].first, "255");
        EXPECT_EQ(sentCode(i), cases[i].second);
        // One read per change is enough here, because the fake reports the new code at the first
        // one.
        EXPECT_EQ(link.accessCodeReads, static_cast<int>(i + 1));
    }
    EXPECT_TRUE(view.alerts.empty());
}

TEST_F(PrinterCommandsTest, CodesReadAgainUntilThePrinterReportsTheNewOneAtMostSoOften) {
    open(true);
    // With 2 slow reads the third brings the new code, so there are 3 reads. With 10 the limit of
    // 5 ends the loop first, and the commands must not stay busy after giving up.
    const std::pair<int, int> cases[] = {{2, 3}, {10, kQuickWaits.accessCodeReads}};
    for (const auto& [slowReads, reads] : cases) {
        link.accessCodeReads = 0;
        link.accessCodeReadsBeforeNewCode = slowReads;
        commands->changeAccessCode();
        newCode.value = confirmCode.value = "newcode";
        commands->gotoChangeAccessCode();
        settle();
        EXPECT_EQ(link.accessCodeReads, reads) << slowReads;
        EXPECT_FALSE(commands->isBusy());
    }
}

// Reading back would only wait for a code that was never written, so no read may follow a failed
// write.
TEST_F(PrinterCommandsTest, FailedCodeWriteIsShownAndNotReadBack) {
    open(true);
    link.writeWorks = false;
    commands->changeAccessCode();
    newCode.value = confirmCode.value = "secret";
    commands->gotoChangeAccessCode();
    settle();
    EXPECT_EQ(view.alerts, (std::vector<std::string>{kSendFailedKey}));
    EXPECT_EQ(link.accessCodeReads, 0);
}

TEST_F(PrinterCommandsTest, TakingTheWindowDownClosesTheChangeSheetAndClearsIt) {
    open(true);
    commands->changeAccessCode();
    newCode.value = "typed";
    // The frame ends the sheets, not the user, so the commands must react to that call: close
    // their sheet and clear the half-typed code as a cancel does.
    frame->endSheets();
    EXPECT_FALSE(commandsView.sheetOpen);
    EXPECT_TRUE(newCode.value.empty());
    EXPECT_FALSE(commands->isChangeSheetOpen());
}

}  // namespace
