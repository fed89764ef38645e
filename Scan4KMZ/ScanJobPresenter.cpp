/*
 * Drives a preview or scan from the main thread: a start call resets the page count, shows the
 * progress sheet and hands the request to the engine. Progress, preview rows and page starts then
 * go through the event queue to jobEvent, while status codes come in by imageScanStatus, which
 * empties that queue first so that the two streams keep their order. A status that reads as done
 * or failed ends the job: it closes the sheet, frees the window's buttons and may raise an alert.
 * The sheet is built once and reused.
 */
#include "ScanJobPresenter.h"

#include "ImagingLog.h"
#include "OKAlert.h"
#include "OutcomeSheet.h"
#include "Previewer.h"
#include "ScanStatusReaction.h"
#include "Sheet.h"
#include "Translations.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetor::scanwindow {

using namespace lumetor::scan;

namespace {

constexpr int kProgressWidth = 400;
constexpr int kProgressHeight = 80;
constexpr int kProgressMaximum = 100;

QString text(const std::string& value) { return QString::fromStdString(value); }
QString localized(const char* key) { return platform::localizedString(key); }

}  // namespace

// The queue is built from setup_.mainThread, so setup_ has to be initialised before it, as the
// order of the members ensures, and mainThread must not be null.
ScanJobPresenter::ScanJobPresenter(ScanJobPresenterSetup setup)
    : setup_(std::move(setup)),
      notifier_(this),
      events_(*setup_.mainThread, [this](const ScanJobEvent& event) { jobEvent(event); }) {}

ScanJobPresenter::~ScanJobPresenter() = default;

// ---- Jobs ----

void ScanJobPresenter::startScan(const std::string& address, const ImageScanInfo& request, bool landscape) {
    // Each page start derives its number from the previous one, so a new job has to start from 0.
    pageCounter_ = 0;
    isPreviewJob_ = false;
    showProgressWindow();
    // The engine copies this flag when the job is queued, so it has to be set before startJob.
    setup_.engine->setLandScapePaperSize(false);
    if (landscape) setup_.engine->setLandScapePaperSize(true);
    startJob(address, request);
}

void ScanJobPresenter::startPreview(const std::string& address, int colorMode) {
    pageCounter_ = 0;
    isPreviewJob_ = true;
    showProgressWindow();
    // The same request sizes the empty image and goes to the engine, so the rows arrive for the
    // image laid out here.
    const ImageScanInfo request = setup_.engine->getPreviewScanInfo();
    setup_.previewer->clearImage();
    setup_.previewer->drawImage(int64_t(request.widthPixels), int64_t(request.heightPixels));
    setup_.previewer->setImageColorMode(colorMode);
    startJob(address, request);
}

void ScanJobPresenter::startJob(const std::string& address, const ImageScanInfo& request) {
    setProgressText(localized("IDS_PROGRESSDLG_TITLE"));
    // Cancel stays off until the first page start is reported; jobEvent turns it on.
    progressCancelButton_->setEnabled(false);
    // Following starts before the engine is called, because its threads may report as soon as the
    // job is queued.
    events_.follow();
    setup_.engine->doScanImageWithURL(address, request, [this] { scanStarted(); });
    // A request the engine refuses at once, such as one with zero width, is answered by a posted
    // status. That status is handled after this method, so its reset of the flag and the buttons
    // comes last.
    jobRunning_ = true;
    setup_.host->setControlButtonEnable(false);
}

void ScanJobPresenter::cancelScan() {
    // Off at once, so a second press or Escape does not cancel again while the engine winds the
    // job down.
    progressCancelButton_->setEnabled(false);
    setup_.engine->cancelScan();
}

// ---- What the engine reports ----

void ScanJobPresenter::imageScanStatus(int statusCode) {
    // Posted on the main thread after the reports that came before it: those go first.
    events_.handOver();
    const StatusReaction reaction = reactionToStatus(statusCode);
    switch (reaction.action) {
    case StatusAction::Nothing: return;
    case StatusAction::WarmingUp: setProgressText(localized("IDS_WARMINGUP")); return;
    case StatusAction::PageStarted: {
        // The count comes from the last number and the paper source the window shows at this
        // moment, not from the request.
        pageCounter_ = pageNumberAtPageStart(pageCounter_, setup_.host->shownPaperSource());
        setProgressText(text(platform::substitutePlaceholders(localized("IDS_PROGRESSDLG_SCANPAGES").toStdString(),
                                                              {std::to_string(pageCounter_)})));
        return;
    }
    // Not the end of the job: the sheet stays up and the window's buttons stay held until a done
    // or failed status follows.
    case StatusAction::Cancelled:
        if (isPreviewJob_) {
            // The image goes, and the rows still on their way with it.
            events_.stopFollowing();
            setup_.previewer->clearImage();
        }
        return;
    case StatusAction::JobDone:
    case StatusAction::Failed:
        // The window is usable again and the progress sheet gone before the alert takes its place.
        // A reaction without a message key ends the job silently.
        events_.stopFollowing();
        jobRunning_ = false;
        setup_.host->setControlButtonEnable(true);
        closeProgressWindow();
        if (reaction.messageKey) showErrorSheetWithMessage(localized(reaction.messageKey->c_str()));
        return;
    }
}

void ScanJobPresenter::imageScanProgress(uint64_t percentage) {
    imaging::imagingDebugLog("progress %lu", static_cast<unsigned long>(percentage));
    events_.pushProgress(percentage);
}

// The row number is not passed on: rows are appended to the image in the order in which they
// arrive.
void ScanJobPresenter::imageScanPreviewData(uint64_t, const uint8_t* data, uint64_t length) {
    events_.pushPreviewRow(data, length);
}

void ScanJobPresenter::jobEvent(const ScanJobEvent& event) {
    switch (event.kind) {
    case ScanJobEvent::Kind::Progress:
        progressIndicator_->setValue(int(event.percentage));
        // Rows are only collected until 100 is reported; then the buffer is brought up to date and
        // the image shown. A preview that stops at 99 does not get here.
        if (isPreviewJob_ && event.percentage == kProgressMaximum) {
            setup_.previewer->updateImageRepBufferAndBufferAll();
            setup_.previewer->updatePreviewImage();
        }
        return;
    case ScanJobEvent::Kind::PreviewRow:
        setup_.previewer->appendImage(event.row.data(), uint32_t(event.row.size()), 1, false);
        return;
    case ScanJobEvent::Kind::PageStarted: progressCancelButton_->setEnabled(true); return;
    }
}

// ---- The progress sheet and alerts ----

void ScanJobPresenter::showProgressWindow() {
    // The pointer turns null if Qt deletes the sheet, and the next job then builds a new one.
    // Label, bar and button are children of the sheet and live exactly as long as it does.
    if (!progressWindow_) {
        auto* sheet = new ui::OutcomeSheet(setup_.window);
        // Escape and the close box do what the sheet's Cancel button does: nothing while it is off.
        sheet->setCancelAction([this] {
            if (progressCancelButton_->isEnabled()) cancelScan();
        });
        progressWindow_ = sheet;
        progressWindow_->setObjectName("progressWindow");
        progressWindow_->setWindowTitle(localized("IDS_PROGRESSDLG_TITLE"));
        progressWindow_->setFixedSize(kProgressWidth, kProgressHeight);
        auto* layout = new QVBoxLayout(progressWindow_);
        progressTextField_ = new QLabel(
            text(platform::substitutePlaceholders(localized("IDS_PROGRESSDLG_SCANPAGES").toStdString(), {"1"})),
            progressWindow_);
        progressTextField_->setObjectName("progressTextField");
        progressTextField_->setTextInteractionFlags(Qt::NoTextInteraction);
        progressTextField_->setAccessibleName(progressTextField_->text());
        layout->addWidget(progressTextField_);
        auto* row = new QHBoxLayout();
        progressIndicator_ = new QProgressBar(progressWindow_);
        progressIndicator_->setObjectName("progressIndicator");
        progressIndicator_->setRange(0, kProgressMaximum);
        progressIndicator_->setAccessibleName(localized("IDS_PROGRESSDLG_TITLE"));
        row->addWidget(progressIndicator_, 1);
        progressCancelButton_ = new QPushButton(localized("IDS_PROGRESSDLG_CANCEL"), progressWindow_);
        progressCancelButton_->setObjectName("progressCancelButton");
        progressCancelButton_->setAccessibleName(progressCancelButton_->text());
        connect(progressCancelButton_, &QPushButton::clicked, this, &ScanJobPresenter::cancelScan);
        row->addWidget(progressCancelButton_);
        layout->addLayout(row);
    }
    // A reused sheet still shows the last job's value.
    progressIndicator_->setValue(0);
    // The end handler is empty because the outcome of a job is taken from the status codes, not
    // from how the sheet closed.
    ui::Sheet::begin(progressWindow_, setup_.window, this, [](QDialog*, int) {});
}

void ScanJobPresenter::closeProgressWindow() {
    if (progressWindow_ && ui::Sheet::sheetParent(progressWindow_)) ui::Sheet::end(progressWindow_);
}

void ScanJobPresenter::setProgressText(const QString& value) {
    // Before the first job there is no label, and a text that comes then is dropped.
    if (!progressTextField_) return;
    progressTextField_->setText(value);
    progressTextField_->setAccessibleName(value);
}

void ScanJobPresenter::showMessage(const QString& message, QMessageBox::Icon icon) {
    if (message.isEmpty()) return;
    QMessageBox* alert = ui::OK::beginOKSheetModalWithMsg(
        message, setup_.window, [](int) {}, icon);
    alert->setObjectName("scanAlert");
}

void ScanJobPresenter::showErrorSheetWithMessage(const QString& message) {
    // Whatever sheet is still attached makes way, since the alert is itself a sheet on the same
    // window.
    ui::Sheet::end(ui::Sheet::attachedSheet(setup_.window));
    // The job stopped: an error, not a remark.
    showMessage(message, QMessageBox::Critical);
    if (!applicationIsActive()) notifier_.replaceNotification(setup_.displayName, message);
}

bool ScanJobPresenter::applicationIsActive() const {
    if (setup_.isApplicationActive) return setup_.isApplicationActive();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

}  // namespace lumetor::scanwindow
