#include "AppController.h"

#include "SettingsWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTableWidget>

#include "InputFormatter.h"
#include "PopUpAccessible.h"
#include "ShownValueAccessible.h"
#include "Sheet.h"
#include "InputFormatterValidator.h"
#include "TableLayout.h"
#include "ui_AboutPanel.h"
#include "ui_ConnectPanel.h"
#include "ui_DiscoverPanel.h"
#include "MainWindowUi.h"
#include "ui_StartupPanel.h"
#include "StatusColumnKeys.h"

using lumetor::discovery::DiscoverPrinters;
using lumetor::formatter::InputFormatter;
using lumetor::formatter::InputFormatterValidator;
using namespace lumetor::prefs;

namespace lumetor::app {
namespace {

// The order here is the order of the names in statusCatesNames_, which localizedListTable hands to
// the main window's controller; moving an entry moves its category name.
constexpr const char* kCategoryKeys[] = {"IDS_TV_TONER",  "IDS_TV_INPUTTRAY", "IDS_TV_SUPPLY",
                                         "IDS_TV_SYSTEM", "IDS_TV_COUNTER",   "IDS_TV_NETWORK"};
// The widget property that holds a text number: updateUIStrings reads it and localizedKeyForTag
// turns the number into the text.
constexpr char kTagProperty[] = "tag";

// qtTrId gives back the key itself when no translation for it is loaded, so a missing text shows
// up as its IDS_ name.
QString localized(const char* key) { return qtTrId(key); }
QString localized(const std::string& key) { return key.empty() ? QString() : qtTrId(key.c_str()); }

// Closing the main window quits the program.
class CloseQuits final : public QObject {
public:
    CloseQuits(QObject* parent, std::function<void()> quit) : QObject(parent), quit_(std::move(quit)) {}
    // Returning false lets the window go on to handle its Close event after quit_ has run; true
    // would swallow the event and keep the window open.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) quit_();
        return false;
    }

private:
    std::function<void()> quit_;
};

// Sets the header of the column with this identifier (kept in the header's
// kColumnIdentifierRole) to the localized key: the title everyone sees, or with
// Qt::AccessibleTextRole the one a screen reader reads for a column drawn
// without a title.
void updateColumnTitle(QTableView* table, const char* identifier, const char* key, int role = Qt::DisplayRole) {
    // A table that has no model yet is passed over, so localizing does not depend on when the
    // model is set.
    QAbstractItemModel* model = table->model();
    if (model == nullptr) return;
    // Columns are found by identifier, not by position, so they can be reordered without touching
    // the calls. An identifier that no column carries changes nothing.
    for (int column = 0; column < model->columnCount(); ++column) {
        if (model->headerData(column, Qt::Horizontal, kColumnIdentifierRole).toString() == QLatin1String(identifier))
            model->setHeaderData(column, Qt::Horizontal, localized(key), role);
    }
}

}  // namespace

AppController::AppController(AppResources resources, const QStringList& arguments, Parts parts,
                             const QString& settingsPath)
    : resources_(std::move(resources)),
      parts_(std::move(parts)),
      appInfo_(resources_.registeredDefaults, settingsPath) {
    ui::installPopUpAccessibility();
    ui::installShownValueAccessibility();
    // The order matters: the list needs the link, the interval needs the preferences.
    ourPrinters_ = parts_.makePrinterList();
    if (arguments.size() > 1 && arguments.at(1) == QLatin1String(kInstallationModeArgument)) {
        isInstallationMode_ = true;
        appInfo_.removePersistentDomain();
    }
    printerConnection_ = parts_.makeLink(*this);
    ourPrinters_->detectPrinters(resources_.supportedModels);
    dTimerInterval_ = refreshSecondsFromStored(appInfo_.stringForKey(kPrefTimerInterval).toDouble());
    discoverPrinter_ = std::make_unique<DiscoverPrinters>();
    if (!parts_.search) {
        parts_.search = [search = discoverPrinter_.get()](const auto& supported, const auto& ids,
                                                          const auto* cancelled) {
            return search->discover(supported, ids, cancelled);
        };
    }
    for (const char* key : kCategoryKeys) statusCatesNames_ << localized(key);
    if (!appInfo_.hasValueForKey(kPrefNetOrvanURL))
        appInfo_.setString(appInfo_.stringForKey(kPrefNetOrvanURL), kPrefNetOrvanURL);
    loadWindows();
}

AppController::~AppController() {
    mainWindowController_.reset();
    delete settingsWindow_;  // its worker still uses the link
    endWorkers();
    delete startupPanel_;
    delete discoverPanel_;
    delete connectPanel_;
    delete aboutPanel_;
    delete mainWindow_;
}

void AppController::endWorkers() {
    if (searchCancelled_) searchCancelled_->store(true);
    for (platform::SerialQueue* queue : {&searchQueue_, &probeQueue_}) {
        queue->cancelPending();
        queue->waitUntilIdle();
    }
}

void AppController::loadWindows() {
    mainWindow_ = new QMainWindow;
    mainUi_ = std::make_unique<Ui::MainWindow>();
    mainUi_->setupUi(mainWindow_);
    mainWindow_->installEventFilter(new CloseQuits(mainWindow_, [this] { quitApplication(); }));

    startupPanel_ = new QDialog;
    startupUi_ = std::make_unique<Ui::StartupPanel>();
    startupUi_->setupUi(startupPanel_);
    discoverPanel_ = new QDialog(startupPanel_);
    discoverPanel_->setWindowModality(Qt::WindowModal);
    discoverUi_ = std::make_unique<Ui::DiscoverPanel>();
    discoverUi_->setupUi(discoverPanel_);
    connectPanel_ = new QDialog;
    connectUi_ = std::make_unique<Ui::ConnectPanel>();
    connectUi_->setupUi(connectPanel_);
    aboutPanel_ = new QDialog;
    aboutUi_ = std::make_unique<Ui::AboutPanel>();
    aboutUi_->setupUi(aboutPanel_);

    connect(startupUi_->okButton, &QAbstractButton::clicked, this, &AppController::okPDS);
    connect(startupUi_->exitButton, &QAbstractButton::clicked, this, &AppController::exitStartupPanel);
    connect(startupUi_->searchButton, &QAbstractButton::clicked, this, &AppController::openDiscoverPanel);
    connect(startupUi_->printerListPopupButton, &QComboBox::activated, this, &AppController::selectPrinter);
    connect(discoverUi_->updateButton, &QAbstractButton::clicked, this, &AppController::reflashPrintersList);
    connect(discoverUi_->cancelButton, &QAbstractButton::clicked, this, &AppController::cancelNetworkSearch);
    connect(discoverUi_->connectButton, &QAbstractButton::clicked, this, &AppController::connectingSelectedPrinter);
    connect(discoverUi_->printersTableView, &QTableWidget::itemSelectionChanged, this, [this] {
        const auto rows = discoverUi_->printersTableView->selectionModel()->selectedRows();
        selectedNetPrinterIndex_ = rows.isEmpty() ? -1 : rows.first().row();
    });
    connect(aboutUi_->aboutOKbutton, &QAbstractButton::clicked, this, &AppController::aboutOKbutton);
    addMenuActions();
    connect(mainUi_->refreshPopupButton, &QComboBox::activated, this, &AppController::setRefreshInterval);

    discoverUi_->printersTableView->setHorizontalHeaderLabels({QString(), QString()});
    ui::layOutTable(discoverUi_->printersTableView);
    makeMainWindowController();
}

// ---- The main window's live part ----

void AppController::makeMainWindowController() {
    mainwindow::StatusLink* link = printerConnection_->statusLink();
    mainwindow::MainWindowEnvironment environment;
    environment.bundle = parts_.bundle;
    environment.printer = [this] {
        mainwindow::PrinterIdentity printer;
        printer.isNetwork = isNetworkConnect_;
        printer.isNetworkDriver = isNetworkDriver_;
        printer.address = printerIPAdd_;
        printer.uri = printerURIString_;
        printer.listNames = printerNames_;
        printer.selectedIndex = selectedPrinterIndex_;
        printer.nameOfLastPrinter = mNameOfLastPrinter_;
        return printer;
    };
    environment.timerInterval = [this] { return dTimerInterval_; };
    environment.showScanButton = [this] { return appInfo_.valueForKey(kPrefShowScanButton).toBool(); };
    environment.makeScanWindow = parts_.makeScanWindow;
    environment.webAddress = [this] { return appInfo_.stringForKey(kPrefNetOrvanURL); };
    mainWindowController_ = std::make_unique<mainwindow::MainWindowController>(
        mainWindow_, *mainUi_, link ? *link : noStatusLink_, std::move(environment));
    printerConnection_->setStatusReports(mainWindowController_.get());
    makeSettingsWindow();
    connect(mainWindowController_.get(), &mainwindow::MainWindowController::refreshRequested, this,
            [this](int32_t code) {
                if (code == mainwindow::kTimerRefreshCode) emit refreshTick();
            });
}

// "Printer Settings..." opens it as a sheet on the main window.
void AppController::makeSettingsWindow() {
    settings::SettingsLink* link = printerConnection_->settingsLink();
    const settings::PaperInputTexts* texts = printerConnection_->paperInputTexts();
    // Without a settings link or paper texts there is no settings window: settingsWindow_ stays
    // null, and users of settingsWindow() must check for that.
    if (link == nullptr || texts == nullptr) return;
    settings::SettingsWindow::Services services;
    services.link = link;
    services.paperTexts = texts;
    services.wps = printerConnection_->wpsLink();
    services.remote = printerConnection_->remoteCommandsLink();
    // The callback keeps only the bundle's pointer, so the bundle has to outlive the settings
    // window. With no bundle, helpFile stays empty.
    if (const platform::Bundle* bundle = parts_.bundle) {
        services.helpFile = [bundle] { return bundle->pathForResource("Help", "pdf"); };
    }
    // The system tab's access-code switch asks through the main window's prompt.
    services.system.askAccessCode = [this](QWidget* over) { mainWindowController_->askAccessCodeForSwitch(over); };
    // Reading and storing both use kPrefNetOrvanURL, the preference netOrvan opens, so an address
    // stored in the settings is the one the main window's web button uses next.
    services.system.webAddress = [this] { return appInfo_.stringForKey(kPrefNetOrvanURL).toStdString(); };
    services.system.storeWebAddress = [this](const std::string& address) {
        appInfo_.setString(QString::fromStdString(address), kPrefNetOrvanURL);
    };
    settingsWindow_ = new settings::SettingsWindow(std::move(services), mainWindow_);
    // The captured window is a QPointer, not a bare pointer. The connection keeps this callback
    // after the settings window has been deleted, and the check then turns the call into nothing.
    printerConnection_->observeConfigureTabs([window = settingsWindow_](const std::string& tabId) {
        if (window) window->updateConfigureTabs(tabId);
    });
    mainWindowController_->setSettingsWindow(settingsWindow_);
}

// The program menu: about, another printer, quit.
void AppController::addMenuActions() {
    QMenu* menu = mainWindow_->menuBar()->addMenu(QStringLiteral("Lumetor"));
    menu->setObjectName("programMenu");
    // The actions start without text. localizedMenu finds them by these object names, so a name
    // changed here has to be changed there too.
    const std::pair<const char*, void (AppController::*)()> items[] = {
        {"aboutAction", &AppController::showAboutPanel},
        {"connectPrinterAction", &AppController::connectPrinter},
        {"quitAction", &AppController::exitKMZ},
    };
    for (const auto& [name, slot] : items) {
        QAction* action = menu->addAction(QString());
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    }
    menu->findChild<QAction*>("quitAction")->setShortcut(QKeySequence::Quit);
}

void AppController::localizedMenu() {
    const std::pair<const char*, const char*> texts[] = {{"aboutAction", "IDS_ABOUT_TITLE"},
                                                         {"connectPrinterAction", "IDS_BTN_SELECT_OTHER_PRINTER"},
                                                         {"quitAction", "IDS_BTN_EXIT"}};
    for (const auto& [name, key] : texts)
        if (auto* action = mainWindow_->findChild<QAction*>(name)) action->setText(localized(key));
}

void AppController::start() {
    updateUI();
    discoverUi_->refreshWaiting->hide();
    initRefreshList();
    showKMZUI();
}

void AppController::showKMZUI() {
    startupUi_->printerIPAddress->setValidator(
        new InputFormatterValidator(InputFormatter::kPrinterAddress, startupUi_->printerIPAddress));
    // Installation mode goes straight to the printer choice and does not look at a stored printer.
    // Otherwise the panel appears only when checkLastUsedPrinter has not taken over.
    if (!isInstallationMode_ && checkLastUsedPrinter()) return;
    checkAndShowPrinter();
}

// ---- Re-localization ----

QString AppController::localizedKeyForTag(const QVariant& tag) const {
    // A tag that is not a whole number is looked up as 0.
    bool ok = false;
    const qint64 value = tag.toLongLong(&ok);
    return localized(keyForTag(resources_.controlTexts, ok ? value : 0));
}

void AppController::updateUIStrings(QWidget* view) {
    if (view == nullptr) return;
    // Looks at direct children only, so widgets inside a nested container need a call of their own
    // with that container; localizedMainWindow makes three calls for this reason.
    for (QWidget* child : view->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QVariant tag = child->property(kTagProperty);
        // Widgets without a tag, or with one below 1, keep the text they have. This protects
        // fields that hold live values or user input.
        if (!tag.isValid() || tag.toLongLong() < 1) continue;
        const QString text = localizedKeyForTag(tag);
        if (auto* button = qobject_cast<QAbstractButton*>(child))
            button->setText(text);
        else if (auto* field = qobject_cast<QLineEdit*>(child))
            field->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(child)) {
            // simplified() below trims the text and joins runs of white space, so a label broken
            // over two lines is read out as one phrase.
            label->setText(text);
            // The control a label stands for is named by it.
            if (QWidget* control = label->buddy()) control->setAccessibleName(label->text().simplified());
        }
    }
}

// Runs at start and again on each device change, so everything it calls must give the same result
// when repeated. It needs mainWindowController_.
void AppController::updateUI() {
    localizedStartupPanel();
    localizedMainWindow();
    localizedConnectPanel();
    localizedAboutPanel();
    localizedDiscoverPanel();
    localizedListTable();
}

void AppController::onUpdateUINotify() { updateUI(); }

void AppController::localizedStartupPanel() {
    startupPanel_->setWindowTitle(localized("IDS_PRNSELECT_TITLE"));
    updateUIStrings(startupPanel_);
}

void AppController::localizedMainWindow() {
    localizedMenu();
    updateUIStrings(mainWindow_->centralWidget());
    updateUIStrings(mainUi_->topBoxOnMainWnd);
    updateUIStrings(mainUi_->userToolTab);
    mainWindowController_->localize();
    // The two tables differ. In the toner table the status column has the visible title and the
    // status-string column is named for screen readers only; in the supplies table the percent
    // column is titled and the status column is the one only read out.
    updateColumnTitle(mainUi_->tonerTableView, status::kColumnItem, "IDS_COMMON_COLOR");
    updateColumnTitle(mainUi_->tonerTableView, status::kColumnStatus, "IDS_COMMON_STATUS");
    updateColumnTitle(mainUi_->suppliesTableView, status::kColumnItem, "IDS_COMMON_ITEM");
    updateColumnTitle(mainUi_->suppliesTableView, status::kColumnPercent, "IDS_COMMON_STATUS");
    // The pictures show what the item column names; the words beside a level
    // bar say its status.
    updateColumnTitle(mainUi_->tonerTableView, status::kColumnIcon, "IDS_COMMON_COLOR", Qt::AccessibleTextRole);
    updateColumnTitle(mainUi_->tonerTableView, status::kColumnStatusString, "IDS_COMMON_STATUS",
                      Qt::AccessibleTextRole);
    updateColumnTitle(mainUi_->suppliesTableView, status::kColumnIcon, "IDS_COMMON_ITEM", Qt::AccessibleTextRole);
    updateColumnTitle(mainUi_->suppliesTableView, status::kColumnStatus, "IDS_COMMON_STATUS", Qt::AccessibleTextRole);
    updateColumnTitle(mainUi_->inputTrayTableView, status::kColumnItem, "IDS_COMMON_TRAY");
    updateColumnTitle(mainUi_->inputTrayTableView, status::kColumnStatus, "IDS_COMMON_STATUS");
    updateColumnTitle(mainUi_->inputTrayTableView, status::kColumnSize, "IDS_COMMON_SIZE");
    updateColumnTitle(mainUi_->inputTrayTableView, status::kColumnMediaType, "IDS_COMMON_TYPE");
    for (QTableView* table : {mainUi_->systemTableView, mainUi_->counterTableView, mainUi_->networkTableView}) {
        updateColumnTitle(table, status::kColumnItem, "IDS_COMMON_ITEM");
        updateColumnTitle(table, status::kColumnInformation, "IDS_TITLE_INFORMATION");
    }
}

void AppController::localizedConnectPanel() {
    connectPanel_->setWindowTitle(localized("IDS_TITLE_INFORMATION"));
    updateUIStrings(connectPanel_);
}

void AppController::localizedAboutPanel() {
    aboutPanel_->setWindowTitle(localized("IDS_ABOUT_TITLE"));
    updateUIStrings(aboutPanel_);
    // Copies the window title, so it has to come after the title is set.
    aboutUi_->aboutPanelView->setAccessibleName(aboutPanel_->windowTitle());
}

void AppController::localizedDiscoverPanel() {
    discoverPanel_->setWindowTitle(localized("IDS_BTN_NETSEARCH"));
    updateUIStrings(discoverPanel_);
    // The list and its wait have no label: the panel's title says what they are.
    discoverUi_->printersTableView->setAccessibleName(discoverPanel_->windowTitle());
    discoverUi_->refreshWaiting->setAccessibleName(discoverPanel_->windowTitle());
    discoverUi_->printersTableView->setHorizontalHeaderLabels(
        {localized("IDS_NETPRNNAME"), localized("IDS_NETIPADDR")});
}

void AppController::localizedListTable() {
    // Without the clear, each new pass would append another six names to the list the constructor
    // filled.
    statusCatesNames_.clear();
    for (const char* key : kCategoryKeys) statusCatesNames_ << localized(key);
    mainWindowController_->setCategoryNames(statusCatesNames_);
}

// ---- Refresh interval and timer ----

void AppController::initRefreshList() {
    QComboBox* popup = mainUi_->refreshPopupButton;
    popup->clear();
    // Item n stands for n + 1 seconds: item 0 reads "1s" and item 4 reads "5s".
    for (int seconds = 1; seconds <= kRefreshChoices; ++seconds) popup->addItem(QString::asprintf("%ds", seconds));
    // activated is emitted for the user's choice only, so selecting the item here does not call
    // setRefreshInterval and stores nothing.
    popup->setCurrentIndex(refreshItemForInterval(dTimerInterval_));
}

void AppController::setRefreshInterval(int index) {
    // No value means there is nothing to change: the preference and the running timer are left as
    // they are.
    const auto chosen = intervalForChosenItem(index, dTimerInterval_);
    if (!chosen) return;
    // The controller reads the interval through its timerInterval callback, so the new value must
    // be in place before the timer is started again.
    dTimerInterval_ = *chosen;
    appInfo_.setIntValue(*chosen, kPrefTimerInterval);
    startMainTimer();
}

void AppController::startMainTimer() { mainWindowController_->startMainTimer(); }

void AppController::stopMainTimer() { mainWindowController_->stopMainTimer(); }

// ---- About panel, links and quitting ----

void AppController::showAboutPanel() {
    // Built at each opening, so the word for "version" follows the current language.
    aboutUi_->versionText->setText(
        QStringLiteral("%1 %2").arg(localized("IDS_ABOUT_VERSION"), resources_.shortVersion));
    aboutPanel_->show();
    aboutPanel_->raise();
}

void AppController::aboutOKbutton() { aboutPanel_->close(); }

void AppController::exitKMZ() { quitApplication(); }

void AppController::miniKMZ() { mainWindow_->showMinimized(); }

void AppController::applicationWillTerminate() { appInfo_.saveToDisk(); }

void AppController::quitApplication() {
    // Several paths can ask to quit at once, such as a Close event or a panel that ends while
    // quitting is under way. The flag is set before anything else, so a nested call returns here.
    if (quitRequested_) return;
    quitRequested_ = true;
    applicationWillTerminate();
    stopMainTimer();
    // End every modal loop that may be running (also one that started before
    // the event loop), then the event loop itself.
    for (QDialog* panel : {discoverPanel_.data(), startupPanel_.data(), connectPanel_.data(), aboutPanel_.data()})
        if (panel && panel->isVisible()) ui::Sheet::end(panel);
    // Has no effect when the event loop is not running yet; for that case main() checks
    // quitRequested().
    QCoreApplication::quit();
}

}  // namespace lumetor::app
