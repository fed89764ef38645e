#include "SaveCustomSetting.h"

#include "ui_SaveCustomSetting.h"

#include "OKAlert.h"
#include "SavePresetRules.h"
#include "Sheet.h"
#include "Translations.h"

#include <QLabel>
#include <QMessageBox>

namespace lumetor::scanwindow {

using namespace lumetor::scan;

SaveCustomSetting::SaveCustomSetting(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::SaveCustomSetting>()) {
    ui_->setupUi(this);
    ui_->okButton->setText(platform::localizedString("IDOK"));
    ui_->cancelButton->setText(platform::localizedString("IDC_BTN_CANCEL"));
    ui_->customSettingNameTextField->setAccessibleName(ui_->customSettingNameLabel->text().remove(QLatin1Char(':')));
    ui_->okButton->setAccessibleName(ui_->okButton->text());
    ui_->cancelButton->setAccessibleName(ui_->cancelButton->text());
    setAccessibleName(windowTitle());
    connect(ui_->okButton, &QPushButton::clicked, this, &SaveCustomSetting::OK);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &SaveCustomSetting::Cancel);
    // windowDidLoad: the name proposed before loading, or the custom preset's.
    ui_->customSettingNameTextField->setText(preSetName_.empty() ? platform::localizedString("IDS_FLATBEDCUSTOM")
                                                                 : QString::fromStdString(preSetName_));
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
SaveCustomSetting::~SaveCustomSetting() = default;

void SaveCustomSetting::setPreConfigureName(const std::string& name) {
    preSetName_ = name;
    ui_->customSettingNameTextField->setText(QString::fromStdString(name));
}

std::string SaveCustomSetting::customSettingName() const {
    return ui_->customSettingNameTextField->text().toStdString();
}

void SaveCustomSetting::showEvent(QShowEvent* event) {
    isSave_ = false;
    QDialog::showEvent(event);
}

void SaveCustomSetting::OK() {
    // While an alert is up, a further OK does nothing, so a second alert cannot take its place in
    // alert_.
    if (alert_) return;
    const std::string name = customSettingName();
    const SaveNameVerdict verdict = checkSaveName(name, preSettingName_, existCustomSettingName_, upTo32_);
    switch (verdict) {
    case SaveNameVerdict::Accept: endSheet(QDialog::Accepted); return;
    case SaveNameVerdict::Replace: {
        const QString question = QString::fromStdString(replaceQuestion(name, platform::qtLocalizer()));
        // The answer comes back through alertDidEnd, so the sheet is not ended here.
        alert_ = ui::OK::beginOKCancelSheetModalWithMsg(question, this, [this](int code) { alertDidEnd(code); });
        alert_->setObjectName("replaceQuestion");
        return;
    }
    // These verdicts only show a message; the sheet stays open and isSave_ stays false.
    case SaveNameVerdict::Empty:
    case SaveNameVerdict::Reserved:
    case SaveNameVerdict::TableFull: showAlert(platform::localizedString(alertKeyFor(verdict).c_str())); return;
    }
}

void SaveCustomSetting::Cancel() {
    isSave_ = false;
    endSheet(QDialog::Rejected);
}

void SaveCustomSetting::alertDidEnd(int returnCode) {
    // Cleared for either answer, otherwise the check at the top of OK would block the next
    // attempt.
    alert_ = nullptr;
    // Anything but the first button leaves the sheet open for another name.
    if (replaceConfirmed(returnCode)) endSheet(QDialog::Accepted);
}

void SaveCustomSetting::showAlert(const QString& message) {
    // Every one-button alert here refuses the typed name.
    alert_ = ui::OK::beginOKSheetModalWithMsg(
        message, this, [this](int) { alert_ = nullptr; }, QMessageBox::Warning);
    alert_->setObjectName("savePresetAlert");
}

void SaveCustomSetting::endSheet(int returnCode) {
    // Set before the sheet ends, so code that runs on its ending already reads the right value.
    isSave_ = returnCode == QDialog::Accepted;
    // A window not shown as a sheet is closed with done, because accept and reject are overridden
    // to call OK and Cancel and would come back here.
    if (ui::Sheet::sheetParent(this))
        ui::Sheet::end(this, returnCode);
    else
        done(returnCode);
}

}  // namespace lumetor::scanwindow
