#pragma once
// The program shell: creates the preferences, the USB printer list, the link
// and the network search, then reconnects to the stored printer or shows the
// start-up panel; owns the start-up, search, connect and about panels and the
// main window, and every way the program quits.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppResources.h"
#include "DiscoverPrinters.h"
#include "InterfaceProbe.h"
#include "MainWindowController.h"
#include "SettingsWindow.h"
#include "PrinterConnection.h"
#include "QZAppInfo.h"
#include "SerialQueue.h"

#include <QDialog>
#include <QMainWindow>
class QWidget;
class QTableView;
class QAbstractTableModel;

namespace Ui {
class MainWindow;
class StartupPanel;
class DiscoverPanel;
class ConnectPanel;
class AboutPanel;
}  // namespace Ui

namespace lumetor::app {

inline constexpr char kInstallationModeArgument[] = "InstallationMode";
inline constexpr char kNotifyDeviceChanged[] = "NOTIFY_DEVICE_CHANGED";
// Table models keep each column's identifier ("item", "status", ...) in the
// horizontal header under this role; the headers are localized by it.
inline constexpr int kColumnIdentifierRole = mainwindow::kColumnIdentifierRole;

class AppController final : public QObject, public LinkDelegate {
    Q_OBJECT
public:
    struct Parts {
        std::function<std::unique_ptr<UsbPrinterList>()> makePrinterList;
        std::function<std::unique_ptr<PrinterConnection>(LinkDelegate&)> makeLink;
        // The status pictures and the user guide; none in tests that need neither.
        const platform::Bundle* bundle = nullptr;
        // The probe for a typed IPv6 address; runs on a worker thread.
        std::function<std::optional<std::string>(const std::string&)> findInterface = [](const std::string& address) {
            return discovery::FindInterfaceForAddress(address);
        };
        // The network search; runs on a worker thread. Empty: the search of
        // DiscoverPrinters over every interface.
        using Search = std::function<std::vector<discovery::DiscoveredPrinter>(
            const std::vector<std::string>& supported, const std::vector<std::string>& networkIds,
            const std::atomic<bool>* cancelled)>;
        Search search;
        // Makes the scan window for a printer address; empty: the scan button opens nothing.
        std::function<QDialog*(const std::string& deviceAddress, QWidget* parent)> makeScanWindow;
    };

    AppController(AppResources resources, const QStringList& arguments, Parts parts,
                  const QString& settingsPath = prefs::QZAppInfo::standardSettingsPath());
    ~AppController() override;

    // The wake-up: re-localizes, fills the refresh list, then reconnects to the
    // stored printer or shows the start-up panel (modal while no main window
    // shows, so this can return only once the panel has ended).
    void start();
    // Whether something asked the program to quit; main() checks it before it
    // enters the event loop, since a quit asked inside a modal panel that ran
    // before the loop would otherwise be lost.
    bool quitRequested() const { return quitRequested_; }

    // LinkDelegate
    void linkDeviceSuccessed() override;
    void linkDeviceFailed() override;

    // Observer of "NOTIFY_DEVICE_CHANGED".
    void onUpdateUINotify();

    prefs::QZAppInfo& appInfo() { return appInfo_; }
    bool isInstallationMode() const { return isInstallationMode_; }
    double timerInterval() const { return dTimerInterval_; }
    const std::string& printerIPAdd() const { return printerIPAdd_; }
    const std::string& printerURIString() const { return printerURIString_; }
    const std::string& nameOfLastPrinter() const { return mNameOfLastPrinter_; }
    bool isNetworkConnect() const { return isNetworkConnect_; }
    bool isMainTimerRunning() const { return mainWindowController_->isMainTimerRunning(); }
    // The main window's live part: refresh, tables, tabs, user tool, gates.
    mainwindow::MainWindowController& mainWindowController() const { return *mainWindowController_; }
    // The device-settings window; none for a link without a settings side.
    settings::SettingsWindow* settingsWindow() const { return settingsWindow_; }

    QMainWindow* mainWindow() const { return mainWindow_; }
    QDialog* startupPanel() const { return startupPanel_; }
    QDialog* discoverPanel() const { return discoverPanel_; }
    QDialog* connectPanel() const { return connectPanel_; }
    QDialog* aboutPanel() const { return aboutPanel_; }
    Ui::MainWindow& mainUi() const { return *mainUi_; }
    Ui::StartupPanel& startupUi() const { return *startupUi_; }
    Ui::DiscoverPanel& discoverUi() const { return *discoverUi_; }

    // The results the search panel shows.
    const std::vector<discovery::DiscoveredPrinter>& searchResults() const { return searchResults_; }

    // The main window's refresh timer: every max(2 s, the chosen interval),
    // kept by the main window's controller.
    void startMainTimer();
    void stopMainTimer();

signals:
    // A link succeeded: the program posts "NOTIFY_DEVICE_CHANGED".
    void deviceChanged();
    // The refresh timer fired.
    void refreshTick();
    // A search result reached the panel (tests wait for it).
    void searchFinished();

public slots:
    // Start-up panel
    void checkAndShowPrinter();
    void connectPrinter();
    void selectPrinter();
    void okPDS();
    void exitStartupPanel();
    // Search panel
    void openDiscoverPanel();
    void reflashPrintersList();
    void cancelNetworkSearch();
    void connectingSelectedPrinter();
    // About panel and quitting
    void showAboutPanel();
    void aboutOKbutton();
    void exitKMZ();
    void miniKMZ();
    void setRefreshInterval(int index);

private:
    void loadWindows();
    void makeMainWindowController();
    void makeSettingsWindow();
    void addMenuActions();
    void localizedMenu();
    void quitApplication();
    void applicationWillTerminate();

    // Re-localization
    void updateUI();
    void updateUIStrings(QWidget* view);
    QString localizedKeyForTag(const QVariant& tag) const;
    void localizedStartupPanel();
    void localizedMainWindow();
    void localizedConnectPanel();
    void localizedAboutPanel();
    void localizedDiscoverPanel();
    void localizedListTable();
    void initRefreshList();
    void showKMZUI();

    // Printer choice
    bool checkLastUsedPrinter();
    void refreshPrinterList();
    void closeStartupPanel();
    void showStartupPanel();
    void closeDiscoverPanel();
    void connectToIP(const std::optional<std::string>& address, bool isLastPrinter);
    void connectToSelectedPrinter(bool isLastPrinter);
    void setupDeviceURIForIP(const std::string& address);
    void probeInterfaceThenConnect(const std::string& address);
    void showConnectPanel();
    void closeConnectPanel();
    void showMainWindow(bool linked);
    void saveCurrentSelectedPrinter();
    void runComErrAlert();
    void errorConnection();
    void onSearchResults(uint64_t generation, std::vector<discovery::DiscoveredPrinter> results);
    // Cancels the search and waits until neither worker runs a job.
    void endWorkers();

    AppResources resources_;
    Parts parts_;
    prefs::QZAppInfo appInfo_;
    std::unique_ptr<UsbPrinterList> ourPrinters_;
    std::unique_ptr<PrinterConnection> printerConnection_;
    std::unique_ptr<discovery::DiscoverPrinters> discoverPrinter_;

    // Windows
    QPointer<QMainWindow> mainWindow_;
    QPointer<QDialog> startupPanel_;
    QPointer<QDialog> discoverPanel_;
    QPointer<QDialog> connectPanel_;
    QPointer<QDialog> aboutPanel_;
    std::unique_ptr<Ui::MainWindow> mainUi_;
    std::unique_ptr<Ui::StartupPanel> startupUi_;
    std::unique_ptr<Ui::DiscoverPanel> discoverUi_;
    std::unique_ptr<Ui::ConnectPanel> connectUi_;
    std::unique_ptr<Ui::AboutPanel> aboutUi_;
    mainwindow::NoStatusLink noStatusLink_;
    std::unique_ptr<mainwindow::MainWindowController> mainWindowController_;
    QPointer<settings::SettingsWindow> settingsWindow_;

    // Printer choice state
    std::vector<std::string> printerNames_;
    std::string printerIPAdd_;
    std::string printerURIString_;
    std::string mNameOfLastPrinter_;
    int64_t selectedPrinterIndex_ = -1;
    int32_t selectedNetPrinterIndex_ = -1;
    bool isNetworkConnect_ = false;
    bool isNetworkDriver_ = false;
    bool isIPv6_ = false;
    bool isInstallationMode_ = false;
    bool quitRequested_ = false;

    // Display state
    QStringList statusCatesNames_;
    double dTimerInterval_ = 0;
    bool updateMainWindowErr_ = false;

    // Workers: the search and the interface probe, each on a queue of its own,
    // so that a new one waits there (not on the main thread) for the one it
    // replaces. A result is handed over by value with the generation it was
    // started under; a stale one is dropped.
    std::vector<discovery::DiscoveredPrinter> searchResults_;
    uint64_t searchGeneration_ = 0;
    std::shared_ptr<std::atomic<bool>> searchCancelled_;
    uint64_t probeGeneration_ = 0;
    // Last: their threads end before the state their jobs report into.
    platform::SerialQueue searchQueue_{"network search"};
    platform::SerialQueue probeQueue_{"interface probe"};
};

}  // namespace lumetor::app
