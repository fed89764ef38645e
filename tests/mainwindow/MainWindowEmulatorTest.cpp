// The live main window under the offscreen platform: the whole program shell
// with the real link, against the printer emulator, each case on its own
// 127.0.8.x address (the accessibility cases on 127.0.26.x).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

#include "AppController.h"
#include "BlockLists.h"
#include "Bundle.h"
#include "DeviceSettingsSheet.h"
#include "LinkParts.h"
#include "NotificationCenter.h"
#include "PrinterEmulator.h"
#include "ProgramWithStoredPrinter.h"
#include "QAVPJLData.h"
#include "QtMainThread.h"
#include "QtTestApplication.h"
#include "ScanWindowController.h"
#include "ScanWindowParts.h"
#include "SettingRecordPeer.h"
#include "StatusTableModel.h"
#include "TableLayout.h"
#include "Translations.h"

namespace {

using namespace lumetor;
using namespace lumetor::app;

// The upper limit of one wait, not a delay: a wait ends as soon as its condition holds. It can be
// generous without slowing a run that succeeds.
constexpr std::chrono::milliseconds kPatience{30000};
// Lets the window lay itself out after a resize, before its screenshot.
constexpr std::chrono::milliseconds kLayoutSettle{200};
// How often the responsiveness test looks at the event loop.
constexpr std::chrono::milliseconds kPulse{20};

using lumetor::testing::processEventsUntil;
// Stored with the printer before the program starts, and expected again in the window title and in
// the system and network tables. It has to match the model name the emulator reports.
constexpr char kModel[] = "ORVAN LM 530SN";
// The block a timer pass reads. Requests are recognised by their first byte, so this value is
// compared directly with what askedCodes() returns.
constexpr std::uint8_t kGeneralStatusBlock = 127;
constexpr std::size_t kMainStatusOffset = 36;  // in the general block: 5 is an error state
// Where the access-code fields sit in their blocks.
constexpr std::uint8_t kSystemBlock = 1, kAdminCodeBlock = 5, kServiceCodeBlock = 9;
// The switch is a single byte; each code takes eight bytes from its offset, so the administrator's
// code covers bytes 46 to 53 and the service code bytes 56 to 63 of their blocks.
constexpr std::size_t kAccessCodeInUseOffset = 57, kAdminCodeOffset = 46, kServiceCodeOffset = 56;
// The switch that makes the supplies table list its units.
constexpr std::uint8_t kSuppliesShownBlock = 71;
constexpr std::size_t kSuppliesShownOffset = 8;

// Unlike a pure recorder, this one has a visibility the test can set, and endSheets() clears it as
// a closing window would. The two optionals stay empty until the controller decides, so "not
// called" and "called with false" can be told apart.
class FakeSettingsWindow final : public mainwindow::DeviceSettingsSheet {
public:
    bool isVisible() const override { return visible; }
    void setVerified(bool value) override { verified = value; }
    void setUseAccessCode(bool use) override { useAccessCode = use; }
    void showAsSheet(QWidget*) override { ++shown; }
    void endSheets() override {
        ++ended;
        visible = false;
    }
    bool visible = false;
    std::optional<bool> verified, useAccessCode;
    int shown = 0, ended = 0;
};

class MainWindowEmulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A static local is initialised once per process, so the translations are installed by the
        // first test and left in place for the rest. Without them the expected localized texts and
        // the shown ones would not be the real words.
        static const bool translated = platform::installTranslations(bundle);
        (void)translated;
    }

    void TearDown() override {
        // The program goes first, while its printer still runs, so no read of its own is left
        // talking to a stopped emulator. The printer is null if a test failed before start()
        // created it.
        app.reset();
        link.reset();
        if (printer) printer->stop();
    }

    // Starts the emulator, then the program with that printer stored, and
    // waits until the main window shows it.
    void start(const std::string& address, const std::function<void(lumetor::emulator::PrinterEmulator&)>& setUp = {},
               bool withScanWindow = false) {
        // The emulator is up and its blocks are edited before the program exists, so the program's
        // very first read already sees the state that setUp asked for.
        printer = std::make_unique<lumetor::emulator::PrinterEmulator>(address);
        ASSERT_TRUE(printer->start(true)) << printer->startFailure();
        if (setUp) setUp(*printer);
        // Stays empty unless asked for, and the program is then built without a scan window
        // factory.
        std::function<QDialog*(const std::string&, QWidget*)> makeScanWindowHere;
        if (withScanWindow) {
            // The lambda dereferences scanPreferences when the scan button is clicked, not here.
            // The pointer is still null at this point, because the preferences are made from the
            // program's appInfo() a few lines below.
            makeScanWindowHere = [this](const std::string& address, QWidget* parent) {
                return makeScanWindow(address, parent, mainThread, *scanPreferences, bundle, QStringLiteral("Lumetor"));
            };
        }
        app = lumetor::testing::makeProgramWithStoredPrinter(
            {&bundle, &mainThread, &notifications, &environment, address, dir.filePath("Lumetor.ini"), {kModel}},
            makeScanWindowHere);
        scanPreferences = std::make_unique<AppIntegerPreferences>(app->appInfo());
        // Both recorders are connected before app->start(), so the requests and redraws of the
        // first connection are counted too. The controller is also the context object, which ends
        // the connections with it.
        QObject::connect(&controller(), &mainwindow::MainWindowController::refreshRequested, &controller(),
                         [this](std::int32_t code) { requested.push_back(code); });
        QObject::connect(&controller(), &mainwindow::MainWindowController::mainDataRedrawn, &controller(),
                         [this] { ++redraws; });
        app->start();
        // A visible window alone is not enough: the running timer shows that the start-up steps
        // are behind. A failed assertion leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(waitFor([&] { return app->mainWindow()->isVisible() && app->isMainTimerRunning(); }));
    }

    // A printer whose supplies table lists its units, with the timer stopped
    // and the logs cleared: what follows are the reads of a choice alone.
    void startForACategoryChoice(const std::string& address) {
        ASSERT_NO_FATAL_FAILURE(start(address, [](lumetor::emulator::PrinterEmulator& printer) {
            printer.editBlocks(
                [](lumetor::emulator::BlockTable& blocks) { blocks[kSuppliesShownBlock][kSuppliesShownOffset] = 1; });
        }));
        // The order matters. One redraw means the connection's own data has arrived; stopping the
        // timer keeps further ticks out; only then are the logs cleared. Clearing earlier would
        // let start-up reads pass for reads of the chosen category.
        ASSERT_TRUE(waitForRedraws(1));
        controller().stopMainTimer();
        printer->clearLogs();
        requested.clear();
    }

    mainwindow::MainWindowController& controller() { return app->mainWindowController(); }
    QMainWindow& window() { return *app->mainWindow(); }
    template <typename Widget>
    Widget* widget(const char* name) {
        // Searches the main window's children by object name and gives null for a missing name or
        // a different type. Panels outside this window are found with widgetAnywhere().
        return window().findChild<Widget*>(name);
    }
    QTabWidget* mainTab() { return widget<QTabWidget>("mainTab"); }

    static bool waitFor(const std::function<bool()>& done) { return processEventsUntil(done, kPatience); }
    // The count is the total since start(), not since the call. To wait for one more redraw, save
    // redraws before the action and pass that value plus one.
    bool waitForRedraws(int count) {
        return waitFor([&] { return redraws >= count; });
    }

    // The first byte of a request is taken as the block asked for. Empty requests and those
    // starting with 0 are left out, and the order of arrival is kept.
    std::vector<std::uint8_t> askedCodes() const {
        std::vector<std::uint8_t> codes;
        for (const auto& request : printer->requests())
            if (!request.bytes.empty() && request.bytes[0] != 0) codes.push_back(request.bytes[0]);
        return codes;
    }

    // Collects the values of the TESTPAGE entries from the setting records the printer has taken,
    // in the order received. Entries with other names are skipped, so settings sent for other
    // reasons do not disturb the comparison.
    std::vector<std::string> printCommandsTaken() const {
        std::vector<std::string> values;
        for (const auto& record : lumetor::emulator::receivedSettingRecords(*printer))
            for (const auto& entry : record.entries)
                if (entry.name == "TESTPAGE") values.push_back(entry.value);
        return values;
    }

    // Each field is zeroed over its eight bytes before the new code is copied in without a
    // terminator, so a short code leaves no rest of a longer one behind: "1234" becomes four
    // characters and four zeros, while "ABCDEFGH" fills the field completely. A code must not be
    // longer than eight characters, or the copy would run into the bytes after it.
    void setAccessCodes(bool inUse, const char* admin, const char* service) {
        printer->editBlocks([&](lumetor::emulator::BlockTable& blocks) {
            blocks[kSystemBlock][kAccessCodeInUseOffset] = inUse ? 1 : 0;
            std::memset(blocks[kAdminCodeBlock].data() + kAdminCodeOffset, 0, 8);
            std::memcpy(blocks[kAdminCodeBlock].data() + kAdminCodeOffset, admin, std::strlen(admin));
            std::memset(blocks[kServiceCodeBlock].data() + kServiceCodeOffset, 0, 8);
            std::memcpy(blocks[kServiceCodeBlock].data() + kServiceCodeOffset, service, std::strlen(service));
        });
    }

    // The program is given pointers to the bundle, the main thread, the notifications and the
    // environment, so they are declared before it and outlive it. The notification centre is built
    // on mainThread and has to follow it.
    platform::Bundle bundle{LUMETOR_TEST_SHARE_DIR};
    platform::QtMainThread mainThread;
    platform::NotificationCenter notifications{mainThread};
    LinkEnvironment environment;
    QTemporaryDir dir;
    std::unique_ptr<lumetor::emulator::PrinterEmulator> printer;
    std::unique_ptr<PrinterConnection> link;
    std::unique_ptr<AppController> app;
    std::unique_ptr<AppIntegerPreferences> scanPreferences;
    std::vector<std::int32_t> requested;
    int redraws = 0;
};

TEST_F(MainWindowEmulatorTest, TheTimerAsksForTheGeneralBlockAtTheInterval) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.1"));
    // The stored choice of one second is raised to two.
    EXPECT_EQ(controller().mainTimerInterval(), 2000);
    ASSERT_TRUE(waitForRedraws(1));
    printer->clearLogs();
    // The ticks are timed where the timer fires, so a loaded machine that runs
    // the loop late makes them later, never closer together.
    std::vector<std::chrono::steady_clock::time_point> ticks;
    // The connection lives as long as this object. Declared after ticks, it is destroyed first, so
    // no late signal can write into a vector that is already gone.
    QObject context;
    QObject::connect(&controller(), &mainwindow::MainWindowController::refreshRequested, &context,
                     [&ticks](std::int32_t code) {
                         if (code == mainwindow::kTimerRefreshCode) ticks.push_back(std::chrono::steady_clock::now());
                     });
    const auto generalAsked = [this] {
        const auto codes = askedCodes();
        return std::count(codes.begin(), codes.end(), kGeneralStatusBlock);
    };
    // Asks for three ticks but only two reads: the third tick has just fired, and its request may
    // still be on its way to the printer.
    ASSERT_TRUE(waitFor([&] { return ticks.size() >= 3 && generalAsked() >= 2; }));
    // A timer may fire a little early; two intervals of two seconds take well over 3.5 s.
    EXPECT_GE(std::chrono::duration<double>(ticks[2] - ticks[0]).count(), 3.5);
    const auto codes = askedCodes();
    // No events are processed between the wait and this check, so ticks cannot grow meanwhile.
    // With three ticks, up to three reads of the block are accepted; a fourth would mean a pass
    // that the timer did not start.
    EXPECT_LE(std::count(codes.begin(), codes.end(), kGeneralStatusBlock), std::ptrdiff_t(ticks.size()))
        << "one general-block read per tick at most";
    EXPECT_EQ(std::count_if(codes.begin(), codes.end(), [](std::uint8_t c) { return c != kGeneralStatusBlock; }), 0)
        << "a timer pass reads the general block only";
    EXPECT_FALSE(controller().updateMainWindowErr());
    EXPECT_EQ(window().windowTitle().toStdString(), std::string(kModel) + " - 127.0.8.1");
}

TEST_F(MainWindowEmulatorTest, ChoosingACategoryReadsItsBlocksAndReloadsItsTable) {
    ASSERT_NO_FATAL_FAILURE(startForACategoryChoice("127.0.8.2"));
    // With the timer stopped by the helper, the next redraw can be put down to the selection
    // below.
    const int before = redraws;
    auto* list = widget<QTableView>("listTableView");
    list->selectRow(2);
    EXPECT_TRUE(controller().progressWindow()->isVisible());
    // The tables' identifiers count from one and the list's rows from zero, so row 2 belongs to
    // the table called "3". The table is switched at once, before the printer has answered; the
    // sheet covers the wait.
    EXPECT_EQ(widget<QTabWidget>("tablesTab")->currentWidget()->property("identifier").toString(), "3");
    EXPECT_EQ(requested, std::vector<std::int32_t>{2});
    ASSERT_TRUE(waitForRedraws(before + 1));
    EXPECT_FALSE(controller().progressWindow()->isVisible());
    const auto codes = askedCodes();
    // Supplies need more than the general block.
    EXPECT_GT(std::count_if(codes.begin(), codes.end(), [](std::uint8_t c) { return c != kGeneralStatusBlock; }), 0);
    auto* supplies = widget<QTableView>("suppliesTableView");
    EXPECT_GT(supplies->model()->rowCount(), 1) << "a scale row and the units";
    EXPECT_EQ(supplies->model()->data(supplies->model()->index(0, 1)), QVariant()) << "the scale row has no text";
}

TEST_F(MainWindowEmulatorTest, APrinterSwitchedOffAndOnLosesAndRegainsItsTabs) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.3"));
    ASSERT_TRUE(waitForRedraws(1));
    FakeSettingsWindow settings;
    // Set visible so that the loss of the printer has sheets to end. The fake then turns itself
    // invisible, which matters later: a visible settings window would hold back the redraws this
    // test expects once the printer is back.
    settings.visible = true;
    controller().setSettingsWindow(&settings);
    QWidget* statusTab = widget<QWidget>("statusTab");
    QWidget* jobLogTab = widget<QWidget>("jobLogTab");

    lumetor::emulator::LinkFaults off;
    // A silent printer gives no answers, which the program treats as switched off. Compare
    // notReady in a later test, where the printer does not count as lost.
    off.silent = true;
    printer->setFaults(off);
    ASSERT_TRUE(waitFor([&] { return controller().updateMainWindowErr(); }));
    EXPECT_EQ(mainTab()->count(), 1);
    EXPECT_EQ(mainTab()->indexOf(statusTab), -1);
    EXPECT_EQ(mainTab()->indexOf(jobLogTab), -1);
    EXPECT_EQ(widget<QLabel>("baseStatusTextField")->text(), platform::localizedString("IDS_STSPOWEROFF"));
    EXPECT_EQ(window().windowTitle(), "127.0.8.3");
    EXPECT_EQ(controller().statusCode(), 90001);
    EXPECT_EQ(settings.ended, 1) << "the settings window's sheets end";
    EXPECT_FALSE(widget<QAbstractButton>("list_testPrintButton")->isEnabled());
    // The user-tool tab alone: choosing it does nothing while the printer is off.
    mainTab()->setCurrentIndex(0);

    // Forgets the requests made until now, so the code 0 looked for below must have been asked
    // after the printer came back. Default-constructed faults switch the silence off again.
    requested.clear();
    printer->setFaults({});
    // Both conditions are needed: the error flag has to be cleared and the two removed tabs have
    // to be back before their places are compared.
    ASSERT_TRUE(waitFor([&] { return !controller().updateMainWindowErr() && mainTab()->count() == 3; }));
    EXPECT_EQ(mainTab()->indexOf(statusTab), 0);
    EXPECT_EQ(mainTab()->indexOf(jobLogTab), 1);
    EXPECT_EQ(mainTab()->currentWidget(), statusTab);
    EXPECT_TRUE(widget<QAbstractButton>("list_testPrintButton")->isEnabled());
    // One more pass, for the status tab's selected category.
    EXPECT_NE(std::find(requested.begin(), requested.end(), 0), requested.end());
    ASSERT_TRUE(waitFor([&] { return !controller().progressWindow()->isVisible(); }));
    EXPECT_EQ(window().windowTitle().toStdString(), std::string(kModel) + " - 127.0.8.3");
}

TEST_F(MainWindowEmulatorTest, ThePrintListSendsTheChosenPage) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.4"));
    ASSERT_TRUE(waitForRedraws(1));
    mainTab()->setCurrentWidget(widget<QWidget>("userToolTab"));
    auto* list = widget<QComboBox>("list_testPrint");
    // The tab opens before the printer has told its menu, so the list is empty at first and the
    // test has to wait for the entries.
    ASSERT_TRUE(waitFor([&] { return list->count() > 0; }));
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemData(0).toInt(), 0);
    EXPECT_EQ(list->itemData(1).toInt(), 1);
    // A multifunction model with the scan button asked for.
    EXPECT_FALSE(widget<QAbstractButton>("scanButton")->isHidden());

    // The pages are sent in the reverse of the list's order, so a program that ignored the choice
    // or sent the entries by position would not give the expected result. Entry 1 goes out as the
    // value TESTPAGE and entry 0 as SELFTEST.
    list->setCurrentIndex(1);
    widget<QAbstractButton>("list_testPrintButton")->click();
    list->setCurrentIndex(0);
    widget<QAbstractButton>("list_testPrintButton")->click();
    ASSERT_TRUE(waitFor([&] { return printCommandsTaken().size() >= 2; }));
    EXPECT_EQ(printCommandsTaken(), (std::vector<std::string>{"TESTPAGE", "SELFTEST"}));
}

TEST_F(MainWindowEmulatorTest, TheJobLogTabShowsThePrintersJobs) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.5"));
    ASSERT_TRUE(waitForRedraws(1));
    // With no timer passes, the sheet's end and the reload can be put down to the job log's own
    // answer.
    controller().stopMainTimer();
    bool reloaded = false;
    QObject::connect(&controller(), &mainwindow::MainWindowController::jobLogReloaded, &controller(),
                     [&] { reloaded = true; });
    mainTab()->setCurrentWidget(widget<QWidget>("jobLogTab"));
    EXPECT_TRUE(controller().progressWindow()->isVisible());
    ASSERT_TRUE(waitFor([&] { return reloaded; }));
    EXPECT_FALSE(controller().progressWindow()->isVisible());
    auto* jobs = widget<QTableView>("jobLogTableView");
    ASSERT_EQ(jobs->model()->rowCount(), 1) << "the emulator's one finished job";
    EXPECT_FALSE(jobs->model()->data(jobs->model()->index(0, 0)).toString().isEmpty());
    EXPECT_EQ(jobs->model()->headerData(0, Qt::Horizontal).toString(), platform::localizedString("IDS_UI_USERNAME"));
}

TEST_F(MainWindowEmulatorTest, TheAccessCodeGateDecidesOnEachKindOfEntry) {
    // The set-up function can ignore its argument, because start() has stored the emulator in the
    // printer member before calling it, and setAccessCodes() works on that member.
    ASSERT_NO_FATAL_FAILURE(
        start("127.0.8.6", [this](lumetor::emulator::PrinterEmulator&) { setAccessCodes(true, "1234", "ABCDEFGH"); }));
    ASSERT_TRUE(waitForRedraws(1));
    controller().stopMainTimer();
    FakeSettingsWindow settings;
    controller().setSettingsWindow(&settings);
    QDialog* prompt = controller().accessCodeDialog();
    auto* field = prompt->findChild<QLineEdit*>("enteredAccessCodeTextField");
    auto* ok = prompt->findChild<QAbstractButton*>("okAccessCodeButton");
    auto* configure = widget<QAbstractButton>("printerConfigurationButton");

    // Three outcomes: true opens the whole settings window, false opens it with the paper-input
    // tab alone, and an empty optional means that no decision was passed on and the prompt is
    // still up.
    struct Case {
        const char* entry;
        std::optional<bool> verified;  // none: the prompt stays with the alert
    };
    const Case cases[] = {{"1234", true}, {"ABCDEFGH", true}, {"", false}, {"9999", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Cleared for each entry, since a decision left over from the one before would otherwise
        // look like this entry's result.
        settings.verified.reset();
        const int shown = settings.shown;
        configure->click();
        // The click only starts reading the codes from the printer; the prompt appears once they
        // have arrived, so it has to be waited for.
        ASSERT_TRUE(waitFor([&] { return prompt->isVisible(); }));
        EXPECT_TRUE(field->text().isEmpty());
        field->setText(c.entry);
        ok->click();
        EXPECT_TRUE(field->text().isEmpty()) << "cleared after each check";
        // Compares two optionals, so for "9999" it holds only if setVerified() was not called at
        // all.
        EXPECT_EQ(settings.verified, c.verified);
        if (c.verified) {
            EXPECT_FALSE(prompt->isVisible());
            EXPECT_EQ(settings.shown, shown + 1);
            continue;
        }
        // ok->click() has returned while the alert is still open, so the alert is not run in a
        // loop of its own. The test can look it up by name and press its button directly.
        auto* alert = prompt->findChild<QMessageBox*>("accessCodeAlert");
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->text(), platform::localizedString("IDS_ERR_ACCESSCODE"));
        EXPECT_TRUE(prompt->isVisible()) << "the prompt stays for another try";
        EXPECT_EQ(settings.shown, shown);
        alert->buttons().first()->click();
        prompt->findChild<QAbstractButton*>("cancelAccessCodeButton")->click();
        EXPECT_FALSE(prompt->isVisible());
    }

    // The system tab's switch: confirming turns it on, cancelling off, no second window.
    settings.visible = true;
    const int shown = settings.shown;
    controller().askAccessCodeForSwitch(&window());
    field->setText("1234");
    ok->click();
    EXPECT_EQ(settings.useAccessCode, true);
    controller().askAccessCodeForSwitch(&window());
    prompt->findChild<QAbstractButton*>("cancelAccessCodeButton")->click();
    EXPECT_EQ(settings.useAccessCode, false);
    EXPECT_EQ(settings.shown, shown);
}

TEST_F(MainWindowEmulatorTest, APromptOpenedWithACodeKeepsItWhenThePrinterStopsAnswering) {
    ASSERT_NO_FATAL_FAILURE(
        start("127.0.8.7", [this](lumetor::emulator::PrinterEmulator&) { setAccessCodes(true, "1234", "5678"); }));
    ASSERT_TRUE(waitForRedraws(1));
    FakeSettingsWindow settings;
    controller().setSettingsWindow(&settings);
    widget<QAbstractButton>("printerConfigurationButton")->click();
    QDialog* prompt = controller().accessCodeDialog();
    ASSERT_TRUE(waitFor([&] { return prompt->isVisible(); }));
    // The printer goes silent only after the prompt is up, so the prompt has already learnt that a
    // code is in use. The loss of the link must not turn the empty entry into full access.
    lumetor::emulator::LinkFaults off;
    off.silent = true;
    printer->setFaults(off);
    ASSERT_TRUE(waitFor([&] { return controller().updateMainWindowErr(); }));
    prompt->findChild<QAbstractButton*>("okAccessCodeButton")->click();
    EXPECT_EQ(settings.verified, false) << "an empty entry still opens the paper-input tab only";
}

TEST_F(MainWindowEmulatorTest, NoCodeInUseOpensEveryTabWithoutAPrompt) {
    ASSERT_NO_FATAL_FAILURE(
        start("127.0.8.8", [this](lumetor::emulator::PrinterEmulator&) { setAccessCodes(false, "1234", ""); }));
    ASSERT_TRUE(waitForRedraws(1));
    FakeSettingsWindow settings;
    controller().setSettingsWindow(&settings);
    widget<QAbstractButton>("printerConfigurationButton")->click();
    // Even without a prompt the codes are read from the printer first, so the window opens some
    // time after the click.
    ASSERT_TRUE(waitFor([&] { return settings.shown > 0; }));
    EXPECT_FALSE(controller().accessCodeDialog()->isVisible());
    EXPECT_EQ(settings.verified, true);
    EXPECT_EQ(settings.shown, 1);
}

// A label and the control it names stand this close at most (a layout's spacing and margins).
constexpr int kLabelToFieldGap = 24;

TEST_F(MainWindowEmulatorTest, ScreenshotOfTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.9"));
    ASSERT_TRUE(waitForRedraws(1));
    window().resize(900, 600);
    // The condition is never true, so this processes events for the full 200 ms, the time in which
    // the layouts follow the new size.
    processEventsUntil([] { return false; }, kLayoutSettle);
    const QString path = QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/mainwindow-screenshot.png");
    const QPixmap picture = window().grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(path)) << path.toStdString();

    // The refresh pop-up stands beside its label, not across the window from it.
    const QRect label(widget<QLabel>("refreshLabel")->mapTo(&window(), QPoint()),
                      widget<QLabel>("refreshLabel")->size());
    auto* popUp = widget<QComboBox>("refreshPopupButton");
    const QRect field(popUp->mapTo(&window(), QPoint()), popUp->size());
    // QRect::right() is left + width - 1, so touching widgets give 1 and not 0. A label at x 10
    // with width 50 has its right edge at 59; a field at x 70 then gives 11, within the 24
    // allowed.
    EXPECT_LE(field.left() - label.right(), kLabelToFieldGap);
    // The printer, its tray and the status icon share one frame; the status text stands beside it.
    const QRect printerFrame(widget<QLabel>("KMZIcon")->mapTo(&window(), QPoint()), widget<QLabel>("KMZIcon")->size());
    // The extra pictures are laid over the printer picture, so position and size must both be the
    // same; a shift of one pixel would show as a displaced tray or icon.
    for (const char* name : {"tray2ImageView", "extraImageView"}) {
        auto* view = widget<QLabel>(name);
        EXPECT_EQ(QRect(view->mapTo(&window(), QPoint()), view->size()), printerFrame) << name;
    }
    auto* status = widget<QLabel>("baseStatusTextField");
    EXPECT_LE(status->mapTo(&window(), QPoint()).x() - printerFrame.right(), kLabelToFieldGap);
}

// The cells of a status table as the window shows them, its columns found by
// the identifiers the printer-data record's tables are keyed by.
std::vector<std::pair<std::string, std::string>> itemsAndInformation(QTableView* table) {
    QAbstractItemModel* model = table->model();
    // -1 marks a column not found. If either one is missing the function returns an empty list, so
    // the caller's comparison fails instead of reading cells through an invalid index.
    int item = -1, information = -1;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString identifier =
            model->headerData(column, Qt::Horizontal, mainwindow::kColumnIdentifierRole).toString();
        if (identifier == "item") item = column;
        if (identifier == "information") information = column;
    }
    std::vector<std::pair<std::string, std::string>> cells;
    if (item < 0 || information < 0) return cells;
    for (int row = 0; row < model->rowCount(); ++row)
        cells.emplace_back(model->data(model->index(row, item)).toString().toStdString(),
                           model->data(model->index(row, information)).toString().toStdString());
    return cells;
}

std::string text(const char* key) { return platform::localizedString(key).toStdString(); }

// The assertion on an empty picture leaves this helper only; the calling test records the failure
// and goes on.
void saveScreenshot(QWidget& window, const char* name) {
    const QString path = QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/") + name;
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
}

TEST_F(MainWindowEmulatorTest, TheSystemCounterAndNetworkTablesShowThePrintersValues) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.10"));
    ASSERT_TRUE(waitForRedraws(1));
    controller().stopMainTimer();
    // The emulator's own printer (DefaultPrinterState): a PCL model of device type 1.
    const struct {
        int row;
        const char* view;
        const char* screenshot;
        std::vector<std::pair<std::string, std::string>> cells;
    } tables[] = {
        {3,
         "systemTableView",
         "mainwindow-system.png",
         {{text("IDS_COMMON_MODELNAME"), "ORVAN LM 530SN"},
          {text("IDS_COMMON_SYSTEMVER"), "V1.00.00"},
          {text("IDS_COMMON_MEMORYSIZE"), "256 " + text("IDS_MB")},
          {text("IDS_COMMON_PCL5E"), ""},
          {text("IDS_COMMON_PCLXL"), ""}}},
        {4,
         "counterTableView",
         "mainwindow-counters.png",
         {{text("IDS_COUNTER_TOTAL"), "1234"}, {text("IDS_COUNTER_DUPLEX"), "0"}}},
        {5,
         "networkTableView",
         "mainwindow-network.png",
         {{text("IDS_COMMON_MACHINENAME"), "ORVAN LM 530SN"},
          {text("IDS_COMMON_MACHINECOMMENT"), "Emulated printer"},
          {text("IDS_COMMON_IPADDRESS"), "127.0.8.10"},
          {text("IDS_COMMON_SUBNETMASK"), "255.0.0.0"},
          {text("IDS_COMMON_MACADDRESS"), "02-00-00-00-02-01"},
          {text("IDS_IPV6_ ADDRESSDHCP"), ""},
          {text("IDS_IPV6_STATELESSADDRESS"), ""},
          {text("IDS_IPV6_LINKLOCALADDRESS"), ""}}},
    };
    auto* list = widget<QTableView>("listTableView");
    for (const auto& table : tables) {
        SCOPED_TRACE(table.view);
        const int before = redraws;
        list->selectRow(table.row);
        // The timer is stopped, so the redraw after the selection is the one that brings this
        // table's blocks. The count is taken anew for each table, since redraws keeps growing.
        ASSERT_TRUE(waitForRedraws(before + 1));
        auto* view = widget<QTableView>(table.view);
        // The whole list is compared at once, so a missing, additional or reordered row fails just
        // as a wrong value does.
        EXPECT_EQ(itemsAndInformation(view), table.cells);
        // Sized to their contents: every row on one line, nothing cut, no scrolling in the default window.
        processEventsUntil([] { return false; }, kLayoutSettle);
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            // Row 0 is the measure: a row whose text wrapped onto a second line would be taller.
            // cutText() is expected to come back empty for each cell; otherwise the message shows
            // the text that did not fit.
            EXPECT_EQ(view->rowHeight(row), view->rowHeight(0)) << row;
            for (int column = 0; column < view->model()->columnCount(); ++column)
                EXPECT_EQ(ui::cutText(*view, view->model()->index(row, column)).toStdString(), "")
                    << row << "," << column;
        }
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view->verticalHeader()->isVisible()) << "no row numbers";
        saveScreenshot(window(), table.screenshot);
    }
}

TEST_F(MainWindowEmulatorTest, TheUserToolTabStaysResponsiveWhileASilentPrinterIsAsked) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.11"));
    ASSERT_TRUE(waitForRedraws(1));
    controller().stopMainTimer();
    lumetor::emulator::LinkFaults off;
    off.silent = true;
    // The silence starts before the tab is chosen, so the menu question below meets a printer that
    // does not answer and has to run into its limit.
    printer->setFaults(off);

    // The event loop's pulse: a gap between two ticks is time the window could not paint.
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> ticks;
    QTimer pulse;
    // The timer can only tick while the event loop runs. If the main thread waited for the printer
    // itself, ticks would be missing for as long as the wait lasted, and that gap is what gets
    // measured.
    QObject::connect(&pulse, &QTimer::timeout, [&] { ticks.push_back(Clock::now()); });
    pulse.start(kPulse);
    auto* list = widget<QComboBox>("list_testPrint");
    auto* progress = widget<QProgressBar>("userToolProgress");
    const auto clicked = Clock::now();
    mainTab()->setCurrentWidget(widget<QWidget>("userToolTab"));
    // The tab shows at once, before the printer has been heard from.
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(progress->isVisible());
    processEventsUntil([] { return false; }, kLayoutSettle);
    saveScreenshot(window(), "mainwindow-usertool-asking.png");
    ASSERT_TRUE(waitFor([&] { return list->count() > 0; }));
    const auto answered = Clock::now();
    pulse.stop();
    EXPECT_FALSE(progress->isVisible());
    // The printer gave no menu this time, so the list is filled from the one read earlier rather
    // than staying empty.
    EXPECT_EQ(list->count(), 3) << "the PDL menu last read: a PCL printer";

    // The click and the answer are added as the outer ends, so a stall before the first tick or
    // after the last one counts too. Without them a loop blocked from the click to the answer
    // could leave no gap to measure.
    ticks.insert(ticks.begin(), clicked);
    ticks.push_back(answered);
    Clock::duration longestGap{};
    for (std::size_t i = 1; i < ticks.size(); ++i) longestGap = std::max(longestGap, ticks[i] - ticks[i - 1]);
    // The silent printer kept the link for seconds; the loop never stood still for a quarter of that.
    EXPECT_GT(answered - clicked, std::chrono::seconds(1));
    EXPECT_LT(longestGap, (answered - clicked) / 4)
        << "longest stall " << std::chrono::duration_cast<std::chrono::milliseconds>(longestGap).count() << " ms of "
        << std::chrono::duration_cast<std::chrono::milliseconds>(answered - clicked).count() << " ms";
}

TEST_F(MainWindowEmulatorTest, ATableAskedForWhileThePrinterIsNotReadyFillsOnceItIs) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.12", [](lumetor::emulator::PrinterEmulator& printer) {
        printer.editBlocks(
            [](lumetor::emulator::BlockTable& blocks) { blocks[kSuppliesShownBlock][kSuppliesShownOffset] = 1; });
    }));
    ASSERT_TRUE(waitForRedraws(1));
    auto* supplies = widget<QTableView>("suppliesTableView");
    lumetor::emulator::LinkFaults notReady;
    // The printer can still be reached but is not ready to give its data. The link therefore does
    // not count as lost, and updateMainWindowErr() stays false throughout.
    notReady.notReady = true;
    printer->setFaults(notReady);
    printer->clearLogs();
    widget<QTableView>("listTableView")->selectRow(2);
    EXPECT_TRUE(controller().progressWindow()->isVisible());
    // The supplies pass and some timer passes meet the fault.
    const auto generalAsked = [this] {
        const auto codes = askedCodes();
        return std::count(codes.begin(), codes.end(), kGeneralStatusBlock);
    };
    // Several reads of the general block show that passes went on and met the fault, so the sheet
    // seen afterwards has outlasted more than one attempt. The timer is left running on purpose:
    // its passes go on after the fault is lifted.
    ASSERT_TRUE(waitFor([&] { return generalAsked() >= 3; }));
    EXPECT_TRUE(controller().progressWindow()->isVisible()) << "the sheet stays while the fault lasts";
    EXPECT_FALSE(controller().updateMainWindowErr());

    printer->setFaults({});
    // Nothing is clicked after the fault is lifted. The table has to be asked for again by the
    // program itself, and the sheet ends once its blocks are there.
    ASSERT_TRUE(waitFor([&] { return !controller().progressWindow()->isVisible(); }));
    EXPECT_EQ(supplies->model()->rowCount(), 4) << "the scale row and the printer's three units";
    EXPECT_EQ(widget<QTabWidget>("tablesTab")->currentWidget()->property("identifier").toString(), "3");
}

TEST_F(MainWindowEmulatorTest, TheTopPanelKeepsItsPlaceOverRedrawsAndStatusChanges) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.13"));
    std::vector<std::vector<QRect>> places;
    QObject context;
    QObject::connect(&controller(), &mainwindow::MainWindowController::mainDataRedrawn, &context, [&] {
        // The signal arrives while layout requests may still be queued. Delivering them now means
        // that the rectangles below are the final places of this redraw and not those from before
        // it.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        std::vector<QRect> place;
        for (const char* name : {"KMZIcon", "baseStatusTextField", "tray2ImageView", "extraImageView"}) {
            // Each label adds two rectangles: its place in the window, then the size of its pixmap
            // at the origin. A label without a pixmap gives an empty size, so the text label's
            // second entry compares equal over the redraws.
            auto* view = widget<QLabel>(name);
            place.push_back(QRect(view->mapTo(&window(), QPoint()), view->size()));
            // The picture itself, drawn at the same size each time.
            place.push_back(QRect(QPoint(), view->pixmap().size()));
        }
        places.push_back(place);
    });
    ASSERT_TRUE(waitFor([&] { return places.size() >= 2; }));
    // The printer's state changes: other pictures and another text.
    printer->editBlocks(
        [](lumetor::emulator::BlockTable& blocks) { blocks[kGeneralStatusBlock][kMainStatusOffset] = 5; });
    // Two more redraws, so that the changed state is among the recorded places as well and not
    // only the original one.
    ASSERT_TRUE(waitFor([&] { return places.size() >= 4; }));
    // A larger window gives the tables the room, not the pictures.
    const std::size_t beforeResize = places.size();
    window().resize(window().width() + 300, window().height() + 200);
    ASSERT_TRUE(waitFor([&] { return places.size() >= beforeResize + 2; }));
    for (std::size_t i = 1; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        // Goes in steps of two over the pairs: index 0 and 1 are KMZIcon, 2 and 3
        // baseStatusTextField, 4 and 5 tray2ImageView, 6 and 7 extraImageView. So view == 2 is the
        // status text's place, and view / 2 in a message is the label's number.
        for (std::size_t view = 0; view < places[0].size(); view += 2) {
            const bool statusText = view == 2;  // it takes the wider window's room
            if (!statusText) {
                EXPECT_EQ(places[i][view].size(), places[0][view].size()) << "view " << view / 2;
            }
            EXPECT_EQ(places[i][view + 1], places[0][view + 1]) << "picture " << view / 2;
            // Full places are compared only for the old window size. After the resize a label may
            // move, but apart from the status text it must keep its size, and the drawn pictures
            // must keep theirs throughout.
            if (i < beforeResize) {
                EXPECT_EQ(places[i][view], places[0][view]) << "view " << view / 2;
            }
        }
    }

    // The job log: one line a row, no row numbers.
    mainTab()->setCurrentWidget(widget<QWidget>("jobLogTab"));
    auto* jobs = widget<QTableView>("jobLogTableView");
    ASSERT_TRUE(waitFor([&] { return jobs->model()->rowCount() > 0 && !controller().progressWindow()->isVisible(); }));
    processEventsUntil([] { return false; }, kLayoutSettle);
    EXPECT_FALSE(jobs->verticalHeader()->isVisible());
    EXPECT_FALSE(jobs->wordWrap());
    for (int column = 0; column < jobs->model()->columnCount(); ++column)
        EXPECT_EQ(ui::cutText(*jobs, jobs->model()->index(0, column)).toStdString(), "") << column;
    saveScreenshot(window(), "mainwindow-joblog.png");
}

// The program's own scan window: a sheet on the main window, handed the
// printer's address, its scanner asked on a worker thread; while it shows the
// timer stands, and its Exit starts it again.
TEST_F(MainWindowEmulatorTest, TheScanButtonOpensTheScanWindowAndItsExitRestartsTheTimer) {
    // The scan window's store goes to this test's folder, never the user's.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    ASSERT_NO_FATAL_FAILURE(start("127.0.8.60", {}, true));
    ASSERT_TRUE(waitForRedraws(1));
    mainTab()->setCurrentWidget(widget<QWidget>("userToolTab"));
    auto* scanButton = widget<QAbstractButton>("scanButton");
    // The button is waited for because the tab is shown at once, while what the printer offers is
    // learnt afterwards.
    ASSERT_TRUE(waitFor([&] { return scanButton->isVisible() && scanButton->isEnabled(); }));
    scanButton->click();
    // The cast gives null both when no sheet was opened and when it is some other dialog, so the
    // assertion below covers both.
    auto* scanWindow = dynamic_cast<scanwindow::ScanWindowController*>(controller().scanWindow());
    ASSERT_NE(scanWindow, nullptr);
    EXPECT_EQ(scanWindow->deviceURL(), "127.0.8.60");
    EXPECT_TRUE(scanWindow->isVisible());
    EXPECT_FALSE(app->isMainTimerRunning());
    // The scanner is asked on a worker thread, so what it supports is known only after the check
    // has ended; isSupportADF() read earlier would say nothing about this printer.
    ASSERT_TRUE(waitFor([&] { return !scanWindow->isCheckingScanner(); }));
    EXPECT_TRUE(scanWindow->isSupportADF());
    // The offscreen screen is smaller than the scan window at its preview's
    // full size: the window still fits on it whole.
    const QRect room = scanWindow->screen()->availableGeometry();
    // frameGeometry() includes the window's frame where there is one, which the plain size would
    // leave out.
    EXPECT_LE(scanWindow->frameGeometry().height(), room.height());
    EXPECT_LE(scanWindow->frameGeometry().width(), room.width());
    scanWindow->grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/mainwindow-scan-sheet.png"));
    scanWindow->findChild<QAbstractButton*>("exitButton")->click();
    EXPECT_FALSE(scanWindow->isVisible());
    EXPECT_TRUE(app->isMainTimerRunning());
}

// ---- Screen readers and the keyboard ----

// What a screen reader is told a control is called. Qt on Linux names a
// pop-up through its label (the Label relation) and leaves its own name to
// its current item, so a label, where there is one, is what is heard.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (face == nullptr) return {};
    if (qobject_cast<QComboBox*>(widget)) {
        const auto labels = face->relations(QAccessible::Label);
        if (!labels.isEmpty()) return labels.first().first->text(QAccessible::Name);
    }
    return face->text(QAccessible::Name);
}

// The interface of a view as a screen reader would find it after the view's
// rows changed. Without a reader on the bus Qt sends the view no change
// events, so an interface asked for before keeps the rows it saw then.
QAccessibleInterface* freshInterface(QWidget* view) {
    // Deleting the cached interface makes the query below build a new one from the rows as they
    // are now. Pointers obtained earlier for this view are invalid afterwards, so take the table
    // and its cells from the returned interface again.
    if (QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(view))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    return QAccessible::queryAccessibleInterface(view);
}

// Searches the application's widgets, not just one window's children, because the panels used
// below are not looked up through the main window. It returns the first match or null, so the name
// has to be unique in the program.
QWidget* widgetAnywhere(const char* name) {
    for (QWidget* top : QApplication::allWidgets())
        if (top->objectName() == QLatin1String(name)) return top;
    return nullptr;
}

TEST_F(MainWindowEmulatorTest, EveryPictureTableListPopUpFieldAndBarCarriesTheNameASightedUserReads) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.26.1"));
    ASSERT_TRUE(waitForRedraws(1));
    // The status text is read once below and compared with several pictures; a pass in between
    // could change it.
    controller().stopMainTimer();
    // simplified() turns line breaks and repeated spaces into single spaces: the label may be
    // broken over lines, while the name is one running phrase.
    const QString status = widget<QLabel>("baseStatusTextField")->text().simplified();
    ASSERT_FALSE(status.isEmpty());
    const auto localized = [](const char* key) { return platform::localizedString(key); };
    const auto textOf = [this](const char* name) { return widget<QWidget>(name)->property("text").toString(); };
    QDialog* prompt = controller().accessCodeDialog();
    QDialog* progress = controller().progressWindow();
    QWidget* startup = widgetAnywhere("StartupPanel");
    QWidget* discover = widgetAnywhere("DiscoverPanel");
    QWidget* connecting = widgetAnywhere("ConnectPanel");
    QWidget* about = widgetAnywhere("AboutPanel");
    // The table below looks up labels inside these panels while it is being built, so a missing
    // panel has to end the test here, before it is dereferenced.
    ASSERT_TRUE(startup && discover && connecting && about);
    const auto in = [](QWidget* parent, const char* name) { return parent->findChild<QWidget*>(name); };
    const struct {
        const char* what;
        QWidget* control;
        QString name;
    } cases[] = {
        {"printer picture", widget<QWidget>("KMZIcon"), status},
        {"tray picture", widget<QWidget>("tray2ImageView"), status},
        {"extra picture", widget<QWidget>("extraImageView"), status},
        {"category list", widget<QWidget>("listTableView"), localized("IDS_COMMON_STATUS")},
        {"toner table", widget<QWidget>("tonerTableView"), localized("IDS_TV_TONER")},
        {"input tray table", widget<QWidget>("inputTrayTableView"), localized("IDS_TV_INPUTTRAY")},
        {"supplies table", widget<QWidget>("suppliesTableView"), localized("IDS_TV_SUPPLY")},
        {"system table", widget<QWidget>("systemTableView"), localized("IDS_TV_SYSTEM")},
        {"counter table", widget<QWidget>("counterTableView"), localized("IDS_TV_COUNTER")},
        {"network table", widget<QWidget>("networkTableView"), localized("IDS_TV_NETWORK")},
        {"job log", widget<QWidget>("jobLogTableView"), localized("IDS_UI_JOBLOG")},
        {"print list", widget<QWidget>("list_testPrint"), textOf("list_testPrintButton")},
        {"refresh pop-up", widget<QWidget>("refreshPopupButton"), textOf("refreshLabel")},
        {"user-tool wait", widget<QWidget>("userToolProgress"), localized("IDS_UI_CONNECTING")},
        {"progress sheet", progress, localized("IDS_UI_CONNECTING")},
        {"progress bar", in(progress, "progressIndicator"), localized("IDS_UI_CONNECTING")},
        {"access-code prompt", prompt, localized("IDS_UI_ENTERACCESSCODE")},
        {"access-code field", in(prompt, "enteredAccessCodeTextField"), localized("IDS_UI_ENTERACCESSCODE")},
        {"start-up printer pop-up", in(startup, "printerListPopupButton"),
         in(startup, "printerLabel")->property("text").toString()},
        {"start-up address field", in(startup, "printerIPAddress"),
         in(startup, "ipAddressLabel")->property("text").toString()},
        {"search list", in(discover, "printersTableView"), localized("IDS_BTN_NETSEARCH")},
        {"search wait", in(discover, "refreshWaiting"), localized("IDS_BTN_NETSEARCH")},
        {"connect wait", in(connecting, "connectSpin"),
         in(connecting, "connectingLabel")->property("text").toString().simplified()},
        {"about picture", in(about, "aboutPanelView"), localized("IDS_ABOUT_TITLE")},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.control, nullptr) << c.what;
        // Guards the comparison that follows: if the visible text were empty, an unnamed control
        // would match it and pass.
        EXPECT_FALSE(c.name.isEmpty()) << c.what << ": the visible words it is named after";
        EXPECT_EQ(accessibleName(c.control), c.name) << c.what;
    }
    // Once it holds its items the print list is still called after its button, not its item.
    mainTab()->setCurrentWidget(widget<QWidget>("userToolTab"));
    auto* printList = widget<QComboBox>("list_testPrint");
    ASSERT_TRUE(waitFor([&] { return printList->count() > 0; }));
    // Name and value are separate: the name says what the list is for and stays the button's text,
    // while the value is the entry currently chosen. Without the label the name would be the entry
    // itself.
    EXPECT_EQ(accessibleName(printList), textOf("list_testPrintButton"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(printList)->text(QAccessible::Value), printList->currentText());

    // The status pictures follow the status text when it changes.
    printer->editBlocks(
        [](lumetor::emulator::BlockTable& blocks) { blocks[kGeneralStatusBlock][kMainStatusOffset] = 5; });
    // The timer was stopped at the top of this test, so without this the program would not read
    // the edited block and the text would stay as it was.
    controller().startMainTimer();
    ASSERT_TRUE(waitFor([&] { return widget<QLabel>("baseStatusTextField")->text().simplified() != status; }));
    EXPECT_EQ(accessibleName(widget<QWidget>("KMZIcon")), widget<QLabel>("baseStatusTextField")->text().simplified());
}

TEST_F(MainWindowEmulatorTest, TheAccessCodePromptAndThePanelsHaveDefaultAndCancelButtonsAndALaidOutTabOrder) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.26.4"));
    const auto isDefault = [](QWidget* parent, const char* name) {
        // Both a missing panel and a missing button give false, so the expectations fail cleanly
        // when a name changes.
        auto* button = parent ? parent->findChild<QPushButton*>(name) : nullptr;
        return button != nullptr && button->isDefault();
    };
    EXPECT_TRUE(isDefault(controller().accessCodeDialog(), "okAccessCodeButton"));
    EXPECT_TRUE(isDefault(widgetAnywhere("StartupPanel"), "okButton"));
    EXPECT_TRUE(isDefault(widgetAnywhere("DiscoverPanel"), "connectButton"));
    EXPECT_TRUE(isDefault(widgetAnywhere("AboutPanel"), "aboutOKbutton"));

    // Tab goes through each panel's controls in the order they are laid out.
    const auto tabOrder = [](QWidget* dialog) {
        QStringList names;
        QWidget* first = dialog ? dialog->nextInFocusChain() : nullptr;
        // The focus chain is a ring. The walk stops on coming back to the dialog, and the check at
        // the loop's end stops it when the ring closes without passing the dialog. Only widgets of
        // this very window that accept the Tab key are listed, which leaves out labels and
        // containers.
        for (QWidget* w = first; w != nullptr && w != dialog; w = w->nextInFocusChain()) {
            if (w->window() == dialog && (w->focusPolicy() & Qt::TabFocus)) names << w->objectName();
            if (w->nextInFocusChain() == first) break;
        }
        return names;
    };
    EXPECT_EQ(tabOrder(controller().accessCodeDialog()),
              (QStringList{"enteredAccessCodeTextField", "cancelAccessCodeButton", "okAccessCodeButton"}));
    EXPECT_EQ(tabOrder(widgetAnywhere("StartupPanel")),
              (QStringList{"printerListPopupButton", "printerIPAddress", "searchButton", "exitButton", "okButton"}));
    EXPECT_EQ(tabOrder(widgetAnywhere("DiscoverPanel")),
              (QStringList{"printersTableView", "updateButton", "cancelButton", "connectButton"}));

    // Escape on the prompt cancels it, as its cancel button does.
    ASSERT_TRUE(waitForRedraws(1));
    QDialog* prompt = controller().accessCodeDialog();
    controller().askAccessCodeForSwitch(&window());
    ASSERT_TRUE(waitFor([&] { return prompt->isVisible(); }));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes straight to the prompt and not through the focused widget, so the result does
    // not depend on which window is active. The Rejected result shows that it ended as a cancel
    // and not merely as a hidden window.
    QApplication::sendEvent(prompt, &escape);
    EXPECT_TRUE(waitFor([&] { return !prompt->isVisible(); }));
    EXPECT_EQ(prompt->result(), QDialog::Rejected);
}

TEST_F(MainWindowEmulatorTest, ACategorySelectedThroughTheAccessibilityInterfaceIsReadAndShown) {
    ASSERT_NO_FATAL_FAILURE(startForACategoryChoice("127.0.26.2"));
    const int before = redraws;
    auto* supplies = widget<QTableView>("suppliesTableView");
    // The empty table is the starting point: rows found later can then be put down to this
    // selection.
    ASSERT_EQ(supplies->model()->rowCount(), 0) << "not read before it is chosen";
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget<QTableView>("listTableView"));
    ASSERT_TRUE(list && list->tableInterface());
    // Selects the row as assistive software would, with neither mouse nor keyboard. The controller
    // must follow the selection itself; if it listened to clicks, the row would be marked but its
    // blocks not read.
    ASSERT_TRUE(list->tableInterface()->selectRow(2));
    EXPECT_EQ(controller().selectedCategoryRow(), 2);
    EXPECT_EQ(widget<QTabWidget>("tablesTab")->currentWidget()->property("identifier").toString(), "3");
    EXPECT_EQ(requested, std::vector<std::int32_t>{2});
    ASSERT_TRUE(waitForRedraws(before + 1));
    const auto codes = askedCodes();
    EXPECT_GT(std::count_if(codes.begin(), codes.end(), [](std::uint8_t c) { return c != kGeneralStatusBlock; }), 0)
        << "the supplies' own blocks were read";
    EXPECT_GT(supplies->model()->rowCount(), 1) << "a scale row and the units";
    // Checked again after the redraw, since a second request could come from the data's arrival
    // and not from the choice.
    EXPECT_EQ(requested, std::vector<std::int32_t>{2}) << "one read for one choice";
}

TEST_F(MainWindowEmulatorTest, TheTonerBarGivesItsLevelAsText) {
    constexpr std::size_t kTonerStatusOffset = 52;  // in the general block
    ASSERT_NO_FATAL_FAILURE(start("127.0.26.3"));
    ASSERT_TRUE(waitForRedraws(1));
    auto* toner = widget<QTableView>("tonerTableView");
    // The cast is unchecked and relies on the view holding a StatusTableModel directly, without a
    // proxy in between. columnOf() finds the column by its identifier, and the assertion below
    // rejects a negative result.
    const int bar = static_cast<mainwindow::StatusTableModel*>(toner->model())->columnOf("status");
    ASSERT_GE(bar, 0);
    const auto cellText = [&](int row) {
        // Called on each poll, because an interface kept from before would still hold the earlier
        // rows. The "(no cell)" text differs from an empty name, so the check of the scale row
        // cannot pass just because the cell is missing.
        QAccessibleInterface* table = freshInterface(toner);
        QAccessibleInterface* cell =
            table && table->tableInterface() ? table->tableInterface()->cellAt(row, bar) : nullptr;
        return cell ? cell->text(QAccessible::Name).toStdString() : std::string("(no cell)");
    };
    // Row 0 is the scale, so row 1 is the first toner bar.
    const auto barText = [&] { return cellText(1); };
    // The byte written into the block and the words a screen reader should hear: 10 is heard as
    // near the end and 0 as the end, while 50 and 100 are heard as levels 3 and 5.
    const struct {
        std::uint8_t status;
        std::string words;
    } levels[] = {
        {10, text("IDS_NEAREND")},
        {50, text("IDS_NLEVEL") + " 3"},
        {100, text("IDS_NLEVEL") + " 5"},
        {0, text("IDS_END")},
    };
    // The timer runs on here, and its next pass picks up the edited byte. A level that does not
    // come in time is recorded as a failure, and the remaining ones are still tried.
    for (const auto& level : levels) {
        printer->editBlocks([&](lumetor::emulator::BlockTable& blocks) {
            blocks[kGeneralStatusBlock][kTonerStatusOffset] = level.status;
        });
        EXPECT_TRUE(waitFor([&] { return barText() == level.words; }))
            << int(level.status) << ": heard \"" << barText() << "\", shown \"" << level.words << "\"";
    }
    EXPECT_EQ(cellText(0), "") << "the scale row";
}

TEST_F(MainWindowEmulatorTest, ColumnsDrawnWithoutATitleHaveOneForScreenReaders) {
    ASSERT_NO_FATAL_FAILURE(start("127.0.26.5"));
    ASSERT_TRUE(waitForRedraws(1));
    const auto localized = [](const char* key) { return platform::localizedString(key); };
    const struct {
        const char* table;
        const char* column;
        QString heard;
    } columns[] = {
        {"tonerTableView", "icon", localized("IDS_COMMON_COLOR")},
        {"tonerTableView", "item", localized("IDS_COMMON_COLOR")},
        {"tonerTableView", "status", localized("IDS_COMMON_STATUS")},
        {"tonerTableView", "statusString", localized("IDS_COMMON_STATUS")},
        {"suppliesTableView", "icon", localized("IDS_COMMON_ITEM")},
        {"suppliesTableView", "PERCENT", localized("IDS_COMMON_STATUS")},
        {"suppliesTableView", "status", localized("IDS_COMMON_STATUS")},
    };
    // Here too the view's model is taken to be the StatusTableModel itself. The columns are found
    // by identifier, so the check does not depend on their order.
    for (const auto& c : columns) {
        auto* model = static_cast<mainwindow::StatusTableModel*>(widget<QTableView>(c.table)->model());
        const int column = model->columnOf(c.column);
        ASSERT_GE(column, 0) << c.table << " " << c.column;
        EXPECT_EQ(model->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole).toString(), c.heard)
            << c.table << " " << c.column;
    }
    // The counterpart of the loop above: the accessible title must come through its own role, not
    // by giving the column a title that would be drawn.
    EXPECT_TRUE(widget<QTableView>("tonerTableView")
                    ->model()
                    ->headerData(0, Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .isEmpty())
        << "the picture column stays untitled on screen";

    // Qt's table interface reads the header a screen reader announces from that role.
    auto* toner = widget<QTableView>("tonerTableView");
    QAccessibleInterface* table = freshInterface(toner);
    ASSERT_TRUE(table && table->tableInterface());
    // Row 1 is the first row after the scale, and column 0 is the untitled picture column, so its
    // header can only be heard through the accessible text.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
    ASSERT_TRUE(cell && cell->tableCellInterface());
    const auto headers = cell->tableCellInterface()->columnHeaderCells();
    ASSERT_EQ(headers.size(), 1);
    // The name is copied out before the header's interface is released in the next statement;
    // reading it afterwards would use a freed object.
    const QString heard = headers.first()->text(QAccessible::Name);
    // Qt hands the header cell over without keeping it: the cache takes it, to free it.
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(headers.first()));
    EXPECT_EQ(heard, localized("IDS_COMMON_COLOR"));
}

}  // namespace
