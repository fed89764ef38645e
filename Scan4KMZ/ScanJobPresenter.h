#pragma once
// The job side of the scan window: starts preview and scan jobs on the scan
// engine, shows the progress sheet, turns the engine's status codes into
// progress texts and error alerts (with a desktop notification while the
// program is in the background), and shows the window's other alerts. What
// the engine reports from its worker threads reaches the main thread through
// one ScanJobEventQueue, which drops the reports of a job no longer followed.

#include "DesktopNotifier.h"
#include "ImageScanDevice.h"
#include "MainThread.h"
#include "ScanJobEventQueue.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

namespace lumetor::scanwindow {

class Previewer;

// What the presenter asks of the window it serves.
class ScanJobHost {
public:
    virtual ~ScanJobHost() = default;
    // The paper source the window shows (its pop-up's tag).
    virtual int shownPaperSource() const = 0;
    // The window's buttons usable again (true), or held while a job runs (false).
    virtual void setControlButtonEnable(bool enable) = 0;
};

struct ScanJobPresenterSetup {
    QDialog* window = nullptr;  // the scan window: the sheets' parent
    Previewer* previewer = nullptr;
    scan::ImageScanDevice* engine = nullptr;
    ScanJobHost* host = nullptr;
    platform::MainThreadExecutor* mainThread = nullptr;
    QString displayName;  // the notification's title
    // Whether the program is the active one; empty: asks the application.
    std::function<bool()> isApplicationActive;
};

class ScanJobPresenter : public QObject, public scan::ImageScanDeviceDelegate {
public:
    explicit ScanJobPresenter(ScanJobPresenterSetup setup);
    ~ScanJobPresenter() override;

    // The scan request of the window, the engine told whether the paper lies across.
    void startScan(const std::string& address, const scan::ImageScanInfo& request, bool landscape);
    // The engine's preview request, into an empty preview image shown in `colorMode`.
    void startPreview(const std::string& address, int colorMode);
    // The progress sheet's Cancel: the sheet stays until the engine reports the job's end.
    void cancelScan();

    bool isJobRunning() const { return jobRunning_; }
    bool isPreviewJob() const { return isPreviewJob_; }
    int pageCounter() const { return pageCounter_; }

    // An alert with one button and the icon as a sheet on the window; nothing for an empty text.
    void showMessage(const QString& message, QMessageBox::Icon icon);
    // Ends any sheet on the window, shows the alert and, in the background, the notification.
    void showErrorSheetWithMessage(const QString& message);

    // ImageScanDeviceDelegate
    void imageScanStatus(int statusCode) override;
    void imageScanProgress(uint64_t percentage) override;
    void imageScanPreviewData(uint64_t row, const uint8_t* data, uint64_t length) override;
    // Runs on the job thread each time the scanner has taken a page's start.
    void scanStarted() { events_.pushPageStarted(); }

    QDialog* progressWindow() const { return progressWindow_; }
    QLabel* progressTextField() const { return progressTextField_; }
    QProgressBar* progressIndicator() const { return progressIndicator_; }
    QPushButton* progressCancelButton() const { return progressCancelButton_; }
    platform::DesktopNotifier& notifier() { return notifier_; }

private:
    void startJob(const std::string& address, const scan::ImageScanInfo& request);
    void jobEvent(const scan::ScanJobEvent& event);
    void showProgressWindow();
    void closeProgressWindow();
    void setProgressText(const QString& text);
    bool applicationIsActive() const;

    ScanJobPresenterSetup setup_;
    platform::DesktopNotifier notifier_;
    scan::ScanJobEventQueue events_;

    bool isPreviewJob_ = false;
    bool jobRunning_ = false;
    int pageCounter_ = 0;

    QPointer<QDialog> progressWindow_;
    QLabel* progressTextField_ = nullptr;
    QProgressBar* progressIndicator_ = nullptr;
    QPushButton* progressCancelButton_ = nullptr;
};

}  // namespace lumetor::scanwindow
