// The printer choice: the stored printer, the start-up, search and connect
// panels, the link's answer, and the no-answer state.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "AppController.h"
#include "OKAlert.h"
#include "Sheet.h"
#include "ui_ConnectPanel.h"
#include "ui_DiscoverPanel.h"
#include "MainWindowUi.h"
#include "ui_StartupPanel.h"

using lumetor::discovery::DiscoveredPrinter;
using namespace lumetor::prefs;

namespace lumetor::app {
namespace {

QString localized(const char* key) { return qtTrId(key); }
// std::string texts are taken as UTF-8 in both directions, here and in ss.
QString qs(const std::string& text) { return QString::fromStdString(text); }
std::string ss(const QString& text) { return text.toStdString(); }

// Ends a panel (and any sheet on it) without it counting as the user's cancel.
void endPanel(QDialog* panel) {
    if (panel != nullptr && panel->isVisible()) ui::Sheet::end(panel);
}

}  // namespace

// ---- The stored printer ----

bool AppController::checkLastUsedPrinter() {
    // Returns true when a reconnect or the no-answer window has taken over, and false when the
    // caller still has to show the start-up panel.
    const StoredPrinter stored{ss(appInfo_.stringForKey(kPrefLastUsedPrinter)),
                               ss(appInfo_.stringForKey(kPrefLastUsedPrinterType)),
                               ss(appInfo_.stringForKey(kPrefFavoriteIPAddress))};
    const ReconnectPlan plan = planReconnect(stored, printerIPAdd_);
    switch (plan.action) {
    case ReconnectPlan::Action::ShowStartupPanel: return false;
    case ReconnectPlan::Action::ConnectNetwork:
        if (stored.type == kPrinterTypeNetwork) selectedPrinterIndex_ = ourPrinters_->indexOfPrinter(stored.name);
        mNameOfLastPrinter_ = plan.nameOfLastPrinter;
        setupDeviceURIForIP(plan.address);
        // No address is passed, so connectToIP keeps the one setupDeviceURIForIP has just put into
        // printerIPAdd_.
        connectToIP(std::nullopt, true);
        return true;
    case ReconnectPlan::Action::ConnectUSB:
        mNameOfLastPrinter_ = plan.nameOfLastPrinter;
        // The URI must be set first: with true, connectToSelectedPrinter takes it back from the
        // connection instead of from the printer list.
        printerConnection_->setupDeviceURI(plan.uri, ConnectionType::USB);
        connectToSelectedPrinter(true);
        return true;
    case ReconnectPlan::Action::ShowNoAnswer:
        mNameOfLastPrinter_ = plan.nameOfLastPrinter;
        // Brings up the main window without a link; errorConnection then puts it into the
        // no-answer state, or quits in installation mode.
        showMainWindow(false);
        errorConnection();
        return true;
    }
    return false;
}

// ---- The start-up panel ----

void AppController::checkAndShowPrinter() {
    // The timer stays off while a printer is being chosen. exitStartupPanel starts it again if the
    // user keeps the current printer, and linkDeviceSuccessed does after a new link.
    stopMainTimer();
    refreshPrinterList();
    selectPrinter();
    startupUi_->printerIPAddress->clear();
    showStartupPanel();
}

void AppController::showStartupPanel() {
    if (!mainWindow_->isVisible()) {
        // No window yet: the panel runs modally, before or inside the event loop.
        // Its close box means what its exit button means.
        startupPanel_->setWindowModality(Qt::ApplicationModal);
        // exec() returns only when the panel has ended, so a connection begun from its buttons
        // starts while this call is still running. endPanel closes the panel without the Rejected
        // code, which keeps a successful choice from being taken for an exit.
        if (startupPanel_->exec() == QDialog::Rejected) exitStartupPanel();
        return;
    }
    ui::Sheet::begin(startupPanel_, mainWindow_, this, [this](QDialog*, int code) {
        if (code == QDialog::Rejected) exitStartupPanel();
    });
}

void AppController::connectPrinter() {
    // Looks for printers again before the list is built; refreshPrinterList by itself only shows
    // what the last detection found.
    ourPrinters_->detectPrinters(resources_.supportedModels);
    checkAndShowPrinter();
}

void AppController::refreshPrinterList() {
    // printerNames_ and the popup are filled together, so popup item n is printer n. The entry for
    // typing an address always comes last, after the printers.
    printerNames_ = ourPrinters_->printerNames();
    QComboBox* popup = startupUi_->printerListPopupButton;
    popup->clear();
    for (const auto& name : printerNames_) popup->addItem(qs(name));
    if (printerNames_.empty()) {
        startupUi_->okButton->setEnabled(true);
        startupUi_->printerIPAddress->setEnabled(true);
    }
    popup->addItem(localized("IDS_CONNECTIP"));
}

void AppController::selectPrinter() {
    QComboBox* popup = startupUi_->printerListPopupButton;
    selectedPrinterIndex_ = popup->currentIndex();
    // The last item is the address entry. With two printers the popup has three items, and index 2
    // means "by address"; with none it has one, and index 0 does. In that mode
    // selectedPrinterIndex_ lies one past the end of printerNames_, which
    // saveCurrentSelectedPrinter checks for.
    const bool byAddress = popup->currentIndex() == popup->count() - 1;
    startupUi_->printerIPAddress->setEnabled(byAddress);
    if (byAddress) startupUi_->printerIPAddress->setFocus();
}

void AppController::okPDS() {
    QComboBox* popup = startupUi_->printerListPopupButton;
    // Any item but the last is a detected printer and needs no address.
    if (popup->currentIndex() != popup->count() - 1) {
        selectedPrinterIndex_ = popup->currentIndex();
        connectToSelectedPrinter(false);
        return;
    }
    const TypedAddress typed = readTypedAddress(ss(startupUi_->printerIPAddress->text()));
    if (typed.address.empty()) {
        if (!mainWindow_->isVisible()) connectToIP(std::string(), false);
        return;
    }
    // The text has been read into typed before the panel goes away. An address that needs its
    // interface found takes the detour through the probe; others connect directly.
    closeStartupPanel();
    if (typed.needsInterfaceProbe) {
        probeInterfaceThenConnect(typed.address);
        return;
    }
    connectToIP(typed.address, false);
}

// The probe can take seconds per interface: it runs on a worker while the
// connect panel shows, and the connect goes on when it has answered.
void AppController::probeInterfaceThenConnect(const std::string& address) {
    stopMainTimer();
    mainWindow_->hide();
    showConnectPanel();
    const uint64_t generation = ++probeGeneration_;
    probeQueue_.async([this, address, generation, find = parts_.findInterface] {
        const auto interfaceName = find(address);
        QMetaObject::invokeMethod(
            this,
            [this, address, generation, interfaceName] {
                if (generation != probeGeneration_ || quitRequested_) return;
                connectToIP(withInterface(address, interfaceName), false);
            },
            Qt::QueuedConnection);
    });
}

void AppController::exitStartupPanel() {
    // With the main window open, leaving the panel means staying with the current printer, so
    // refreshing resumes. Without it there is nothing to go back to, and the program quits.
    if (mainWindow_->isVisible()) {
        closeStartupPanel();
        startMainTimer();
        return;
    }
    quitApplication();
}

void AppController::closeStartupPanel() {
    if (!startupPanel_->isVisible()) return;
    // The search panel is a sheet on the start-up panel and has to end before it.
    endPanel(discoverPanel_);
    endPanel(startupPanel_);
}

// ---- The search panel ----

void AppController::openDiscoverPanel() {
    stopMainTimer();
    // The sheet opens before the search starts, because onSearchResults throws results away while
    // the panel is not visible.
    ui::Sheet::begin(discoverPanel_, startupPanel_, this, [this](QDialog*, int code) {
        // Its close box cancels the search.
        if (code == QDialog::Rejected) {
            closeDiscoverPanel();
            startMainTimer();
        }
    });
    reflashPrintersList();
}

void AppController::reflashPrintersList() {
    searchResults_.clear();
    discoverUi_->printersTableView->setRowCount(0);
    selectedNetPrinterIndex_ = -1;
    discoverUi_->printersTableView->setEnabled(false);
    discoverUi_->updateButton->setEnabled(false);
    discoverUi_->connectButton->setEnabled(false);
    discoverUi_->refreshWaiting->show();

    // A search still running is cancelled; its result will not be shown.
    if (searchCancelled_) searchCancelled_->store(true);
    searchCancelled_ = std::make_shared<std::atomic<bool>>(false);
    const uint64_t generation = ++searchGeneration_;
    searchQueue_.async([this, generation, cancelled = searchCancelled_, search = parts_.search,
                        supported = resources_.supportedModels, ids = resources_.networkIds] {
        auto results = search(supported, ids, cancelled.get());
        QMetaObject::invokeMethod(
            this,
            [this, generation, results = std::move(results)]() mutable {
                onSearchResults(generation, std::move(results));
            },
            Qt::QueuedConnection);
    });
}

void AppController::onSearchResults(uint64_t generation, std::vector<DiscoveredPrinter> results) {
    // closeDiscoverPanel and each new search raise the generation, so a result still in the queue
    // is dropped even if the panel has been opened again meanwhile. searchFinished is not emitted
    // for a dropped result.
    if (generation != searchGeneration_ || !discoverPanel_->isVisible()) return;
    searchResults_ = std::move(results);
    QTableWidget* table = discoverUi_->printersTableView;
    discoverUi_->refreshWaiting->hide();
    discoverUi_->updateButton->setEnabled(true);
    discoverUi_->connectButton->setEnabled(!searchResults_.empty());
    table->setEnabled(true);
    table->setRowCount(int(searchResults_.size()));
    // Row n shows searchResults_[n], and connectingSelectedPrinter uses the selected row as the
    // index into that list. Sorting the table would break this match.
    for (int row = 0; row < int(searchResults_.size()); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(qs(searchResults_[std::size_t(row)].modelName)));
        table->setItem(row, 1, new QTableWidgetItem(qs(searchResults_[std::size_t(row)].address)));
    }
    // Selecting the first row fires itemSelectionChanged, which sets selectedNetPrinterIndex_ to
    // 0, so the connect button works without a click in the table.
    if (!searchResults_.empty()) table->selectRow(0);
    emit searchFinished();
}

void AppController::closeDiscoverPanel() {
    // Does not wait for the worker: the next search or joinWorkers joins it. Calling this with the
    // panel closed is fine, as endPanel skips hidden panels.
    if (searchCancelled_) searchCancelled_->store(true);
    ++searchGeneration_;
    endPanel(discoverPanel_);
}

void AppController::connectingSelectedPrinter() {
    const int32_t index = selectedNetPrinterIndex_;
    // The address is copied out before the panels close. An index outside the results gives an
    // empty text instead of reading past the list.
    const std::string address =
        index >= 0 && std::size_t(index) < searchResults_.size() ? searchResults_[std::size_t(index)].address : "";
    closeDiscoverPanel();
    closeStartupPanel();
    // With no row selected there is nothing to connect to, and the main window goes to the
    // no-answer state.
    if (index == -1) {
        stopMainTimer();
        errorConnection();
        return;
    }
    connectToIP(address, false);
}

void AppController::cancelNetworkSearch() {
    closeDiscoverPanel();
    startMainTimer();
}

// ---- Connecting ----

void AppController::setupDeviceURIForIP(const std::string& address) {
    isNetworkConnect_ = true;
    printerConnection_->setupDeviceURI(lpdURIForAddress(address), ConnectionType::Network);
    printerIPAdd_ = address;
}

// Without a value the address already in printerIPAdd_ is used; a value replaces it, even an empty
// one.
void AppController::connectToIP(const std::optional<std::string>& address, bool isLastPrinter) {
    stopMainTimer();
    closeDiscoverPanel();
    closeStartupPanel();
    isNetworkConnect_ = true;
    isNetworkDriver_ = false;
    // No list entry belongs to a typed or found address. With -1, saveCurrentSelectedPrinter
    // passes no list name on.
    selectedPrinterIndex_ = -1;
    if (address) printerIPAdd_ = *address;
    isIPv6_ = isIPv6Address(printerIPAdd_);
    printerConnection_->setupDeviceURI(lpdURIForAddress(printerIPAdd_), ConnectionType::Network);
    // The controller must know that a connect is under way before the link can answer;
    // linkAnswered is the counterpart. The answer has to come after this method has returned,
    // because the connect panel is shown last and the answer is what closes it.
    mainWindowController_->beginConnect();
    printerConnection_->linkDevice(isLastPrinter);
    mainWindow_->hide();
    showConnectPanel();
}

void AppController::connectToSelectedPrinter(bool isLastPrinter) {
    stopMainTimer();
    // The stored printer's URI was given to the connection by checkLastUsedPrinter. A printer
    // picked by the user is looked up under selectedPrinterIndex_, which must therefore be set
    // before the call.
    const std::optional<std::string> uri = isLastPrinter ? std::optional(printerConnection_->getCurrentURI())
                                                         : ourPrinters_->printerURIWithIndex(selectedPrinterIndex_);
    if (!uri || uri->empty()) return;
    printerURIString_ = *uri;
    if (uri->find("usb") != std::string::npos) {
        // Later steps depend on this flag: the window title and the stored entry then use the
        // printer's name instead of an address.
        isNetworkConnect_ = false;
        printerConnection_->setupDeviceURI(*uri, ConnectionType::USB);
        mainWindowController_->beginConnect();
        printerConnection_->linkDevice(isLastPrinter);
    }
    closeDiscoverPanel();
    closeStartupPanel();
    mainWindow_->hide();
    showConnectPanel();
}

void AppController::showConnectPanel() {
    connectPanel_->show();
    connectPanel_->raise();
}

void AppController::closeConnectPanel() {
    if (connectPanel_->isVisible()) connectPanel_->hide();
}

// ---- The link's answer ----

void AppController::linkDeviceSuccessed() {
    mainWindowController_->linkAnswered();
    showMainWindow(true);
    // In installation mode showMainWindow has just asked to quit, and the timer must not be
    // started again after that.
    if (quitRequested_) return;
    if (isNetworkConnect_) appInfo_.setString(qs(printerIPAdd_), kPrefFavoriteIPAddress);
    // The program posts "NOTIFY_DEVICE_CHANGED"; its observer re-localizes.
    emit deviceChanged();
    startMainTimer();
}

void AppController::showMainWindow(bool linked) {
    if (linked) {
        // Saving comes before the title is set, because for a USB printer it updates
        // mNameOfLastPrinter_, which the title shows. In installation mode storing the printer is
        // the whole job, so the program quits without showing the window.
        saveCurrentSelectedPrinter();
        if (isInstallationMode_) {
            quitApplication();
            return;
        }
    }
    closeConnectPanel();
    if (linked) {
        mainWindow_->setWindowTitle(qs(isNetworkConnect_ ? printerIPAdd_ : mNameOfLastPrinter_));
        updateMainWindowErr_ = false;
    }
    mainWindowController_->showMainWindow(linked);
    mainWindow_->show();
    mainWindow_->raise();
    // indexOf gives -1 when the status tab is not among the tabs; the current tab is then left
    // alone.
    if (mainUi_->mainTab->indexOf(mainUi_->statusTab) >= 0) mainUi_->mainTab->setCurrentIndex(0);
}

void AppController::saveCurrentSelectedPrinter() {
    std::optional<std::string> listName;
    // The index can be -1 after connectToIP, or one past the end when the address entry was
    // chosen: with two names, index 2 gives no name. Only a real list entry passes one on.
    if (selectedPrinterIndex_ >= 0 && std::size_t(selectedPrinterIndex_) < printerNames_.size())
        listName = printerNames_[std::size_t(selectedPrinterIndex_)];
    const auto stored = printerToStore(isNetworkConnect_, printerIPAdd_, listName, printerURIString_);
    // When there is nothing to store, the earlier entry stays untouched.
    if (!stored) return;
    appInfo_.setString(qs(stored->name), kPrefLastUsedPrinter);
    appInfo_.setString(qs(stored->type), kPrefLastUsedPrinterType);
    appInfo_.setString(qs(stored->address), kPrefFavoriteIPAddress);
    if (!isNetworkConnect_) mNameOfLastPrinter_ = stored->name;
    appInfo_.saveToDisk();
}

void AppController::linkDeviceFailed() {
    mainWindowController_->linkAnswered();
    runComErrAlert();
}

void AppController::runComErrAlert() {
    closeConnectPanel();
    QMessageBox alert(QMessageBox::Warning, localized("IDS_TITLE_INFORMATION"),
                      localized("IDS_TIP_CANT_RETRIEVE_PRINTER_STATUS"));
    alert.setObjectName("linkFailureAlert");
    QPushButton* exitButton = alert.addButton(localized("IDS_BTN_EXIT"), QMessageBox::AcceptRole);
    QPushButton* otherButton = alert.addButton(localized("IDS_BTN_SELECT_OTHER_PRINTER"), QMessageBox::RejectRole);
    exitButton->setObjectName("exitButton");
    otherButton->setObjectName("selectOtherPrinterButton");
    alert.setDefaultButton(exitButton);
    ui::OK::giveTextRoom(alert);
    alert.exec();
    if (quitRequested_) return;
    if (alert.clickedButton() == otherButton) {
        refreshPrinterList();
        selectPrinter();
        startupUi_->printerIPAddress->clear();
        showStartupPanel();
        return;
    }
    quitApplication();
}

void AppController::errorConnection() {
    closeStartupPanel();
    closeDiscoverPanel();
    // An installation run has no use for a window in the no-answer state, so it ends here without
    // storing a printer.
    if (isInstallationMode_) {
        quitApplication();
        return;
    }
    updateMainWindowErr_ = true;
    // Removes the title of an earlier printer, which would otherwise still name a device that is
    // not connected.
    mainWindow_->setWindowTitle(QString());
    mainWindowController_->applyNoAnswerCode();
    mainUi_->baseStatusTextField->setText(localized("IDS_STSPOWEROFF"));
    closeConnectPanel();
    mainWindow_->show();
    mainWindow_->raise();
}

}  // namespace lumetor::app
