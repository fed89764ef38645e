// The settings window's widgets under the offscreen platform, over a fake
// link: the stepper widgets, the bindings of the paper-input page, the
// accessible names, and the Apply button.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <QRadioButton>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Bundle.h"
#include "CommandSheets.h"
#include "PrinterCommands.h"
#include "RemotePage.h"
#include "Sheet.h"
#include "PaperInputPage.h"
#include "PopUpAccessible.h"
#include "ShownValueAccessible.h"
#include "QtMainThread.h"
#include "QtTestApplication.h"
#include "RecordText.h"
#include "SettingsWindow.h"
#include "WirelessPage.h"
#include "StepperWidgets.h"
#include "Translations.h"

namespace {

using namespace lumetor::settings;
using lumetor::testing::processEventsUntil;

// An upper bound, not a delay: a wait ends as soon as its condition holds, and the tests assert
// the returned bool, so a run that hangs fails here instead of blocking.
constexpr std::chrono::milliseconds kPatience{10000};
// Lets a tab's layouts take the widths of its filled pop-ups before they are measured.
constexpr std::chrono::milliseconds kLayoutSettle{50};

// Answers reads on the worker thread and announces them on the main thread,
// as the link controller does.
class FakeLink final : public SettingsLink {
public:
    // Keeps only a reference, so the executor has to outlive the link; the fixture declares `main`
    // before `link` for that.
    explicit FakeLink(lumetor::platform::MainThreadExecutor& main) : main_(main) {}
    // Counts the read, then queues the announcement for the main thread. The tab's identifier is
    // worked out now and stored in the task, which runs later, after this call has returned.
    void receiveDataFor(TabId tab) override {
        ++reads;
        main_.post([this, tabId = tabIdentifier(tab)] {
            // `window` is looked up when the task runs, not when it was queued, so the
            // announcement goes to the window that is current by then and is dropped while there
            // is none.
            if (window) window->updateConfigureTabs(tabId);
        });
    }
    int checkPCLMenu() override { return 1; }
    int MachineType() override { return 1; }
    // Keeps a copy of the record under the tab's identifier, so that edits made in the window
    // afterwards can't change what a test finds in `sent`. Returning true reports the send as
    // successful.
    bool sendDataOf(TabId tab, const Record& record) override {
        std::lock_guard lock(mutex);
        sent.emplace_back(tabIdentifier(tab), record);
        return true;
    }
    // Commands are appended in the order they arrive, which lets a test compare the whole sequence
    // and so also notice one that was sent twice.
    bool sendCommand(int command) override {
        std::lock_guard lock(mutex);
        commands.push_back(command);
        return true;
    }
    bool getAccessCodeShowing(const Record&) override { return true; }
    // Hands out the record by value as it stands at the time of the call. A test can therefore
    // change `printer` after the window has been made, as long as it does so before the tab is
    // read.
    Record printerData() override { return printer; }

    // Not owned. It is null until makeWindow() sets it, and has to be set anew whenever the window
    // is replaced.
    SettingsWindow* window = nullptr;
    // Value-initialised, so each field a test doesn't set reads as zero and the text arrays start
    // out empty.
    Record printer{};
    // Atomic because receiveDataFor() counts on the worker thread while the tests read the number
    // on the main thread.
    std::atomic<int> reads{0};
    // Guards `sent` and `commands`. Tests take it before looking at either, and must not hold it
    // while they wait for a send, which needs it too.
    std::mutex mutex;
    std::vector<std::pair<std::string, Record>> sent;
    std::vector<int> commands;

private:
    lumetor::platform::MainThreadExecutor& main_;
};

// Stands in for the paper texts with fixed keys. Only the paper size depends on its argument: code
// 9, which the fixture gives tray 1, yields IDS_A4 and any other code IDS_LETTER.
class FakeTexts final : public PaperInputTexts {
public:
    int marketingArea() const override { return 1; }
    std::string paperSizeKey(unsigned code) const override { return code == 9 ? "IDS_A4" : "IDS_LETTER"; }
    std::string paperTypeKey(unsigned) const override { return "IDS_PLAIN"; }
    std::optional<std::string> trayPriorityKey(int) const override { return "IDS_TRAY1"; }
    std::optional<std::string> bypassPriorityKey(int) const override { return "IDD_MACHINE_SETTING"; }
};

// Follows one stepper through a value set from code, typing, a click on a step button and
// disabling. The edit counts are running totals, since the spy isn't cleared between the steps.
TEST(StepperWidgets, TypingStepsAndCodeSetsAsTheModelSays) {
    lumetor::testing::qtApplication();
    StepperTextWithUnit size;
    size.model().setMinValue(90);
    // The range label is made from the two limits, here 90 and 216, and is expected to be current
    // without any events being processed in between.
    size.model().setMaxValue(216);
    size.model().setDisplayUnit(1);
    EXPECT_EQ(size.rangeLabel()->text(), "90-216");
    QSignalSpy edits(&size, &StepperWidgetBase::edited);
    size.model().setDoubleValue(120);
    EXPECT_EQ(size.editField()->text(), "120");
    EXPECT_EQ(edits.count(), 0);  // a value set from code is no edit
    size.editField()->clear();
    // The point is not taken into the field in this display unit, so the keys 1, 2, . and 7 leave
    // "127". The four edits counted below cover clear() and the typing together.
    QTest::keyClicks(size.editField(), "12.7");
    EXPECT_EQ(size.editField()->text(), "127");
    EXPECT_EQ(edits.count(), 4);
    // The first tool button steps the value up by one, from 127 to 128. Unlike setDoubleValue(), a
    // step counts as the user's edit, so the total goes from 4 to 5.
    size.findChildren<QToolButton*>().front()->click();
    EXPECT_EQ(size.editField()->text(), "128");
    EXPECT_EQ(edits.count(), 5);
    size.model().setEnabled(false);
    EXPECT_FALSE(size.isEnabled());
}

// Holds a settings window over the fake link, with a plain main window to show it on. Derived
// fixtures run this SetUp() first and then add their own printer values or replace the window;
// nothing is read from the link until open().
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A function-local static, so the translations are installed once per process, by the
        // first test that gets here, and not again for each test.
        static const bool translated = lumetor::platform::installTranslations(bundle);
        (void)translated;
        // As the program does at its start, before any window exists.
        lumetor::ui::installPopUpAccessibility();
        lumetor::ui::installShownValueAccessibility();
        // Code 9 is the one FakeTexts gives its own key, so the tray 1 pop-up has a selection that
        // differs from the text for all other codes.
        link.printer.NormalUse.Tray1PaperSize = 9;
        link.printer.NormalUse.setTray2Install(1);
        makeWindow();
        mainWindow.resize(800, 600);
        mainWindow.show();
    }

    // Looks through all descendants of the window by object name and type. The result is null when
    // the name is misspelt or the widget has another type, and most callers use it without a
    // check.
    template <typename Widget>
    Widget* child(const char* name) {
        return window->findChild<Widget*>(name);
    }
    // The window over the fake link, with WPS and the remote-service commands where given.
    void makeWindow(WPSLink* wps = nullptr, RemoteCommandsLink* remote = nullptr) {
        // The services are plain pointers to objects owned elsewhere. `wps` and `remote` stay null
        // unless a test passes its own fakes.
        SettingsWindow::Services services;
        services.link = &link;
        services.paperTexts = &texts;
        services.mainThread = &main;
        services.wps = wps;
        services.remote = remote;
        // A second call replaces the window: the new one is built first, then the old one is
        // destroyed. link.window has to follow at once, as it would otherwise still point to the
        // destroyed window.
        window = std::make_unique<SettingsWindow>(services);
        link.window = window.get();
    }
    // Shows the window and processes events until its first tab has been read; false means the
    // wait ran out. `verified` has to be set before the showing because it decides the tabs: one
    // without the access code, ten with it.
    bool open(bool verified) {
        window->setVerified(verified);
        window->showAsSheet(&mainWindow);
        return processEventsUntil([&] { return !window->frame().isReading(); }, kPatience);
    }

    // The order of these members matters, since they are destroyed from the last to the first: the
    // window goes before the main window it was shown on and before the texts, the link and the
    // executor it uses.
    lumetor::platform::Bundle bundle{LUMETOR_TEST_SHARE_DIR};
    lumetor::platform::QtMainThread main;
    FakeLink link{main};
    FakeTexts texts;
    QMainWindow mainWindow;
    std::unique_ptr<SettingsWindow> window;
};

TEST_F(SettingsWindowTest, OpensOnThePaperTabFilledWithApplyOffAndEveryControlNamed) {
    ASSERT_TRUE(open(false));
    auto* tabs = child<QTabWidget>("tabView");
    EXPECT_EQ(tabs->count(), 1);
    // Opening costs exactly one read, for the tab that is shown.
    EXPECT_EQ(link.reads.load(), 1);
    auto* size = child<QComboBox>("Tray1PaperSizePopUp");
    EXPECT_EQ(size->currentData().toLongLong(), 9);
    EXPECT_FALSE(child<QPushButton>("applyButton")->isEnabled());
    // Goes through every descendant, so a control added later without an accessible name fails
    // here, and the message gives its object name.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QAbstractButton*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }
    }
    // The pop-up has no text of its own that tells its purpose, so its name has to be the text of
    // the label beside it.
    EXPECT_EQ(size->accessibleName(), child<QLabel>("tray1SizeLabel")->text());
    // The picture is kept for viewing by eye. save() returns false when the file can't be written,
    // so the test also needs an existing, writable output directory.
    EXPECT_TRUE(window->grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-paper-input-fake-link.png")));
}

TEST_F(SettingsWindowTest, UsersChoiceTurnsApplyOnAndApplySendsIt) {
    ASSERT_TRUE(open(false));
    auto* size = child<QComboBox>("Tray1PaperSizePopUp");
    // The items carry their codes as 64-bit integers, so the value looked for is wrapped in the
    // same type. findData() gives -1 when no item has the code, which the next check catches.
    const int custom = size->findData(QVariant::fromValue<qlonglong>(255));
    ASSERT_GE(custom, 0);
    size->setCurrentIndex(custom);
    // setCurrentIndex() alone doesn't emit activated(), which Qt keeps for a choice made by the
    // user. It is emitted by hand so that the window treats this as the user's change.
    emit size->activated(custom);
    EXPECT_TRUE(child<QPushButton>("applyButton")->isEnabled());
    EXPECT_TRUE(child<QComboBox>("Tray1CustomSizeUnit")->isEnabled());
    child<QPushButton>("applyButton")->click();
    // Apply returns before the record has gone out, so the test waits for the sending to end
    // before it looks at `sent`.
    ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isSending(); }, kPatience));
    std::lock_guard lock(link.mutex);
    ASSERT_EQ(link.sent.size(), 1u);
    // The first member is the tab's identifier as text; "1" is that of the paper tab.
    EXPECT_EQ(link.sent[0].first, "1");
    EXPECT_EQ(link.sent[0].second.NormalUse.Tray1PaperSize, 255);
}

TEST_F(SettingsWindowTest, WithTheCodeAllTenTabsShowAndEndingTheSheetsArmsTheNextShowing) {
    ASSERT_TRUE(open(true));
    EXPECT_EQ(child<QTabWidget>("tabView")->count(), 10);
    window->endSheets();
    EXPECT_FALSE(window->isVisible());
    // The closed state is what makes the next showing start afresh: the second open() below has to
    // cause one more read, not show the old values again.
    EXPECT_TRUE(window->frame().windowClosed());
    const int reads = link.reads.load();
    ASSERT_TRUE(open(true));
    EXPECT_EQ(link.reads.load(), reads + 1);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SettingsWindowTest, PrinterTabShowsThePCLSettingsAndRefusesAPointSizeOffTheQuarters) {
    // The record holds the point size in quarters and the pitch in hundredths: 41 / 4 is shown as
    // 10.25 and 1000 / 100 as 10.00.
    link.printer.prnNet7.FontSize = 41;
    link.printer.prnNet7.FontPitch = 1000;
    link.printer.prnNet7.SymbolSet = 20;
    ASSERT_TRUE(open(true));
    auto* tabs = child<QTabWidget>("tabView");
    // Switching to a tab starts its read, so the values can be checked only after the wait that
    // follows.
    tabs->setCurrentWidget(window->tabPage(TabId::Printer));
    ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isReading(); }, kPatience));
    auto* pointSize = child<StepperField>("PCLPointSize");
    EXPECT_EQ(pointSize->editField()->text(), "10.25");
    EXPECT_EQ(child<StepperField>("PCLFontPitch")->editField()->text(), "10.00");
    EXPECT_EQ(child<QComboBox>("PCLSymbolSet")->currentData().toLongLong(), 20);
    for (QWidget* control : window->tabPage(TabId::Printer)->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QAbstractButton*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }
    }
    EXPECT_TRUE(window->grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-printer-fake-link.png")));

    pointSize->editField()->clear();
    // 10.3 points would be 41.2 quarters, which the record can't hold as a whole number, so
    // apply() has to refuse it.
    QTest::keyClicks(pointSize->editField(), "10.3");
    window->frame().apply();
    EXPECT_FALSE(child<QPushButton>("applyButton")->isEnabled());
    // No send was even started, so `sent` can be checked straight away, without waiting for a
    // worker.
    EXPECT_FALSE(window->frame().isSending());
    std::lock_guard lock(link.mutex);
    EXPECT_TRUE(link.sent.empty());
}

// ---- the IPv6 and network tabs ----

class NetworkPagesTest : public SettingsWindowTest {
protected:
    // Adds the network values to the record after the base has made the window. That is early
    // enough, because the record is read only once a test opens the window or switches tabs.
    void SetUp() override {
        SettingsWindowTest::SetUp();
        Record& printer = link.printer;
        printer.prnNet36.IPV6 = 1;
        printer.prnNet36.PrefixLength = 64;
        lumetor::record::setRecordText(printer.prnNet31.ManualAddress, "2001:db8::5");
        lumetor::record::setRecordText(printer.prnNet34.IPv6SecondaryDNSServer, "2001:db8::b");
        printer.prnNet36.IPv6DNSMethod = 1;
        printer.prnNet1.bDHCP = 0;
        // Only the first and last bytes are set; the two between stay zero from the record's
        // initialisation, which gives the address 10.0.0.7.
        printer.prnNet3.IPAddress1[0] = 10;
        printer.prnNet3.IPAddress1[3] = 7;
        printer.prnNet3.SubnetMask1[0] = 255;
        printer.NormalUse.setWiFiSupport(1);
        lumetor::record::setRecordText(printer.prnNet23.WifiDirectPassword, "direct-pw");
        lumetor::record::setRecordText(printer.prnNet18.MachineName, "Model 9");
        printer.prnNet3.PortNumber = 25;
        lumetor::record::setRecordText(printer.prnNet8.DisplayName1, "Front desk");
        // 0x41 sets the bits 0x40 and 0x01 and leaves 0x20, the paper-jam box, clear. The other
        // two bits are there to show that a change to one box doesn't disturb them.
        printer.prnNet8.flags5 = 0x41;
    }
    // Makes the tab current and waits for its read to end. Choosing the tab that is already
    // current changes nothing in the tab widget and so starts no read; to read a tab again, go to
    // another one first.
    bool select(TabId id) {
        child<QTabWidget>("tabView")->setCurrentWidget(window->tabPage(id));
        return processEventsUntil([&] { return !window->frame().isReading(); }, kPatience);
    }
    // Finds an open alert among the window's descendants. Visibility is checked because a
    // dismissed message box may still exist as a hidden child; null means that no alert is open.
    QMessageBox* shownAlert() const {
        for (QMessageBox* alert : window->findChildren<QMessageBox*>())
            if (alert->isVisible()) return alert;
        return nullptr;
    }
};

TEST_F(NetworkPagesTest, EachTabIsFilledEveryControlNamedAndScreenshotted) {
    ASSERT_TRUE(open(true));
    const std::pair<TabId, const char*> tabs[] = {{TabId::IPv6, "ipv6"},
                                                  {TabId::Network1, "network1"},
                                                  {TabId::Network2, "network2"},
                                                  {TabId::Network3, "network3"}};
    for (const auto& [id, name] : tabs) {
        ASSERT_TRUE(select(id)) << name;
        // Filling the fields from the record must not count as the user's edit, so Apply has to be
        // off after each read.
        EXPECT_FALSE(child<QPushButton>("applyButton")->isEnabled()) << name;
        for (QWidget* control : window->tabPage(id)->findChildren<QWidget*>()) {
            if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
                qobject_cast<QAbstractButton*>(control) || qobject_cast<QTableWidget*>(control)) {
                EXPECT_FALSE(control->accessibleName().isEmpty()) << name << " " << control->objectName().toStdString();
            }
        }
        // The tab's short name takes the place of %1, so the first picture becomes
        // settings-ipv6-fake-link.png.
        const QString file = QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-%1-fake-link.png").arg(name);
        EXPECT_TRUE(window->grab().save(file)) << name;
    }
    // These checks come after the loop, when only the last tab is current: the fields of the other
    // tabs keep the text from their own read.
    EXPECT_EQ(child<QLineEdit>("IPv6manualAddress")->text(), "2001:db8::5");
    EXPECT_EQ(child<QLineEdit>("IPv6prefixLength")->text(), "64");
    EXPECT_EQ(child<QLineEdit>("IPv6SecondDNS")->text(), "2001:db8::b");
    EXPECT_EQ(child<QLineEdit>("n1IPAddress")->text(), "10.0.0.7");
    EXPECT_EQ(child<QTableWidget>("n1InformationTableView")->item(0, 1)->text(), "Model 9");
    EXPECT_EQ(child<QLineEdit>("n3Alert1DisplayName")->text(), "Front desk");
    EXPECT_FALSE(child<QCheckBox>("n3Alert1Paperjam")->isChecked());
    // Credentials are masked.
    for (const char* secret : {"n1WiFiDirectPasswd", "n2SMTPPasswd", "n2SNMPCommunity"}) {
        EXPECT_EQ(child<QLineEdit>(secret)->echoMode(), QLineEdit::Password) << secret;
    }
    EXPECT_FALSE(child<QWidget>("n2IPsecBox")->isVisibleTo(window.get())) << "no access code in use";
}

TEST_F(NetworkPagesTest, APartialIPv4AddressIsRefusedAndNothingIsSent) {
    ASSERT_TRUE(open(true));
    ASSERT_TRUE(select(TabId::Network1));
    auto* address = child<QLineEdit>("n1IPAddress");
    address->clear();
    // Two of the four parts are acceptable as a state while typing, so the field keeps "10.1"; the
    // check comes only with apply().
    QTest::keyClicks(address, "10.1");
    EXPECT_EQ(address->text(), "10.1");
    window->frame().apply();
    QMessageBox* alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), lumetor::platform::localizedString("IDS_FORMATERROR"));
    EXPECT_EQ(alert->icon(), QMessageBox::Warning);
    std::lock_guard lock(link.mutex);
    EXPECT_TRUE(link.sent.empty());
}

TEST_F(NetworkPagesTest, ABadAddressTurnsApplyOnAndApplyOrOKRefusesItWithTheFocusBackInTheField) {
    struct Case {
        const char* field;
        const char* typed;
        const char* button;
    };
    const Case cases[] = {{"n1IPAddress", "10.1", "applyButton"},
                          {"n1IPAddress", "10.1", "okButton"},
                          {"n1Mask", "255.0.255.0", "applyButton"},
                          {"n1Mask", "255.0.255.0", "okButton"}};
    ASSERT_TRUE(open(true));
    for (const Case& c : cases) {
        // Read again: the fields show the printer's values and Apply is off.
        ASSERT_TRUE(select(TabId::IPv6));
        // The detour over the IPv6 tab is needed because Network1 is still current from the case
        // before, and selecting it directly would not read it again.
        ASSERT_TRUE(select(TabId::Network1));
        // The offscreen platform gives activation back to no window when the
        // progress sheet ends; typing counts only in the key window.
        window->activateWindow();
        ASSERT_TRUE(processEventsUntil([&] { return window->isActiveWindow(); }, kPatience));
        auto* field = child<QLineEdit>(c.field);
        field->clear();
        QTest::keyClicks(field, c.typed);
        // Any edit turns Apply on, valid or not; whether the value is acceptable is decided when
        // the button is pressed.
        EXPECT_TRUE(child<QPushButton>("applyButton")->isEnabled()) << c.field << " " << c.typed;
        QTest::mouseClick(child<QPushButton>(c.button), Qt::LeftButton);
        QMessageBox* alert = shownAlert();
        ASSERT_NE(alert, nullptr) << c.button;
        EXPECT_EQ(alert->text(), lumetor::platform::localizedString("IDS_FORMATERROR"));
        EXPECT_TRUE(window->isVisible()) << c.button;
        QTest::mouseClick(alert->buttons().front(), Qt::LeftButton);
        // The alert has to be gone before the focus is checked and before the next case, whose
        // shownAlert() could otherwise return this one.
        ASSERT_TRUE(processEventsUntil([&] { return shownAlert() == nullptr; }, kPatience));
        // focusWidget() gives the window's own focus child even if the window isn't active, so the
        // check doesn't depend on activation coming back after the alert.
        EXPECT_EQ(window->focusWidget(), field) << c.field << " after " << c.button;
        // The lock lasts only to the end of this pass, so that it isn't held during the waits of
        // the next one. `sent` is not cleared between cases and has to stay empty throughout.
        std::lock_guard lock(link.mutex);
        EXPECT_TRUE(link.sent.empty()) << c.button;
    }
}

// The wireless page with a WPS link that connects at the first poll.
class FakeWPS final : public WPSLink {
public:
    bool getPINCode() override { return true; }
    // Accepts any record, but remembers whether the edited one asks for method 1. Only then does
    // isWiFiConnected() report a connection, so a wrong method shows up as a wait that doesn't
    // end.
    bool WPSConnect(const Record& edited) override {
        written = edited.prnNet41.ConfigMethod == 1;
        return true;
    }
    int isWiFiConnected() override { return written ? 1 : 0; }
    // Atomic so that the calls and the test may read and write it from different threads without a
    // lock.
    std::atomic<bool> written{false};
};

// Replaces the base's window with one that has a WPS link, and gives the printer a wireless setup
// whose passphrase is in use while its WEP key is not.
class WirelessWindowTest : public SettingsWindowTest {
protected:
    void SetUp() override {
        SettingsWindowTest::SetUp();
        makeWindow(&wps);
        link.printer.NormalUse.setWiFiSupport(1);
        link.printer.prnNet41.Authentication = 2;
        link.printer.prnNet41.Encryption = 2;
        // Copies the 17 characters without their terminating zero; the record started out zeroed,
        // so the bytes after them mark the end.
        std::memcpy(link.printer.prnNet41.WPAPass1, "secret-passphrase", 17);
        link.printer.prnNet40.SignalState = 90;
        link.printer.prnNet40.WifiStatus = 7;
    }
    // Opens with the access code, since without it the wireless tab isn't among those shown. False
    // means that either the opening or the tab's read ran out of time.
    bool showWireless() {
        if (!open(true)) return false;
        child<QTabWidget>("tabView")->setCurrentWidget(window->tabPage(TabId::Wireless));
        return processEventsUntil([&] { return !window->frame().isReading(); }, kPatience);
    }
    FakeWPS wps;
};

TEST_F(WirelessWindowTest, ShowsTheStateAndHidesTheSecretsAndTheChannel) {
    ASSERT_TRUE(showWireless());
    auto* passphrase = child<QLineEdit>("wlSetWPAPassphrase");
    // text() returns what the field holds whatever its echo mode, so the value and the masking are
    // checked separately.
    EXPECT_EQ(passphrase->text(), "secret-passphrase");
    EXPECT_EQ(passphrase->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>("wlSetWEPKey")->echoMode(), QLineEdit::Password);
    // Authentication and encryption, both 2 in the record, decide which key can be edited: the
    // passphrase field is on and the WEP key field is off.
    EXPECT_TRUE(passphrase->isEnabled());
    EXPECT_FALSE(child<QLineEdit>("wlSetWEPKey")->isEnabled());
    EXPECT_TRUE(child<QComboBox>("wlSetChannel")->isHidden());
    EXPECT_TRUE(child<QLineEdit>("wlSignalStrength")->text().startsWith("90% "));
    for (QWidget* control : window->tabPage(TabId::Wireless)->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QAbstractButton*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }
    }
    EXPECT_TRUE(window->grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-wireless-fake-link.png")));
}

TEST_F(WirelessWindowTest, EachKeyIsMaskedUntilItsShowBoxIsTickedAndAgainAtTheNextShowing) {
    const std::pair<const char*, const char*> keys[] = {{"wlSetWPAPassphrase", "wlShowWPAPassphrase"},
                                                        {"wlSetWEPKey", "wlShowWEPKey"}};
    // Two showings of the same window: the boxes ticked in the first must be clear again, and the
    // keys masked, in the second.
    for (int showing = 0; showing < 2; ++showing) {
        ASSERT_TRUE(showWireless());
        for (const auto& [keyName, showName] : keys) {
            auto* key = child<QLineEdit>(keyName);
            auto* show = child<QCheckBox>(showName);
            EXPECT_TRUE(show->isVisibleTo(window.get())) << showName;
            EXPECT_FALSE(show->isChecked()) << showName << ", showing " << showing;
            EXPECT_EQ(key->echoMode(), QLineEdit::Password) << keyName << ", showing " << showing;
            // Named by what it shows, so that the two boxes can be told apart.
            const QString label = window->findChild<QLabel*>(QString::fromLatin1(keyName) + "StaticText")->text();
            EXPECT_TRUE(show->accessibleName().endsWith(label)) << show->accessibleName().toStdString();
            EXPECT_NE(show->accessibleName(), show->text());
            show->click();
            EXPECT_EQ(key->echoMode(), QLineEdit::Normal) << keyName;
        }
        // Only the first showing is cancelled. The window stays open after the second, so that the
        // picture below shows both keys unmasked.
        if (showing == 0) window->frame().cancel();
    }
    EXPECT_TRUE(window->grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-wireless-keys-shown.png")));
}

TEST_F(WirelessWindowTest, EveryPopUpIsNamedByItsLabelWithItsItemAsValueAndShownValuesAreReadOnly) {
    link.printer.prnNet36.IPV6 = 1;
    ASSERT_TRUE(open(true));
    int popUps = 0;
    // The TabId values run from 1 to kTabCount without a gap, which is why a plain counter can be
    // cast to reach each tab.
    for (int n = 1; n <= lumetor::record::kTabCount; ++n) {
        const auto id = static_cast<TabId>(n);
        child<QTabWidget>("tabView")->setCurrentWidget(window->tabPage(id));
        ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isReading(); }, kPatience)) << n;
        for (QComboBox* popUp : window->tabPage(id)->findChildren<QComboBox*>()) {
            ++popUps;
            const std::string name = popUp->objectName().toStdString();
            // Asks for the same interface a screen reader would get. SetUp() installed the
            // program's pop-up accessibility before the window was made.
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(popUp);
            ASSERT_NE(face, nullptr) << name;
            const QLabel* label = nullptr;
            // The label is found through its buddy link, not its position, so a label that merely
            // stands next to the pop-up isn't enough.
            for (QLabel* candidate : popUp->parentWidget()->findChildren<QLabel*>())
                if (candidate->buddy() == popUp) label = candidate;
            ASSERT_NE(label, nullptr) << name << " has a label";
            EXPECT_EQ(face->text(QAccessible::Name), label->text()) << name;
            EXPECT_EQ(face->text(QAccessible::Value), popUp->currentText()) << name;
        }
    }
    // Keeps the loop honest: if the tabs were empty or the search found nothing, the checks inside
    // would pass without having run.
    EXPECT_GT(popUps, 40);
    // A value known from the record reads as its item while the pop-up is closed.
    auto* orientation = child<QComboBox>("PCLOrientation");
    // Without this check the comparison below would also hold for two empty strings.
    ASSERT_FALSE(orientation->currentText().isEmpty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(orientation)->text(QAccessible::Value), orientation->currentText());

    for (const char* shown : {"IPv6addressFromDHCP", "IPv6statelessAddress", "IPv6localAddress", "IPv6DefaultRouter",
                              "wlStatus", "wlMAC", "wlChannel", "wlSignalStrength"}) {
        auto* field = child<QLineEdit>(shown);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(face, nullptr) << shown;
        // Values that are only shown must be announced as read-only and not as editable; the two
        // states are separate flags, so both are checked.
        EXPECT_TRUE(face->state().readOnly) << shown;
        EXPECT_FALSE(face->state().editable) << shown;
        EXPECT_FALSE(field->hasFrame()) << shown << " looks like text";
        EXPECT_EQ(field->palette().color(QPalette::Base).alpha(), 0) << shown << ": no box behind the text";
    }
    EXPECT_TRUE(child<QLineEdit>("wlSetSSID")->hasFrame()) << "an editable field keeps its box";
}

TEST_F(WirelessWindowTest, EveryFillHidesTheConnectionMethodAndWPSBoxesWithWhatTheyHold) {
    const char* const hidden[] = {
        "wlConnectMethodBox", "wlConnectManual", "wlConnectWPS",       "wlWPSMethodBox",  "wlWPSPushButton",
        "wlWPSPIN",           "wlWPSPINCode",    "wlGetPINCodeButton", "wlConnectButton", "wlConnectMethodStaticText"};
    ASSERT_TRUE(showWireless());
    // The first pass checks the fill done by the opening, the second the fill after the boxes were
    // shown by force.
    for (int fill = 0; fill < 2; ++fill) {
        for (const char* name : hidden) {
            // isVisibleTo() is false as well when a box around the widget is hidden, so hiding the
            // two group boxes also covers the controls inside them.
            EXPECT_FALSE(child<QWidget>(name)->isVisibleTo(window.get())) << name << ", fill " << fill;
        }
        child<QWidget>("wlConnectMethodBox")->show();  // whatever shows it, the next fill hides it again
        child<QWidget>("wlWPSMethodBox")->show();
        // Reads the tab again without leaving it, which selecting the current tab would not do.
        window->frame().updateTab(TabId::Wireless);
        ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isReading(); }, kPatience));
    }
    EXPECT_TRUE(child<QLineEdit>("wlSetWPAPassphrase")->isVisibleTo(window.get()));
}

TEST_F(WirelessWindowTest, APushButtonRunWaitsBehindItsSheetUntilTheFirstPollFindsTheConnection) {
    ASSERT_TRUE(showWireless());
    // click() works on an enabled button even while it is hidden, which lets the test reach the
    // WPS row although each fill hides it.
    child<QRadioButton>("wlConnectWPS")->click();
    auto* connect = child<QPushButton>("wlConnectButton");
    ASSERT_TRUE(connect->isEnabled());
    window->frame().apply();  // the WPS row sends nothing
    EXPECT_FALSE(window->frame().isSending());
    connect->click();
    EXPECT_TRUE(window->frame().isWPSConnecting());
    auto* waiting = window->findChild<QDialog*>("WPSConnectWaitingDialog");
    // The waiting sheet comes up only while events are processed, so its visibility is waited for
    // and not checked at once.
    ASSERT_TRUE(processEventsUntil([&] { return waiting->isVisible(); }, kPatience));
    window->frame().cancel();  // does nothing while connecting
    EXPECT_TRUE(window->isVisible());
    // FakeWPS reports the connection once it has seen method 1, so the wait ends by its outcome
    // and not by the cancel() above.
    ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isWPSConnecting(); }, kPatience));
    EXPECT_FALSE(waiting->isVisible());
    {
        std::lock_guard lock(link.mutex);
        EXPECT_TRUE(link.sent.empty());
    }
    // Shows that the record passed to the WPS link carried the choice made in the window, as
    // `written` is true only for method 1.
    EXPECT_TRUE(wps.written.load());
}

TEST_F(SettingsWindowTest, RemoteTabShowsTheProxyWithItsPasswordHiddenAndTheSwitchGatesItsFields) {
    link.printer.prnNet58.portNo = 8080;
    std::memcpy(link.printer.prnNet56.proxyHost1, "proxy.example.test", 18);
    // Each length is the number of characters without the terminating zero, 8 here; the zeroed
    // record ends the text.
    std::memcpy(link.printer.prnNet49.HTTPAutPass, "hunter22", 8);
    std::memcpy(link.printer.prnNet47.INstalID, "REQ-7", 5);
    ASSERT_TRUE(open(true));
    child<QTabWidget>("tabView")->setCurrentWidget(window->tabPage(TabId::Remote));
    ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isReading(); }, kPatience));
    auto* password = child<QLineEdit>("proxyPassword");
    EXPECT_EQ(password->text(), "hunter22");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QLineEdit>("proxyServerURL")->text(), "proxy.example.test");
    EXPECT_EQ(child<QLineEdit>("proxyServerPort")->text(), "8080");
    // The proxy switch is off in the zeroed record, so the password is filled in but can't be
    // edited. The button checked next doesn't depend on the switch.
    EXPECT_FALSE(password->isEnabled());
    EXPECT_TRUE(child<QPushButton>("proxyReference")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("proxyCommTest")->isHidden());
    for (QWidget* control : window->tabPage(TabId::Remote)->findChildren<QWidget*>()) {
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QAbstractButton*>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }
    }
    EXPECT_TRUE(window->grab().save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/settings-remote-fake-link.png")));
    child<QCheckBox>("proxySwitchButton")->click();
    EXPECT_TRUE(password->isEnabled());
    EXPECT_TRUE(child<QPushButton>("applyButton")->isEnabled());
    // The second click brings back the value that was read, and Apply goes off again: it follows
    // the difference from the printer's values, not whether something was touched.
    child<QCheckBox>("proxySwitchButton")->click();
    EXPECT_FALSE(child<QPushButton>("applyButton")->isEnabled());
}

TEST_F(WirelessWindowTest, EscapeAndTheCloseBoxLeaveTheWPSWaitUntilItsOutcome) {
    ASSERT_TRUE(showWireless());
    child<QRadioButton>("wlConnectWPS")->click();
    child<QPushButton>("wlConnectButton")->click();
    auto* waiting = window->findChild<WirelessPage*>()->waitingDialog();
    ASSERT_TRUE(processEventsUntil([&] { return waiting->isVisible(); }, kPatience));
    // Escape and close() would both end an ordinary QDialog; the waiting dialog has to withstand
    // each of them, because the connection attempt goes on behind it.
    QTest::keyClick(waiting, Qt::Key_Escape);
    waiting->close();
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_TRUE(window->frame().isWPSConnecting());
    ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isWPSConnecting(); }, kPatience));
    EXPECT_FALSE(waiting->isVisible()) << "the outcome ends it";
}

TEST_F(SettingsWindowTest, TheProgressAndExecutingSheetsOutliveEscapeAndTheChangeSheetCancels) {
    ASSERT_TRUE(open(true));
    auto* remote = window->findChild<RemotePage*>();
    // The two sheets are begun directly, without a read or a command behind them, so nothing but
    // Sheet::end() can close them here.
    for (QDialog* sheet : {window->progressWindow(), remote->executingWindow()}) {
        lumetor::ui::Sheet::begin(sheet, window.get(), nullptr, {});
        QTest::keyClick(sheet, Qt::Key_Escape);
        sheet->close();
        EXPECT_TRUE(sheet->isVisible()) << sheet->objectName().toStdString();
        lumetor::ui::Sheet::end(sheet);
        EXPECT_FALSE(sheet->isVisible()) << sheet->objectName().toStdString();
    }
    auto* commands = window->findChild<CommandSheets*>();
    commands->commands().changeAccessCode();
    QDialog* change = commands->changeSheet();
    ASSERT_TRUE(change->isVisible());
    auto* code = change->findChild<QLineEdit*>("newAccessCode");
    QTest::keyClicks(code, "Typed1");
    QTest::keyClick(change, Qt::Key_Escape);
    // This sheet is the opposite case: nothing is running behind it, so Escape may close it, and
    // the typed code must not be left in the field.
    EXPECT_FALSE(change->isVisible()) << "Escape is Cancel";
    EXPECT_TRUE(code->text().isEmpty()) << "the typed code is wiped as by Cancel";
}

TEST_F(SettingsWindowTest, EachTestSheetButtonSendsItsCommand) {
    link.printer.NormalUse.setTray2Install(1);
    ASSERT_TRUE(open(true));
    child<QTabWidget>("tabView")->setCurrentWidget(window->tabPage(TabId::Maintenance));
    ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isReading(); }, kPatience));
    // Object names are matched exactly, including the small first letter of tray2PrintTestSheet.
    const std::pair<const char*, int> buttons[] = {{"Tray1PrintTestSheet", 4},
                                                   {"tray2PrintTestSheet", 5},
                                                   {"BypassPrintTestSheet", 6},
                                                   {"DuplexPrintTestSheet", 7}};
    for (const auto& [name, command] : buttons) {
        auto* button = child<QPushButton>(name);
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
        // Each command has to arrive before the next button is clicked, so that the order in
        // `commands` is certain. The numbers differ from button to button, so an earlier command
        // can't satisfy the wait.
        ASSERT_TRUE(processEventsUntil(
            [&] {
                // The lock is taken inside the condition and released after each try; held over
                // the whole wait, it would keep sendCommand() from adding anything.
                std::lock_guard lock(link.mutex);
                return !link.commands.empty() && link.commands.back() == command;
            },
            kPatience))
            << name;
    }
    std::lock_guard lock(link.mutex);
    // Comparing the whole list also rules out a button that sent its command twice, which the
    // waits above would let through.
    EXPECT_EQ(link.commands, (std::vector<int>{4, 5, 6, 7}));
}

// The remote-service commands: the printer can run each; no result comes.
class FakeRemote final : public RemoteCommandsLink {
public:
    int checkProxyFuncState(int) override { return 0; }
    bool sendCommand(int command) override {
        std::lock_guard lock(mutex);
        sent.push_back(command);
        return true;
    }
    int checkProxCommandResult(int) override { return 0; }
    void sendProxyConfirm(int) override {}
    std::mutex mutex;
    std::vector<int> sent;
};

TEST_F(SettingsWindowTest, TheCommunicationTestButtonSendsCommandTwelve) {
    FakeRemote remote;
    // The window made in SetUp() has no remote link, so it is replaced before it is first opened.
    makeWindow(nullptr, &remote);
    // These two values belong with the remote link: here the button is visible and enabled, while
    // in the proxy test, which sets none of the three, it is hidden.
    link.printer.prnNet58.testCallFunc = 1;
    link.printer.prnNet58.registrationStatus = 2;
    ASSERT_TRUE(open(true));
    child<QTabWidget>("tabView")->setCurrentWidget(window->tabPage(TabId::Remote));
    ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isReading(); }, kPatience));
    auto* commTest = child<QPushButton>("proxyCommTest");
    ASSERT_TRUE(commTest->isVisibleTo(window.get()) && commTest->isEnabled());
    commTest->click();
    ASSERT_TRUE(processEventsUntil(
        [&] {
            std::lock_guard lock(remote.mutex);
            return !remote.sent.empty();
        },
        kPatience));
    {
        std::lock_guard lock(remote.mutex);
        EXPECT_EQ(remote.sent, std::vector<int>{12});
    }
    // The fake gives no result that would finish the run, so the sheets are ended by hand while
    // `remote` still exists.
    window->endSheets();
}

TEST_F(WirelessWindowTest, EndingTheWindowsSheetsStopsTheWPSWaitAndItsFlags) {
    ASSERT_TRUE(showWireless());
    child<QRadioButton>("wlConnectWPS")->click();
    child<QPushButton>("wlConnectButton")->click();
    auto* waiting = window->findChild<QDialog*>("WPSConnectWaitingDialog");
    ASSERT_TRUE(processEventsUntil([&] { return waiting->isVisible(); }, kPatience));
    // Ending the sheets in the middle of a wait has to clear each trace of it: the waiting dialog,
    // the frame's connecting flag, the page's own WPS state and the window itself.
    window->endSheets();
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_FALSE(window->frame().isWPSConnecting());
    EXPECT_FALSE(window->findChild<WirelessPage*>()->wps()->isWaiting());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(NetworkPagesTest, AnAlertBoxTurnsApplyOnAndIsSentWithTheOtherBitsKept) {
    ASSERT_TRUE(open(true));
    ASSERT_TRUE(select(TabId::Network3));
    // Ticking the box adds the bit 0x20 to the 0x41 that was read, so the record that goes out
    // must hold 0x61.
    child<QCheckBox>("n3Alert1Paperjam")->click();
    EXPECT_TRUE(child<QPushButton>("applyButton")->isEnabled());
    child<QPushButton>("applyButton")->click();
    ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isSending(); }, kPatience));
    std::lock_guard lock(link.mutex);
    ASSERT_EQ(link.sent.size(), 1u);
    // "7" is the identifier of the third network tab; only the tab that was changed is sent.
    EXPECT_EQ(link.sent[0].first, "7");
    EXPECT_EQ(link.sent[0].second.prnNet8.flags5, 0x41 | 0x20);
}

}  // namespace

// The value controls of a tab as a person lines them up by eye: per depth of
// group nesting, the left edge (in the tab's coordinates) of every visible
// pop-up, field and stepper that stands in a group's value column.
std::map<int, std::map<int, std::vector<std::string>>> valueColumnEdges(QWidget* tab) {
    // Maps depth to left edge to the names of the controls found there. A depth whose groups line
    // up therefore has a single edge, and the names tell which control is out of line.
    std::map<int, std::map<int, std::vector<std::string>>> edges;
    for (QGroupBox* group : tab->findChildren<QGroupBox*>()) {
        // The cast gives null for a group with another layout or none at all; such groups have no
        // value column and are passed over.
        auto* grid = qobject_cast<QGridLayout*>(group->layout());
        if (grid == nullptr || !group->isVisible()) continue;
        // Counts the group boxes between this group and the tab: a group placed directly on the
        // tab has depth 0, one inside another group depth 1.
        int depth = 0;
        for (QWidget* up = group->parentWidget(); up != nullptr && up != tab; up = up->parentWidget())
            if (qobject_cast<QGroupBox*>(up)) ++depth;
        for (int index = 0; index < grid->count(); ++index) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            QWidget* control = grid->itemAt(index)->widget();
            // Column 1 is the value column. An item that starts in column 0 is left out even if it
            // spans into it, and a nested layout or spacer has no widget.
            if (column != 1 || control == nullptr || !control->isVisible()) continue;
            if (!qobject_cast<QComboBox*>(control) && !qobject_cast<QLineEdit*>(control) &&
                !qobject_cast<StepperWidgetBase*>(control))
                continue;
            // A stepper's field is what lines up with the pop-ups.
            QWidget* field = control;
            if (auto* stepper = qobject_cast<StepperWidgetBase*>(control)) field = stepper->findChild<QLineEdit*>();
            // Positions are taken relative to the tab, since the edges of controls in different
            // groups can't be compared in their own parents' coordinates.
            edges[depth][field->mapTo(tab, QPoint(0, 0)).x()].push_back(control->objectName().toStdString());
        }
    }
    return edges;
}

// Every tab is one form: at each depth of group nesting the value column of
// every group starts at one place; a pop-up is as wide as its longest item,
// not the window; and the window keeps one size from tab to tab.
TEST_F(NetworkPagesTest, EveryTabLinesItsValuesUpInOneColumnAndKeepsTheWindowsSize) {
    link.printer.NormalUse.setWiFiSupport(1);
    ASSERT_TRUE(open(true));
    auto* tabs = child<QTabWidget>("tabView");
    // Empty until the first tab has been measured; that size is then the one all later tabs are
    // held to.
    std::optional<QSize> windowSize;
    for (int index = 0; index < tabs->count(); ++index) {
        tabs->setCurrentIndex(index);
        ASSERT_TRUE(processEventsUntil([&] { return !window->frame().isReading(); }, kPatience));
        // The condition never holds, so events are processed for the whole time. The false this
        // returns is expected and ignored.
        processEventsUntil([] { return false; }, kLayoutSettle);
        const std::string title = tabs->tabText(index).toStdString();
        for (const auto& [depth, columns] : valueColumnEdges(tabs->widget(index))) {
            std::string where;
            for (const auto& [x, names] : columns) {
                where += " x=" + std::to_string(x) + ":";
                for (const std::string& name : names) where += " " + name;
            }
            // If controls stood at 120 and 124, there would be two keys for that depth and the
            // message would list the names at each.
            EXPECT_EQ(columns.size(), 1u) << title << " depth " << depth << where;
        }
        for (QComboBox* popUp : tabs->widget(index)->findChildren<QComboBox*>()) {
            if (!popUp->isVisible()) continue;
            // Of the two hints the larger is the limit, as a layout may not go below the minimum
            // hint even where the preferred width is smaller.
            EXPECT_LE(popUp->width(), std::max(popUp->sizeHint().width(), popUp->minimumSizeHint().width()))
                << title << " " << popUp->objectName().toStdString();
        }
        if (!windowSize) windowSize = window->size();
        EXPECT_EQ(window->size(), *windowSize) << title;
    }
    // Makes sure that the loop went over the full set of tabs and not just the one shown without
    // the access code.
    EXPECT_EQ(tabs->count(), 10);
}
