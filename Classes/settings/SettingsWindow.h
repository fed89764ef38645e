#pragma once
// The device-settings window: a sheet on the main window holding the ten tab
// pages (ui/DeviceSettingsWindow.ui), Apply, OK, Cancel and Help. The flow
// is SettingsFrame's; this class shows what it says and passes the user's
// actions on. Each tab's page is built into its tab and its tab model
// registered with the frame in one place, the constructor.

#include <QDialog>
#include <QPointer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "DeviceSettingsSheet.h"
#include "MainThread.h"
#include "PaperInputTab.h"
#include "RemoteCommandsLink.h"
#include "QtSettingsTimers.h"
#include "QueueWorker.h"
#include "SettingsFrame.h"
#include "SystemPage.h"
#include "WPSConnection.h"

class QScrollArea;
class QUrl;

namespace Ui {
class DeviceSettingsWindow;
}  // namespace Ui

namespace lumetor::settings {

class PaperInputPage;

class SettingsWindow final : public QDialog, public FrameView, public mainwindow::DeviceSettingsSheet {
    Q_OBJECT
public:
    struct Services {
        SettingsLink* link = nullptr;
        const PaperInputTexts* paperTexts = nullptr;
        WPSLink* wps = nullptr;                              // no WPS without one
        RemoteCommandsLink* remote = nullptr;                // no remote-service commands without one
        platform::MainThreadExecutor* mainThread = nullptr;  // the window's own when none
        std::function<void(const std::string&)> log;         // the debug log when none
        // The help file; none when the bundle has none.
        std::function<std::optional<std::filesystem::path>()> helpFile;
        std::function<bool(const QUrl&)> openUrl;  // the desktop's default application when empty
        SystemPageServices system;
    };

    explicit SettingsWindow(Services services, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // The "updateConfigureTabs" notification's object, on the main thread.
    void updateConfigureTabs(const std::string& object) { frame_->updateTabData(object); }
    SettingsFrame& frame() { return *frame_; }
    PaperInputPage& paperInputPage() { return *paperPage_; }
    QWidget* tabPage(TabId id) const { return pages_[static_cast<std::size_t>(tabNumber(id) - 1)]; }
    QDialog* progressWindow() const { return progress_; }
    // The system tab's access-code switch, registered by that tab's page;
    // the last answer is kept until one is registered.
    void setAccessCodeSwitch(std::function<void(bool use)> apply);

    // DeviceSettingsSheet
    bool isVisible() const override { return QDialog::isVisible(); }
    void setVerified(bool verified) override { frame_->setVerified(verified); }
    void setUseAccessCode(bool use) override;
    void showAsSheet(QWidget* mainWindow) override;
    void endSheets() override { frame_->endSheets(); }

    // FrameView
    void insertTab(int index, TabId id) override;
    void removeTab(TabId id) override;
    std::optional<TabId> selectedTab() const override;
    void setApplyEnabled(bool enabled) override;
    void showProgress() override;
    void endProgress() override;
    void showAlert(const std::string& key, std::function<void()> done) override;
    void endWindowSheets() override;
    bool isKeyWindow() const override { return isActiveWindow(); }
    void openHelp() override;

    // Escape and the window's close button cancel.
    void reject() override { frame_->cancel(); }

protected:
    bool event(QEvent* event) override;

private:
    void localize();
    void bindTextEdits();
    std::optional<TabId> tabOf(const QWidget* page) const;
    // Builds `Page` into the tab's holder and registers the page's tab with the frame.
    template <typename Page, typename... Args>
    Page* installPage(TabId id, Args&&... args);
    SystemSources systemSources();
    // One size for every tab, whether shown now or later: the tallest page's, as far as the screen has room.
    void sizeToFitEveryTab();

    Services services_;
    std::unique_ptr<platform::MainThreadExecutor> ownMainThread_;
    std::unique_ptr<Ui::DeviceSettingsWindow> ui_;
    std::array<QWidget*, kTabCount> pages_{};
    std::array<QString, kTabCount> titles_{};
    std::vector<QScrollArea*> scrolls_;
    std::unique_ptr<SettingsFrame> frame_;
    // Gone before the frame: the worker's last task still runs against it.
    QueueWorker worker_{"settings"};
    QtSettingsTimers timers_;
    PaperInputPage* paperPage_ = nullptr;
    QPointer<QDialog> progress_;
    std::function<void(bool)> accessCodeSwitch_;
    std::optional<bool> useAccessCode_;
};

}  // namespace lumetor::settings
