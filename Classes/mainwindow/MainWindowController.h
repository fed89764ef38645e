#pragma once
// The main window's live part: the refresh timer, the link's reports, the
// status tab's category list, tables and pictures, the tabs removed and put
// back with the printer's answer, the user-tool tab, the job log, the
// access-code gate, the scan button, the user guide and the web link. It
// reaches the main window's widgets through the window's interface file
// (Ui::MainWindow), which the program shell sets up and keeps. Main thread only.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AccessCodeGate.h"
#include "MainWindowTitle.h"
#include "ReportGate.h"
#include "StatusCategories.h"
#include "StatusLink.h"
#include "StatusPictures.h"
#include "StatusTableModel.h"

class QAction;
class QLabel;
class QMainWindow;
class QTableView;
class QUrl;

namespace Ui {
class MainWindow;
class ProgressSheet;
class AccessCodeDialog;
}  // namespace Ui

namespace lumetor::mainwindow {

class CategoryListModel;
class DeviceSettingsSheet;

struct MainWindowEnvironment {
    const platform::Bundle* bundle = nullptr;
    std::function<PrinterIdentity()> printer;
    std::function<double()> timerInterval;  // the user's choice in seconds
    std::function<bool()> showScanButton;   // the preference "ShowScanButton"
    // Makes the scan window for a printer address; none until the scan window exists.
    std::function<QDialog*(const std::string& deviceAddress, QWidget* parent)> makeScanWindow;
    std::function<bool(const QUrl&)> openUrl;  // the desktop's default application when empty
    // The web link's address, the preference "QZNetORVANURL".
    std::function<QString()> webAddress;
};

class MainWindowController final : public QObject, public StatusReports {
    Q_OBJECT
public:
    // `ui` is set up on `window`; both outlive this controller.
    MainWindowController(QMainWindow* window, Ui::MainWindow& ui, StatusLink& link, MainWindowEnvironment environment,
                         QObject* parent = nullptr);
    ~MainWindowController() override;

    void setSettingsWindow(DeviceSettingsSheet* settings) { settings_ = settings; }
    void setCategoryNames(const QStringList& names);
    // Window titles, tab titles and column headers of this controller's parts.
    void localize();

    // Refresh timer.
    void startMainTimer();
    void stopMainTimer();
    bool isMainTimerRunning() const { return mainTimer_.isActive(); }
    int mainTimerInterval() const { return mainTimer_.interval(); }

    // A connect begins / its link check answered: reports in between are the old printer's.
    void beginConnect() { reportGate_.beginConnect(); }
    void linkAnswered() { reportGate_.linkAnswered(); }
    // The display part of showing the main window after a link (or without one).
    void showMainWindow(bool linked);

    // StatusReports
    void updateMainData(std::int32_t code) override;
    void updateMainDataError(const std::string& which) override;
    void updateJobLog() override;

    void rebuildUIWhenGetMainData(bool ok);
    void doReloadMainTableData();
    void handleErrorStatusCode(std::int32_t code);
    void setImageControlFrame();
    // Code 90001 handled and given to the status model, and the pictures laid
    // out and shown for it.
    void applyNoAnswerCode();

    // Actions.
    void printList_TestPage();
    void showDeviceConfigure();
    // The settings window's system tab asks for the code before its switch goes on.
    void askAccessCodeForSwitch(QWidget* settingsWindow);
    void enteredAccessCode4Configure();
    void cancelEnterAccessCode4Configure();
    void openScanWindow();
    void showUserGuide();
    // The web link opens only a web address, never a file or another program's scheme.
    void netOrvan();

    bool updateMainWindowErr() const { return updateMainWindowErr_; }
    std::int32_t statusCode() const { return nStatusCode_; }
    QDialog* progressWindow() const { return progressWindow_; }
    QDialog* accessCodeDialog() const { return accessCodeDialog_; }
    QDialog* scanWindow() const { return scanWindow_; }
    int selectedCategoryRow() const;

signals:
    void refreshRequested(std::int32_t code);
    void jobLogReloaded();
    void mainDataRedrawn();

private:
    void refreshMainDataTimerFireMethod();
    void tabSelected(int index);
    void categorySelected(int row);
    void statusTabSelected();
    void jobLogTabSelected();
    void userToolTabSelected();
    void beginProgress();
    void endProgress();
    // The user-tool tab's own indication, shown while the printer is asked for it.
    void updateUserToolProgress();
    void fillPrintList(int pdlMenu);
    void accessCodeRead();
    void requestMainData(std::int32_t code);
    // A request of the user's: its category stays pending until a pass of its blocks answers.
    void askForCategory(std::int32_t code);
    void setPictures();
    // Accessible names of the controls without a label of their own.
    void nameControls();
    void namePictures();
    void reloadTableOfRow(int row);
    bool settingsVisible() const;
    void openSettingsWindow(bool verified);
    void showAccessCodePrompt(QWidget* over);
    // The web link shows exactly when the printer is sold where it applies (or no model is known yet).
    void showWebLinkForMarket();
    void openWithDesktop(const QUrl& url) const;
    // The three status pictures, left to right.
    std::array<QLabel*, 3> pictureViews() const;
    static void detachFromView(StatusTableModel* model);

    QPointer<QMainWindow> window_;
    Ui::MainWindow& ui_;
    StatusLink& link_;
    MainWindowEnvironment environment_;
    DeviceSettingsSheet* settings_ = nullptr;
    StatusPictures pictures_;
    QTimer mainTimer_;
    ReportGate reportGate_;
    AccessCodeSnapshot promptCodes_;

    QAction* userGuideAction_ = nullptr;
    QString statusTabTitle_, jobLogTabTitle_;

    CategoryListModel* categories_ = nullptr;
    StatusTableModel* tableModels_[kCategoryCount] = {};
    StatusTableModel* jobLog_ = nullptr;

    QPointer<QDialog> progressWindow_;
    std::unique_ptr<Ui::ProgressSheet> progressUi_;
    QPointer<QDialog> accessCodeDialog_;
    std::unique_ptr<Ui::AccessCodeDialog> accessCodeUi_;
    QPointer<QDialog> scanWindow_;

    // The refresh code of the category the user asked for, until a pass of
    // its blocks has answered.
    std::optional<std::int32_t> pendingCategoryCode_;
    // The print list's requests: only the answer to the latest fills it.
    std::uint64_t printListRequests_ = 0;
    bool printListPending_ = false;
    bool accessCodePending_ = false;

    std::int32_t nStatusCode_ = 0;
    bool updateMainWindowErr_ = false;
    bool rebuildingTabs_ = false;
    // The category list is being filled: its selection loads nothing.
    bool fillingCategories_ = false;
};

}  // namespace lumetor::mainwindow
