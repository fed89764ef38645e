// The main window's controller with a fake link: reports of an old printer,
// no redraw under the settings window, a minimized window brought back, the
// scan button's sheet and the timer, the user guide.
#include <gtest/gtest.h>

#include <QTest>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QComboBox>
#include <QUrl>

#include "Bundle.h"
#include "DeviceSettingsSheet.h"
#include "MainWindowController.h"
#include "QAVPJLData.h"
#include "QtTestApplication.h"
#include "ui_MainWindow.h"

using lumetor::status::QAVPJLData;

namespace {

using namespace lumetor::mainwindow;
using lumetor::testing::processEventsUntil;

// Stands in for the printer link and talks to no printer. Plain calls are logged in vectors and
// counters. The two asking calls keep their callbacks, so a test picks the moment, the order and
// the value of an answer, or lets one go stale. Both model accessors hand out the same object, so
// what a test writes into model is what the controller reads.
class FakeLink final : public StatusLink {
public:
    void receiveMainData(std::int32_t code) override { codes.push_back(code); }
    void receiveJobLog() override { ++jobLogs; }
    bool isRunning() override {
        ++runningAsked;
        // Answers true busyAnswers times, then false. The first comparison keeps the counter from
        // going below zero once it is used up. With busyAnswers at 5, five calls return true and
        // the sixth returns false with the counter still at 0.
        return busyAnswers > 0 && busyAnswers-- > 0;
    }
    // The answers wait here until the test gives them.
    void receivePCLMenu(std::function<void(int)> answer) override { menuAnswers.push_back(std::move(answer)); }
    void receiveAccessCode(std::function<void(bool)> answer) override { codeAnswers.push_back(std::move(answer)); }
    void sendCommand(int command) override { commands.push_back(command); }
    const QAVPJLData* statusModel() override { return &model; }
    QAVPJLData* mutableStatusModel() override { return &model; }

    QAVPJLData model;
    std::vector<std::function<void(int)>> menuAnswers;
    std::vector<std::function<void(bool)>> codeAnswers;
    std::vector<std::int32_t> codes, commands;
    int jobLogs = 0, runningAsked = 0, busyAnswers = 0;
};

// Reports itself hidden, so the controller may redraw and has a window to open. The optional tells
// "never decided" apart from "decided false", and shown counts how often the sheet was opened.
class RecordingSettings final : public DeviceSettingsSheet {
public:
    bool isVisible() const override { return false; }
    void setVerified(bool value) override { verified = value; }
    void setUseAccessCode(bool) override {}
    void showAsSheet(QWidget*) override { ++shown; }
    void endSheets() override {}
    std::optional<bool> verified;
    int shown = 0;
};

// The opposite fake: a settings window that stays on screen whatever happens. Ending its sheets is
// counted but does not hide it.
class VisibleSettings final : public DeviceSettingsSheet {
public:
    bool isVisible() const override { return true; }
    void setVerified(bool) override {}
    void setUseAccessCode(bool) override {}
    void showAsSheet(QWidget*) override {}
    void endSheets() override { ++ended; }
    int ended = 0;
};

class MainWindowControllerTest : public ::testing::Test {
protected:
    // Builds the controller on a filled-in form. Hooks the test has set are kept, except
    // timerInterval, which is overwritten for each test; a printer is supplied only where the test
    // gave none. The window is shown last, because the isVisible() checks on its controls and
    // sheets need a visible parent.
    void make(MainWindowEnvironment environment = {}) {
        ui.setupUi(&window);
        if (!environment.printer)
            environment.printer = [] {
                PrinterIdentity printer;
                printer.isNetwork = true;
                printer.address = "127.0.8.40";
                return printer;
            };
        environment.timerInterval = [] { return 3.0; };
        controller = std::make_unique<MainWindowController>(&window, ui, link, std::move(environment));
        window.show();
    }

    // Members are destroyed in reverse order, so the controller goes before the link, the form and
    // the window it was built on. Keep it declared last.
    QMainWindow window;
    Ui::MainWindow ui;
    FakeLink link;
    std::unique_ptr<MainWindowController> controller;
};

TEST_F(MainWindowControllerTest, ReportsBetweenAConnectAndItsLinkAnswerAreDropped) {
    make();
    controller->beginConnect();
    // Between beginConnect() and linkAnswered() a failure report has no effect: the three tabs
    // stay. The identical report after linkAnswered() counts, which leaves one tab and puts the
    // bare address in the title.
    controller->updateMainDataError("Main");
    EXPECT_FALSE(controller->updateMainWindowErr()) << "the old printer's late no-answer";
    EXPECT_EQ(ui.mainTab->count(), 3);
    controller->linkAnswered();
    controller->updateMainDataError("Main");
    EXPECT_TRUE(controller->updateMainWindowErr());
    EXPECT_EQ(ui.mainTab->count(), 1);
    EXPECT_EQ(window.windowTitle(), "127.0.8.40");
}

TEST_F(MainWindowControllerTest, NoRedrawWhileTheSettingsWindowShows) {
    make();
    VisibleSettings settings;
    controller->setSettingsWindow(&settings);
    int redraws = 0;
    QObject::connect(controller.get(), &MainWindowController::mainDataRedrawn, [&] { ++redraws; });
    // A marker text: if the refresh below redrew the window, the title would be replaced and the
    // comparison would fail.
    window.setWindowTitle("before");
    controller->updateMainData(kTimerRefreshCode);
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(window.windowTitle(), "before");
    // The printer stops answering: the settings window's sheets end.
    controller->updateMainDataError("Main");
    EXPECT_EQ(settings.ended, 1);
    EXPECT_EQ(ui.mainTab->count(), 1);
}

TEST_F(MainWindowControllerTest, AMinimizedWindowComesBackForSeriousStatesOnly) {
    make();
    struct Step {
        std::int32_t code;
        bool minimizedAfter;
    };
    // The codes differ from step to step because a repeated code is ignored. The window is
    // minimized again before each one, so a restore in one step cannot pass for a restore in the
    // next. A failure prints the code in decimal: 0x0A00 appears as 2560 and 0x0B00 as 2816.
    for (const Step& step : {Step{0x0A00, true}, Step{0x0B00, false}, Step{90001, false}}) {
        window.setWindowState(Qt::WindowMinimized);
        controller->handleErrorStatusCode(step.code);
        EXPECT_EQ(window.isMinimized(), step.minimizedAfter) << step.code;
    }
    // The loop ended with 90001, so this is the second time in a row that the controller gets that
    // code. The window therefore stays minimized, although the same code restored it a moment ago.
    window.setWindowState(Qt::WindowMinimized);
    controller->handleErrorStatusCode(90001);
    EXPECT_TRUE(window.isMinimized()) << "the same code again changes nothing";
}

TEST_F(MainWindowControllerTest, StoppingTheTimerWaitsForTheRunningPass) {
    make();
    controller->startMainTimer();
    EXPECT_EQ(controller->mainTimerInterval(), 3000);
    // Five busy answers make stopMainTimer() ask six times: five times true, then the false that
    // lets it return. The count of 6 shows that it polled until the pass was over and did not ask
    // again afterwards.
    link.busyAnswers = 5;
    controller->stopMainTimer();
    EXPECT_FALSE(controller->isMainTimerRunning());
    EXPECT_EQ(link.busyAnswers, 0);
    EXPECT_EQ(link.runningAsked, 6);
    link.runningAsked = 0;
    controller->stopMainTimer();
    EXPECT_EQ(link.runningAsked, 0) << "no timer: nothing to wait for";
}

TEST_F(MainWindowControllerTest, TheScanButtonOpensNothingUntilThereIsAScanWindow) {
    make();
    controller->startMainTimer();
    // The environment has no makeScanWindow here, so the click must leave the timer alone. Pausing
    // it first would leave it stopped, with no sheet whose end could start it again.
    ui.scanButton->click();
    EXPECT_TRUE(controller->isMainTimerRunning());
    EXPECT_EQ(controller->scanWindow(), nullptr);
}

TEST_F(MainWindowControllerTest, TheScanSheetPausesTheTimerUntilItEnds) {
    std::string handed;
    MainWindowEnvironment environment;
    // The factory notes the address it is given and returns a plain dialog. Its parent is the
    // widget passed in, so Qt's parent ownership frees it.
    environment.makeScanWindow = [&](const std::string& address, QWidget* parent) {
        handed = address;
        return new QDialog(parent);
    };
    make(environment);
    controller->startMainTimer();
    ui.scanButton->click();
    ASSERT_NE(controller->scanWindow(), nullptr);
    EXPECT_EQ(handed, "127.0.8.40");
    EXPECT_TRUE(controller->scanWindow()->isVisible());
    EXPECT_FALSE(controller->isMainTimerRunning());
    // Another sheet ending leaves the timer stopped.
    ui.mainTab->setCurrentWidget(ui.jobLogTab);
    ASSERT_TRUE(controller->progressWindow()->isVisible());
    controller->updateJobLog();
    EXPECT_FALSE(controller->progressWindow()->isVisible());
    EXPECT_FALSE(controller->isMainTimerRunning());
    controller->scanWindow()->reject();
    EXPECT_TRUE(controller->isMainTimerRunning());
}

TEST_F(MainWindowControllerTest, TheProgressSheetOutlivesEscapeAndItsCloseBox) {
    make();
    ui.mainTab->setCurrentWidget(ui.jobLogTab);
    QDialog* progress = controller->progressWindow();
    // Checked first, since the later "still visible" would say nothing about Escape and close() if
    // the sheet had not come up.
    ASSERT_TRUE(progress->isVisible());
    QTest::keyClick(progress, Qt::Key_Escape);
    progress->close();
    EXPECT_TRUE(progress->isVisible());
    controller->updateJobLog();  // the outcome ends it
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(MainWindowControllerTest, TheUserGuideOpensOrTellsItIsMissing) {
    QTemporaryDir resources;
    lumetor::platform::Bundle bundle(resources.path().toStdString());
    QList<QUrl> opened;
    MainWindowEnvironment environment;
    environment.bundle = &bundle;
    environment.openUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    make(environment);
    QAction* guide = window.findChild<QAction*>("userGuideAction");
    ASSERT_NE(guide, nullptr);

    QString shown;
    // guide->trigger() does not return while the modal alert is open, so the click that closes it
    // is queued beforehand and runs inside the alert's own event loop. If no alert is active the
    // lambda leaves shown empty, and the comparison after the trigger reports it.
    QTimer::singleShot(0, [&] {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (alert == nullptr) return;
        shown = alert->text() + "|" + alert->buttons().first()->text();
        alert->buttons().first()->click();
    });
    guide->trigger();
    EXPECT_EQ(shown, "IDS_GUIDE_ERR|OK");
    EXPECT_TRUE(opened.isEmpty());

    // An empty file is enough: the guide is opened as soon as the page exists under the resources
    // folder. The same action, triggered again, now takes the other branch.
    QFile page(resources.filePath("UserGuide.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    guide->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl::fromLocalFile(resources.filePath("UserGuide.html")));
}

// The web link belongs to this controller alone: hidden until a printer says
// where it is sold, shown only for the market it applies to, and its click
// opens the stored address.
TEST_F(MainWindowControllerTest, TheWebLinkShowsForItsMarketOnlyAndOpensTheStoredAddress) {
    QList<QUrl> opened;
    MainWindowEnvironment environment;
    environment.webAddress = [] { return QStringLiteral("https://example.com/support"); };
    environment.openUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    make(environment);
    EXPECT_FALSE(ui.netOrvanButton->isVisible()) << "before any printer answered";
    controller->showMainWindow(false);
    EXPECT_FALSE(ui.netOrvanButton->isVisible()) << "no market read yet";
    // Up to here the model held no market, so showMainWindow() kept the button hidden. Clearing
    // the data leaves market 0, the one the link applies to, and the next showMainWindow() reveals
    // it.
    link.model.clearExistingData();  // market 0
    controller->showMainWindow(false);
    EXPECT_TRUE(ui.netOrvanButton->isVisible());

    ui.netOrvanButton->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl("https://example.com/support"));
}

TEST_F(MainWindowControllerTest, TheUserToolTabShowsAtOnceAndFillsItsListWhenThePrinterAnswers) {
    make();
    auto* progress = window.findChild<QProgressBar*>("userToolProgress");
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(progress->isVisibleTo(&window));
    ui.mainTab->setCurrentWidget(ui.userToolTab);
    ASSERT_EQ(link.menuAnswers.size(), 1u) << "asked, not waited for";
    EXPECT_EQ(ui.list_testPrint->count(), 0);
    EXPECT_TRUE(progress->isVisibleTo(&window));
    // A QProgressBar whose minimum and maximum are both 0 draws a busy indicator instead of a
    // percentage.
    EXPECT_EQ(progress->maximum(), 0) << "spinning";
    EXPECT_EQ(progress->accessibleName(), "IDS_UI_CONNECTING");

    // The test plays the printer's answer. A 2 fills four entries and a 0, further down, fills
    // two. An entry's data holds its page number, so the last of the four carries 3.
    link.menuAnswers[0](2);
    EXPECT_FALSE(progress->isVisibleTo(&window));
    ASSERT_EQ(ui.list_testPrint->count(), 4);
    EXPECT_EQ(ui.list_testPrint->currentIndex(), 0);
    EXPECT_EQ(ui.list_testPrint->itemData(3).toInt(), 3);

    // Chosen twice: only the later answer fills the list.
    ui.mainTab->setCurrentWidget(ui.statusTab);
    ui.mainTab->setCurrentWidget(ui.userToolTab);
    ui.mainTab->setCurrentWidget(ui.statusTab);
    ui.mainTab->setCurrentWidget(ui.userToolTab);
    ASSERT_EQ(link.menuAnswers.size(), 3u);
    // Each visit to the tab asks anew and empties the list, so answers 1 and 2 are now open and
    // only number 2 is current. The late number 1 would have brought four entries; it must neither
    // fill the list nor stop the progress bar.
    link.menuAnswers[1](2);
    EXPECT_EQ(ui.list_testPrint->count(), 0);
    EXPECT_TRUE(progress->isVisibleTo(&window));
    link.menuAnswers[2](0);
    EXPECT_EQ(ui.list_testPrint->count(), 2);
    EXPECT_FALSE(progress->isVisibleTo(&window));

    // An answer that comes after the program has gone to another printer is dropped.
    ui.mainTab->setCurrentWidget(ui.statusTab);
    ui.mainTab->setCurrentWidget(ui.userToolTab);
    controller->beginConnect();
    // Once the new link has answered, reports are accepted again, so the old answer is dropped
    // because of the printer it was asked of, not because the controller is still connecting.
    controller->linkAnswered();
    link.menuAnswers.back()(2);
    EXPECT_EQ(ui.list_testPrint->count(), 0);
    EXPECT_FALSE(progress->isVisibleTo(&window));
}

TEST_F(MainWindowControllerTest, TheSettingsButtonWaitsForTheCodesWithoutBlocking) {
    make();
    RecordingSettings settings;
    controller->setSettingsWindow(&settings);
    auto* progress = window.findChild<QProgressBar*>("userToolProgress");
    ui.mainTab->setCurrentWidget(ui.userToolTab);
    // The tab's menu question and the code read share one progress bar. Answering the menu first
    // means that the bar seen after the clicks belongs to the code read.
    link.menuAnswers.at(0)(0);
    ui.printerConfigurationButton->click();
    ui.printerConfigurationButton->click();
    EXPECT_EQ(link.codeAnswers.size(), 1u) << "one read at a time";
    EXPECT_EQ(settings.shown, 0);
    EXPECT_TRUE(progress->isVisibleTo(&window));

    link.codeAnswers[0](false);  // not read: nothing opens
    EXPECT_EQ(settings.shown, 0);
    EXPECT_FALSE(progress->isVisibleTo(&window));
    EXPECT_FALSE(controller->accessCodeDialog()->isVisible());

    // This opens read number 1, and beginConnect() abandons it. The abandoned read must not block
    // the button: the next click has to produce read number 2, which is the one that opens the
    // settings.
    ui.printerConfigurationButton->click();
    controller->beginConnect();  // the answer is the old printer's
    controller->linkAnswered();
    link.codeAnswers[1](true);
    EXPECT_EQ(settings.shown, 0);

    ui.printerConfigurationButton->click();
    link.codeAnswers[2](true);  // no code in use: every tab, no prompt
    EXPECT_EQ(settings.shown, 1);
    EXPECT_EQ(settings.verified, true);
    EXPECT_FALSE(controller->accessCodeDialog()->isVisible());
}

TEST_F(MainWindowControllerTest, ACategoryIsAskedForAgainUntilAPassOfItsBlocksSucceeds) {
    // The rows' codes are 0 to 5; the timer's pass reads what the toner and tray rows need.
    const struct {
        int row;
        std::int32_t otherPass;  // a pass that succeeded while the category's own had failed
        bool askedAgain;
    } cases[] = {
        {2, kTimerRefreshCode, true}, {5, 3, true}, {3, 3, false}, {0, kTimerRefreshCode, false}, {1, 0, false},
    };
    make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        controller->stopMainTimer();
        // Starts from a different row, so that selecting c.row below is a real change of
        // selection. The neighbour's own pass is then reported as done, so its progress sheet is
        // not left over. Row 0 uses row 1 as neighbour, the others use row 0.
        ui.listTableView->selectRow(c.row == 0 ? 1 : 0);
        controller->updateMainData(statusCategories()[std::size_t(c.row == 0 ? 1 : 0)].refreshCode);
        ui.listTableView->selectRow(c.row);
        ASSERT_TRUE(controller->progressWindow()->isVisible());
        // Drops whatever the selection itself asked for; the codes counted from here are the
        // repeats caused by the passes reported below.
        link.codes.clear();
        controller->updateMainData(c.otherPass);
        if (!c.askedAgain) {
            EXPECT_TRUE(link.codes.empty());
            EXPECT_FALSE(controller->progressWindow()->isVisible());
            continue;
        }
        EXPECT_EQ(link.codes, (std::vector<std::int32_t>{c.row}));
        EXPECT_TRUE(controller->progressWindow()->isVisible()) << "the sheet stays until the table's blocks come";
        controller->updateMainData(c.row);
        EXPECT_EQ(link.codes.size(), 1u) << "asked once more, not again";
        EXPECT_FALSE(controller->progressWindow()->isVisible());
    }
}

}  // namespace
