// The shell under the offscreen platform, with a fake link and USB list: the
// stored-printer reconnect, the start-up panel, the link's answers, the
// installation mode and the quit paths.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "AppController.h"
#include "BundleResources.h"
#include "QtTestApplication.h"
#include "ShellFakes.h"
#include "Translations.h"
#include "ui_DiscoverPanel.h"
#include "ui_MainWindow.h"
#include "ui_StartupPanel.h"

using lumetor::discovery::DiscoveredPrinter;
using lumetor::prefs::QZAppInfo;

namespace {

using namespace lumetor;
using namespace lumetor::app;

// What FakeLink was told, kept outside it because the controller owns the link. The links field
// counts linkDevice calls, so 0 proves that no connection was tried.
struct LinkLog {
    std::string uri;
    ConnectionType type = ConnectionType::USB;
    int links = 0;
    bool lastPrinter = false;
};

// Only records: it never reports success or failure. A test plays the printer's answer by calling
// linkDeviceSuccessed or linkDeviceFailed on the controller itself, so it can check the state
// before and after.
class FakeLink final : public PrinterConnection {
public:
    explicit FakeLink(LinkLog& log) : log_(log) {}
    void setupDeviceURI(const std::string& uri, ConnectionType type) override {
        log_.uri = uri;
        log_.type = type;
    }
    std::string getCurrentURI() const override { return log_.uri; }
    void linkDevice(bool lastPrinter) override {
        ++log_.links;
        log_.lastPrinter = lastPrinter;
    }

private:
    LinkLog& log_;
};

class AppControllerTest : public ::testing::Test {
protected:
    void SetUp() override { lumetor::testing::qtApplication(); }

    QString settingsPath() const { return dir.filePath("Lumetor.ini"); }

    void store(const char* key, const QString& value) {
        // setString takes the value first and the key second.
        QZAppInfo(QVariantMap{}, settingsPath()).setString(value, key);
    }

    // The three entries belong together. This particular name marks a printer reached by address;
    // with another name and the type NETWORK the start-up panel opens instead, as
    // ANamedNetworkQueueShowsTheStartupPanel checks.
    void storeNetworkPrinter(const QString& address) {
        store("LastUsedPrinter", "__IPPrinter__VELMOR__");
        store("LastUsedPrinterType", "NETWORK");
        store("FavoriteIPAddress", address);
    }

    // Builds a controller without starting it, so tests can look at what construction alone did.
    // The default of 3 seconds is the third item of the refresh list, and the control text table
    // has a row for tag 105 only; later tests count on both.
    std::unique_ptr<AppController> make(QStringList arguments = {"Lumetor"}) {
        AppResources resources;
        resources.registeredDefaults = {{"TimerInterval", 3}, {"QZNetORVANURL", "https://example.com/"}};
        resources.supportedModels = {"LM 525"};
        resources.controlTexts = {{105, "IDS_UI_PRINTER"}};
        AppController::Parts parts;
        parts.makePrinterList = [this] { return std::make_unique<FakeUsbList>(usbPrinters); };
        parts.makeLink = [this](LinkDelegate&) { return std::make_unique<FakeLink>(link); };
        // Stands in for the interface probe: notes which address was asked about and gives
        // probeAnswer, which holds no interface unless a test sets it. An empty probedAddress
        // afterwards shows that no probe ran.
        parts.findInterface = [this](const std::string& address) {
            probedAddress = address;
            return probeAnswer;
        };
        return std::make_unique<AppController>(resources, arguments, parts, settingsPath());
    }

    // Queues `step` to run inside the next modal loop.
    static void whenModal(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

    // Connect by address is the last item, so count() - 1 finds it whether USB printers are listed
    // or not. It is selected before the text is entered and OK clicked, as a user would do.
    static void typeAddress(AppController& app, const QString& text) {
        QComboBox* popup = app.startupUi().printerListPopupButton;
        popup->setCurrentIndex(popup->count() - 1);
        app.startupUi().printerIPAddress->setText(text);
        app.startupUi().okButton->click();
    }

    // Reads the file afresh and without defaults, so an entry that is not stored gives an empty
    // text even where the controller would answer with a registered default.
    QString stored(const char* key) const { return QZAppInfo(QVariantMap{}, settingsPath()).stringForKey(key); }

    QTemporaryDir dir;
    LinkLog link;
    std::vector<std::pair<std::string, std::string>> usbPrinters;
    std::optional<std::string> probeAnswer;
    std::string probedAddress;
};

TEST_F(AppControllerTest, FirstLaunchConnectsByTypedAddressAndStoresThePrinter) {
    auto app = make();
    bool panelShown = false;
    QStringList items;
    // start() blocks in the panel, so the step is queued first and runs inside its loop. It must
    // end by leaving the panel, or start() would not return. The captured values are checked after
    // start(), when they are filled.
    whenModal([&] {
        panelShown = app->startupPanel()->isVisible();
        for (int i = 0; i < app->startupUi().printerListPopupButton->count(); ++i)
            items << app->startupUi().printerListPopupButton->itemText(i);
        typeAddress(*app, "127.0.6.20");
    });
    app->start();
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(items, QStringList{"IDS_CONNECTIP"}) << "connect by address is the only and last item";
    EXPECT_EQ(link.uri, "lpd://127.0.6.20");
    EXPECT_EQ(link.type, ConnectionType::Network);
    EXPECT_EQ(link.links, 1);
    EXPECT_FALSE(link.lastPrinter);
    EXPECT_TRUE(app->connectPanel()->isVisible());

    // Until now the connect panel shows. This call plays the link's answer, which swaps it for the
    // main window and starts the refresh.
    app->linkDeviceSuccessed();
    EXPECT_TRUE(app->mainWindow()->isVisible());
    EXPECT_FALSE(app->connectPanel()->isVisible());
    EXPECT_TRUE(app->isMainTimerRunning());
    EXPECT_EQ(stored("LastUsedPrinter"), "__IPPrinter__VELMOR__");
    EXPECT_EQ(stored("LastUsedPrinterType"), "NETWORK");
    EXPECT_EQ(stored("FavoriteIPAddress"), "127.0.6.20");
    EXPECT_FALSE(app->quitRequested());
}

TEST_F(AppControllerTest, ReconnectsToTheStoredNetworkPrinterWithoutThePanel) {
    storeNetworkPrinter("127.0.6.21");
    auto app = make();
    // No step is queued here: a start-up panel opened by mistake would have nobody to close it,
    // and start() would hang.
    app->start();
    EXPECT_FALSE(app->startupPanel()->isVisible());
    EXPECT_EQ(link.uri, "lpd://127.0.6.21");
    EXPECT_TRUE(link.lastPrinter);
    app->linkDeviceSuccessed();
    EXPECT_EQ(stored("FavoriteIPAddress"), "127.0.6.21");
    EXPECT_EQ(app->mainWindow()->windowTitle(), "127.0.6.21");
}

TEST_F(AppControllerTest, ChoosingAListedUsbPrinterStoresItsListNameAndURI) {
    // Two entries share a name, and item 2 must still be the third printer. If equal names were
    // merged, index 2 would be the connect-by-address item.
    usbPrinters = {{"LM 525", "usb:1,2,A"}, {"LM 525", "usb:1,2,B"}, {"LM 600", "usb:1,3,C"}};
    auto app = make();
    whenModal([&] {
        app->startupUi().printerListPopupButton->setCurrentIndex(2);
        app->startupUi().okButton->click();
    });
    app->start();
    EXPECT_EQ(link.uri, "usb:1,3,C");
    EXPECT_EQ(link.type, ConnectionType::USB);
    app->linkDeviceSuccessed();
    EXPECT_EQ(stored("LastUsedPrinter"), "LM 600");
    EXPECT_EQ(stored("LastUsedPrinterType"), "USB");
    // For a USB printer this key holds the URI, despite its name.
    EXPECT_EQ(stored("FavoriteIPAddress"), "usb:1,3,C");
    EXPECT_EQ(app->nameOfLastPrinter(), "LM 600");
}

TEST_F(AppControllerTest, AStoredUriOfNoKnownKindShowsTheNoAnswerState) {
    store("LastUsedPrinter", "LM 525");
    store("LastUsedPrinterType", "USB");
    store("FavoriteIPAddress", "dnssd://LM%20525._ipp._tcp.local.");
    auto app = make();
    // No panel is expected, so nothing is queued: the main window opens straight away with the
    // no-answer text and code. The text is a key because this test installs no translator.
    app->start();
    EXPECT_EQ(link.links, 0);
    EXPECT_TRUE(app->mainWindow()->isVisible());
    EXPECT_EQ(app->mainUi().baseStatusTextField->text(), "IDS_STSPOWEROFF");
    EXPECT_EQ(app->mainWindowController().statusCode(), 90001);
}

TEST_F(AppControllerTest, ANamedNetworkQueueShowsTheStartupPanel) {
    store("LastUsedPrinter", "Office queue");
    store("LastUsedPrinterType", "NETWORK");
    store("FavoriteIPAddress", "127.0.6.22");
    auto app = make();
    bool panelShown = false;
    whenModal([&] {
        panelShown = app->startupPanel()->isVisible();
        // The exit comes while start() is still running, before any event loop that
        // QApplication::quit could end, so the request is checked as a flag.
        app->startupUi().exitButton->click();
    });
    app->start();
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(link.links, 0);
    EXPECT_TRUE(app->quitRequested()) << "exit before the event loop must still quit";
}

TEST_F(AppControllerTest, LinkFailureOffersAnotherPrinterWithAnEmptyField) {
    auto app = make();
    whenModal([&] { typeAddress(*app, "127.0.6.23"); });
    app->start();
    bool fieldEmpty = false;
    whenModal([&] {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text(), "IDS_TIP_CANT_RETRIEVE_PRINTER_STATUS");
        // Queued before the click below, so it is already waiting when the alert closes and the
        // start-up panel opens its own loop. The address typed earlier must be gone from the field
        // by then.
        whenModal([&] {
            fieldEmpty = app->startupPanel()->isVisible() && app->startupUi().printerIPAddress->text().isEmpty();
            app->startupUi().exitButton->click();
        });
        alert->findChild<QPushButton*>("selectOtherPrinterButton")->click();
    });
    app->linkDeviceFailed();
    EXPECT_TRUE(fieldEmpty);
    EXPECT_TRUE(app->quitRequested());
    EXPECT_EQ(stored("LastUsedPrinter"), "") << "a failure stores nothing";
}

TEST_F(AppControllerTest, LinkFailureExitQuits) {
    auto app = make();
    whenModal([&] { typeAddress(*app, "127.0.6.24"); });
    app->start();
    whenModal([&] {
        auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(alert, nullptr);
        alert->findChild<QPushButton*>("exitButton")->click();
    });
    app->linkDeviceFailed();
    EXPECT_TRUE(app->quitRequested());
}

TEST_F(AppControllerTest, InstallationModeErasesShowsThePanelAndQuitsOnceStored) {
    storeNetworkPrinter("127.0.6.25");
    // Erasing happens in the constructor: the stored printer is gone before start() runs, while
    // the registered defaults still answer.
    auto app = make({"Lumetor", "InstallationMode"});
    EXPECT_TRUE(app->isInstallationMode());
    EXPECT_EQ(stored("LastUsedPrinter"), "") << "the stored printer is gone";
    EXPECT_EQ(app->appInfo().stringForKey("TimerInterval"), "3") << "the defaults stay";
    bool panelShown = false;
    whenModal([&] {
        panelShown = app->startupPanel()->isVisible();
        typeAddress(*app, "127.0.6.26");
    });
    app->start();
    EXPECT_TRUE(panelShown);
    app->linkDeviceSuccessed();
    EXPECT_TRUE(app->quitRequested());
    EXPECT_FALSE(app->mainWindow()->isVisible()) << "it quits before the main window shows";
    EXPECT_EQ(stored("FavoriteIPAddress"), "127.0.6.26");
}

TEST_F(AppControllerTest, InstallationModeCountsOnlyAsTheFirstArgument) {
    storeNetworkPrinter("127.0.6.27");
    // The word stands at index 2 here; the test above has it at index 1, right after the program
    // name. Nothing is erased, as the stored name shows.
    auto app = make({"Lumetor", "--verbose", "InstallationMode"});
    EXPECT_FALSE(app->isInstallationMode());
    EXPECT_EQ(stored("LastUsedPrinter"), "__IPPrinter__VELMOR__");
}

TEST_F(AppControllerTest, ATypedIPv6AddressGetsTheInterfaceThatAnswers) {
    probeAnswer = "enp3s0";
    auto app = make();
    whenModal([&] { typeAddress(*app, "FE80::1"); });
    app->start();
    // The link may come after start() returns, so events are processed until it does. The probe
    // gets the address in lower case, and its answer becomes the scope, inside the brackets that
    // an IPv6 address needs in a URI.
    ASSERT_TRUE(lumetor::testing::processEventsUntil([&] { return link.links == 1; }));
    EXPECT_EQ(probedAddress, "fe80::1");
    EXPECT_EQ(link.uri, "lpd://[fe80::1%enp3s0]");
}

TEST_F(AppControllerTest, ATypedScopedAddressIsNotProbed) {
    auto app = make();
    whenModal([&] { typeAddress(*app, "fe80::1%en0"); });
    app->start();
    EXPECT_EQ(link.uri, "lpd://[fe80::1%en0]");
    EXPECT_EQ(probedAddress, "");
}

TEST_F(AppControllerTest, ControlsTakeTheTextOfTheirTagsFirstRow) {
    auto app = make();
    whenModal([&] { app->startupUi().exitButton->click(); });
    app->start();
    EXPECT_EQ(app->startupPanel()->findChild<QLabel*>("printerLabel")->text(), "IDS_UI_PRINTER");
    EXPECT_EQ(app->startupUi().okButton->text(), "") << "a tag without a row shows the empty text";
    EXPECT_EQ(app->startupPanel()->windowTitle(), "IDS_PRNSELECT_TITLE");
}

TEST_F(AppControllerTest, RefreshListFollowsTheStoredInterval) {
    auto app = make();
    whenModal([&] { app->startupUi().exitButton->click(); });
    app->start();
    QComboBox* popup = app->mainUi().refreshPopupButton;
    EXPECT_EQ(popup->count(), 5);
    EXPECT_EQ(popup->itemText(0), "1s");
    EXPECT_EQ(popup->currentIndex(), 2) << "the default of 3 seconds";
    // Index 2 is already in force, so the call must leave the timer stopped. Index 0 is a change:
    // 1 second is stored and the timer starts. In the other order the first check could not tell
    // the two apart.
    app->setRefreshInterval(2);
    EXPECT_FALSE(app->isMainTimerRunning()) << "the item in force changes nothing";
    app->setRefreshInterval(0);
    EXPECT_EQ(stored("TimerInterval"), "1");
    EXPECT_TRUE(app->isMainTimerRunning());
}

}  // namespace

namespace {

// The search panel with a search that the test controls (never the real one:
// that would broadcast on the host's interfaces).
class SearchPanelTest : public AppControllerTest {
protected:
    // Shared by the test and the search, which runs on another thread, so the mutex guards started
    // and firstReleased. With holdFirst set before the first search, that search waits for its
    // release; later calls go through.
    struct ScriptedSearch {
        std::mutex mutex;
        std::condition_variable released;
        int started = 0;
        bool holdFirst = false;
        bool firstReleased = false;
    };

    // Shows the panels as the installed program does: the bundle's translations
    // and control texts, for the test's screenshot. Before makeWithSearch.
    void asInstalled() {
        const platform::Bundle bundle(LUMETOR_TEST_SHARE_DIR);
        translations = platform::loadTranslations(bundle, QLocale(QLocale::English));
        ASSERT_NE(translations, nullptr);
        QCoreApplication::installTranslator(translations.get());
        controlTexts = readAppResources(bundle).controlTexts;
        ASSERT_FALSE(controlTexts.empty());
    }

    // Call n gets list n, and calls past the end get the last one: with two lists the indexes run
    // 0, 1, 1. At least one list is needed, though it may be empty, as in
    // ConnectWithNothingFoundShowsTheNoAnswerState.
    std::unique_ptr<AppController> makeWithSearch(std::vector<std::vector<DiscoveredPrinter>> answers) {
        AppResources resources;
        resources.controlTexts = controlTexts;
        resources.supportedModels = {"LM 525"};
        resources.networkIds = {"ORVN"};
        AppController::Parts parts;
        parts.makePrinterList = [] { return std::make_unique<FakeUsbList>(); };
        parts.makeLink = [this](LinkDelegate&) { return std::make_unique<FakeLink>(link); };
        // The stub does not look at the cancel flag, so a cancelled search still returns its list,
        // which is the case the stale-search test needs.
        parts.search = [this, answers](const auto&, const auto&, const std::atomic<bool>*) {
            std::unique_lock lock(script.mutex);
            const int call = script.started++;
            // Waiting gives up the mutex, so a second search can come in while the first hangs.
            if (call == 0 && script.holdFirst) script.released.wait(lock, [&] { return script.firstReleased; });
            return answers.at(std::size_t(std::min<int>(call, int(answers.size()) - 1)));
        };
        return std::make_unique<AppController>(resources, QStringList{"Lumetor"}, parts, settingsPath());
    }

    ScriptedSearch script;
    std::unique_ptr<QTranslator> translations;  // leaves the application with the test
    ControlTextTable controlTexts;
};

TEST_F(SearchPanelTest, ResultsFillTheTableAndConnectOpensTheSelectedPrinter) {
    ASSERT_NO_FATAL_FAILURE(asInstalled());
    auto app = makeWithSearch({{{"127.0.6.31", "LM 525"}, {"127.0.6.30", "LM 525"}}});
    QSignalSpy finished(app.get(), &AppController::searchFinished);
    whenModal([&] {
        app->openDiscoverPanel();
        // The search reports through the event loop, so events must run before the table can be
        // read. The rows keep the order of the answer, .31 before .30, not sorted.
        ASSERT_TRUE(lumetor::testing::processEventsUntil([&] { return finished.count() == 1; }));
        QTableWidget* table = app->discoverUi().printersTableView;
        EXPECT_EQ(table->rowCount(), 2);
        EXPECT_EQ(table->item(0, 0)->text(), "LM 525");
        EXPECT_EQ(table->item(0, 1)->text(), "127.0.6.31");
        EXPECT_FALSE(table->verticalHeader()->isVisible()) << "no row numbers";
        EXPECT_TRUE(app->discoverUi().connectButton->isEnabled());
        // What a user reads: texts, not keys, on the headers and every button.
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString header = table->horizontalHeaderItem(column)->text();
            EXPECT_FALSE(header.isEmpty() || header.startsWith(QStringLiteral("IDS_"))) << header.toStdString();
        }
        for (const QPushButton* button : app->discoverPanel()->findChildren<QPushButton*>()) {
            EXPECT_FALSE(button->text().isEmpty() || button->text().startsWith(QStringLiteral("IDS_")))
                << button->objectName().toStdString() << ": " << button->text().toStdString();
        }
        const QPixmap picture = app->discoverPanel()->grab();
        EXPECT_TRUE(picture.save(QStringLiteral(LUMETOR_TEST_OUTPUT_DIR "/search-results.png")));
        // The second row, so that a connect that took the first printer regardless would show up
        // in the URI below.
        table->selectRow(1);
        app->discoverUi().connectButton->click();
    });
    app->start();
    EXPECT_EQ(link.uri, "lpd://127.0.6.30");
    EXPECT_FALSE(app->discoverPanel()->isVisible());
    EXPECT_FALSE(app->startupPanel()->isVisible());
}

TEST_F(SearchPanelTest, ConnectWithNothingFoundShowsTheNoAnswerState) {
    auto app = makeWithSearch({{}});
    QSignalSpy finished(app.get(), &AppController::searchFinished);
    whenModal([&] {
        app->openDiscoverPanel();
        ASSERT_TRUE(lumetor::testing::processEventsUntil([&] { return finished.count() == 1; }));
        EXPECT_FALSE(app->discoverUi().connectButton->isEnabled());
        // The button is disabled, so a click would do nothing; the action is called directly to
        // check what it does with an empty list.
        app->connectingSelectedPrinter();
    });
    app->start();
    EXPECT_EQ(link.links, 0);
    EXPECT_TRUE(app->mainWindow()->isVisible());
    EXPECT_EQ(app->mainUi().baseStatusTextField->text(), "IDS_STSPOWEROFF");
    EXPECT_EQ(app->mainWindowController().statusCode(), 90001);
}

TEST_F(SearchPanelTest, AStaleSearchCannotWriteIntoTheShownList) {
    script.holdFirst = true;
    auto app = makeWithSearch({{{"127.0.6.40", "LM 525"}}, {{"127.0.6.41", "LM 525"}}});
    QSignalSpy finished(app.get(), &AppController::searchFinished);
    std::thread releaser;
    whenModal([&] {
        app->openDiscoverPanel();  // the first search hangs
        // The stub holds the mutex from counting the call until it waits, so once started reads 1
        // here the first search is already hanging.
        ASSERT_TRUE(lumetor::testing::processEventsUntil([&] {
            std::lock_guard lock(script.mutex);
            return script.started == 1;
        }));
        // Starting again cancels the first, which ends (late) while the second runs.
        releaser = std::thread([&] {
            std::lock_guard lock(script.mutex);
            script.firstReleased = true;
            script.released.notify_all();
        });
        app->reflashPrintersList();
        // Waiting for at least one report and then processing events once more gives a late report
        // from the first search the chance to arrive, so that the exact count below means
        // something.
        ASSERT_TRUE(lumetor::testing::processEventsUntil([&] { return finished.count() >= 1; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(finished.count(), 1) << "only the search in force reports";
        ASSERT_EQ(app->searchResults().size(), 1u);
        EXPECT_EQ(app->searchResults()[0].address, "127.0.6.41");
        app->startupUi().exitButton->click();
    });
    app->start();
    // Needed before the thread object goes: destroying a joinable std::thread ends the program.
    releaser.join();
}

}  // namespace

namespace {

TEST_F(AppControllerTest, TheStartupPanelsCloseBoxBeforeTheEventLoopQuits) {
    auto app = make();
    // Closing a QDialog by its title bar or Escape ends in reject(), so this stands for both.
    whenModal([&] { app->startupPanel()->reject(); });
    app->start();
    EXPECT_TRUE(app->quitRequested());
}

TEST_F(AppControllerTest, WithTheMainWindowShownThePanelIsASheetAndItsExitGoesBack) {
    storeNetworkPrinter("127.0.6.28");
    auto app = make();
    app->start();
    app->linkDeviceSuccessed();
    ASSERT_TRUE(app->mainWindow()->isVisible());
    // Unlike start(), this returns with the panel open, so the checks follow in line without a
    // queued step.
    app->connectPrinter();
    EXPECT_TRUE(app->startupPanel()->isVisible());
    EXPECT_FALSE(app->isMainTimerRunning()) << "no refresh while the choice is open";
    EXPECT_EQ(app->startupPanel()->windowModality(), Qt::WindowModal);
    // With a main window to return to, the same button closes the panel and resumes the refresh
    // rather than quitting.
    app->startupUi().exitButton->click();
    EXPECT_FALSE(app->startupPanel()->isVisible());
    EXPECT_TRUE(app->isMainTimerRunning());
    EXPECT_FALSE(app->quitRequested());
    // An empty address with the main window shown leaves the panel as it is.
    app->connectPrinter();
    typeAddress(*app, "");
    EXPECT_TRUE(app->startupPanel()->isVisible());
    EXPECT_EQ(link.links, 1);
}

TEST_F(AppControllerTest, ColumnHeadersAndTitlesTakeTheirKeys) {
    auto app = make();
    whenModal([&] { app->startupUi().exitButton->click(); });
    app->start();
    auto header = [&](QTableView* table, int column) {
        return table->model()->headerData(column, Qt::Horizontal).toString();
    };
    EXPECT_EQ(header(app->mainUi().tonerTableView, 1), "IDS_COMMON_COLOR");
    EXPECT_EQ(header(app->mainUi().suppliesTableView, 2), "IDS_COMMON_STATUS");
    EXPECT_EQ(header(app->mainUi().inputTrayTableView, 3), "IDS_COMMON_TYPE");
    EXPECT_EQ(header(app->mainUi().networkTableView, 1), "IDS_TITLE_INFORMATION");
    EXPECT_EQ(app->discoverUi().printersTableView->horizontalHeaderItem(0)->text(), "IDS_NETPRNNAME");
    EXPECT_EQ(app->discoverPanel()->windowTitle(), "IDS_BTN_NETSEARCH");
    EXPECT_EQ(app->connectPanel()->windowTitle(), "IDS_TITLE_INFORMATION");
    EXPECT_EQ(app->aboutPanel()->windowTitle(), "IDS_ABOUT_TITLE");
}

// Records what the program asks the desktop to open.
class UrlSink : public QObject {
    Q_OBJECT
public slots:
    // Called by name from QDesktopServices, so it has to be a slot of a Q_OBJECT class; the moc
    // file included at the end supplies the code for that.
    void open(const QUrl& url) { opened << url; }

public:
    QList<QUrl> opened;
};

TEST_F(AppControllerTest, TheWebLinkOpensOnlyWebAddresses) {
    UrlSink sink;
    // Handlers are set for refused schemes too: if such an address got through, it would be
    // recorded here and fail the test rather than open a program.
    for (const char* scheme : {"http", "https", "file", "ftp", "smb"})
        QDesktopServices::setUrlHandler(scheme, &sink, "open");
    auto app = make();
    const std::pair<const char*, bool> rows[] = {
        {"https://example.com/support", true}, {"http://example.com/", true}, {"HTTPS://example.com/", true},
        {"file:///etc/passwd", false},         {"ftp://example.com/", false}, {"smb://server/share", false},
        {"javascript:alert(1)", false},        {"https://", false},           {"", false}};
    for (auto [address, opens] : rows) {
        sink.opened.clear();
        // Changed on the running controller, so each row also shows that the address in force at
        // the call is used. An upper-case scheme still counts as https, while https without a host
        // opens nothing.
        app->appInfo().setString(address, "QZNetORVANURL");
        app->mainWindowController().netOrvan();
        EXPECT_EQ(sink.opened.size(), opens ? 1 : 0) << address;
    }
    // The handlers are set for the whole process and point to the local sink, so they have to go
    // before it does.
    for (const char* scheme : {"http", "https", "file", "ftp", "smb"}) QDesktopServices::unsetUrlHandler(scheme);
}

TEST_F(AppControllerTest, StoredIntervalsBecomeOneOfTheListsChoices) {
    // What a hand-edited settings file may hold, and what the list and the timer make of it.
    const struct {
        const char* stored;
        // What timerInterval() gives: 0 when the text is zero or no number, otherwise a whole
        // number from 1 to 5. 0.5 becomes 1 and not 0, and 2.5 becomes 2.
        double interval;
        int item;
        // Not below 2000 in these rows: intervals 0 and 1 both give 2 seconds. 4294967.297 seconds
        // would be 2^32 + 1 milliseconds, which cut to 32 bits is 1, so the limit of 5 has to come
        // before such a conversion.
        int timerMs;
    } cases[] = {
        {"3", 3, 2, 3000},           {"2.5", 2, 1, 2000},  {"0", 0, -1, 2000},  {"", 0, -1, 2000},
        {"three", 0, -1, 2000},      {"nan", 0, -1, 2000}, {"0.5", 1, 0, 2000}, {"-1", 1, 0, 2000},
        {"-2147483648", 1, 0, 2000}, {"-inf", 1, 0, 2000}, {"6", 5, 4, 5000},   {"4294967.297", 5, 4, 5000},
        {"1e300", 5, 4, 5000},       {"inf", 5, 4, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store("TimerInterval", c.stored);
        auto app = make();
        EXPECT_EQ(app->timerInterval(), c.interval);
        whenModal([&] { app->startupUi().exitButton->click(); });
        app->start();
        EXPECT_EQ(app->mainUi().refreshPopupButton->currentIndex(), c.item);
        // No printer was chosen, so the timer is started by hand to see the interval it takes.
        app->startMainTimer();
        EXPECT_EQ(app->mainWindowController().mainTimerInterval(), c.timerMs);
        app->stopMainTimer();
    }
}

}  // namespace

#include "AppControllerTest.moc"
