// MainWindowController, its ways out of the status display: the user-tool tab's
// print list, the access-code gate, the scan window, the user guide and the
// web link.
#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QUrl>

#include "DeviceSettingsSheet.h"
#include "MainWindowController.h"
#include "OKAlert.h"
#include "QAVPJLData.h"
#include "Sheet.h"
#include "Translations.h"
#include "UserTool.h"
#include "ui_AccessCodeDialog.h"
#include "ui_MainWindow.h"

using lumetor::status::QAVPJLData;

namespace lumetor::mainwindow {
namespace {

constexpr char kUserGuideName[] = "UserGuide";
constexpr char kUserGuideType[] = "html";

// Overwrites a secret's bytes before its storage goes.
void wipe(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

}  // namespace

// ---- User-tool tab ----

void MainWindowController::userToolTabSelected() {
    const QAVPJLData* model = link_.statusModel();
    const bool preference = environment_.showScanButton && environment_.showScanButton();
    ui_.scanButton->setVisible(isScanButtonShown(preference, model ? model->PrinterModel() : 0));
    // The tab shows at once; its list fills when the printer has said which
    // page languages it has.
    ui_.list_testPrint->clear();
    const std::uint64_t request = ++printListRequests_;
    printListPending_ = true;
    updateUserToolProgress();
    link_.receivePCLMenu([self = QPointer(this), generation = reportGate_.generation(), request](int pdlMenu) {
        if (!self || request != self->printListRequests_) return;
        self->printListPending_ = false;
        self->updateUserToolProgress();
        // Asked of a printer the program has left since.
        if (generation != self->reportGate_.generation()) return;
        self->fillPrintList(pdlMenu);
    });
}

void MainWindowController::fillPrintList(int pdlMenu) {
    ui_.list_testPrint->clear();
    for (const PrintListItem& item : printListItems(pdlMenu))
        ui_.list_testPrint->addItem(platform::localizedString(item.key), item.command);
    ui_.list_testPrint->setCurrentIndex(0);
}

void MainWindowController::updateUserToolProgress() {
    const bool asking = printListPending_ || accessCodePending_;
    ui_.userToolProgress->setRange(0, asking ? 0 : 1);  // spinning while asking
    ui_.userToolProgress->setVisible(asking);
}

void MainWindowController::printList_TestPage() {
    if (ui_.list_testPrint->currentIndex() < 0) return;
    link_.sendCommand(ui_.list_testPrint->currentData().toInt());
}

// ---- Access-code gate ----

void MainWindowController::showDeviceConfigure() {
    // A second click while the codes are being read changes nothing.
    if (accessCodePending_) return;
    accessCodeUi_->enteredAccessCodeTextField->clear();
    accessCodePending_ = true;
    updateUserToolProgress();
    link_.receiveAccessCode([self = QPointer(this), generation = reportGate_.generation()](bool read) {
        if (!self) return;
        self->accessCodePending_ = false;
        self->updateUserToolProgress();
        if (!read || generation != self->reportGate_.generation()) return;
        self->accessCodeRead();
    });
}

void MainWindowController::accessCodeRead() {
    // The decision is made on the codes read now, whatever a later pass does to the record.
    const QAVPJLData* model = link_.statusModel();
    promptCodes_ = model ? AccessCodeSnapshot(model->printerData()) : AccessCodeSnapshot();
    if (promptCodes_.codeInUse()) {
        showAccessCodePrompt(window_);
        return;
    }
    enteredAccessCode4Configure();
}

void MainWindowController::askAccessCodeForSwitch(QWidget* settingsWindow) {
    accessCodeUi_->enteredAccessCodeTextField->clear();
    const QAVPJLData* model = link_.statusModel();
    promptCodes_ = model ? AccessCodeSnapshot(model->printerData()) : AccessCodeSnapshot();
    showAccessCodePrompt(settingsWindow);
}

void MainWindowController::showAccessCodePrompt(QWidget* over) {
    ui::Sheet::begin(accessCodeDialog_, over, this, [this](QDialog*, int code) {
        // Its close box cancels.
        if (code == QDialog::Rejected) cancelEnterAccessCode4Configure();
    });
}

void MainWindowController::enteredAccessCode4Configure() {
    QLineEdit* field = accessCodeUi_->enteredAccessCodeTextField;
    std::string entry = field->text().toStdString();
    // Cleared at once, so the code does not stay in the prompt for the next opening.
    field->clear();
    const GateDecision decision = decideAccessCode(promptCodes_, entry);
    wipe(entry);
    if (decision == GateDecision::WrongCode) {
        auto* alert = ui::OK::beginOKSheetModalWithMsg(platform::localizedString("IDS_ERR_ACCESSCODE"),
                                                       accessCodeDialog_, {}, QMessageBox::Warning);
        if (alert) alert->setObjectName("accessCodeAlert");
        return;
    }
    promptCodes_.wipe();
    if (ui::Sheet::sheetParent(accessCodeDialog_)) ui::Sheet::end(accessCodeDialog_, QDialog::Accepted);
    if (settingsVisible()) {
        settings_->setUseAccessCode(true);
        return;
    }
    openSettingsWindow(decision == GateDecision::OpenAllTabs);
}

void MainWindowController::openSettingsWindow(bool verified) {
    if (settings_ == nullptr) return;
    settings_->setVerified(verified);
    settings_->showAsSheet(window_);
}

void MainWindowController::cancelEnterAccessCode4Configure() {
    accessCodeUi_->enteredAccessCodeTextField->clear();
    promptCodes_.wipe();
    if (settingsVisible()) settings_->setUseAccessCode(false);
    if (ui::Sheet::sheetParent(accessCodeDialog_)) ui::Sheet::end(accessCodeDialog_, QDialog::Accepted);
}

// ---- Scan window ----

void MainWindowController::openScanWindow() {
    // Until a scan window exists the button opens nothing and the refresh goes on.
    if (!environment_.makeScanWindow || !window_ || !environment_.printer) return;
    stopMainTimer();
    delete scanWindow_;
    scanWindow_ = environment_.makeScanWindow(scanDeviceAddress(environment_.printer()), window_);
    if (!scanWindow_) {
        startMainTimer();
        return;
    }
    ui::Sheet::begin(scanWindow_, window_, this, [this](QDialog* sheet, int) {
        if (sheet == scanWindow_) startMainTimer();
    });
}

// ---- User guide ----

void MainWindowController::showUserGuide() {
    const auto guide =
        environment_.bundle ? environment_.bundle->pathForResource(kUserGuideName, kUserGuideType) : std::nullopt;
    if (guide) {
        openWithDesktop(QUrl::fromLocalFile(QString::fromStdString(guide->string())));
        return;
    }
    QMessageBox alert(QMessageBox::Warning, platform::localizedString("IDS_TITLE_INFORMATION"),
                      platform::localizedString("IDS_GUIDE_ERR"), QMessageBox::NoButton, window_);
    alert.setObjectName("userGuideAlert");
    alert.setTextFormat(Qt::PlainText);
    alert.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    ui::OK::giveTextRoom(alert);
    alert.exec();
}

// ---- Web link ----

void MainWindowController::netOrvan() {
    if (!environment_.webAddress) return;
    const QUrl url(environment_.webAddress(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        openWithDesktop(url);
}

void MainWindowController::openWithDesktop(const QUrl& url) const {
    if (environment_.openUrl)
        environment_.openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

}  // namespace lumetor::mainwindow
