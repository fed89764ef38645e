#include "CommandSheets.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "AlertIcons.h"
#include "InputFormatterValidator.h"
#include "OKAlert.h"
#include "OutcomeSheet.h"
#include "Sheet.h"
#include "Translations.h"
#include "ui_ChangeAccessCodeSheet.h"

namespace lumetor::settings {

namespace {

// The access-code input kind: at most 8 bytes of name characters.
constexpr std::int32_t kAccessCodeInputKind = 11;

}  // namespace

CommandSheets::CommandSheets(SettingsFrame& frame, SettingsLink& link, QWidget& window)
    : QObject(&window), window_(window), ui_(std::make_unique<Ui::ChangeAccessCodeSheet>()) {
    auto* sheet = new ui::OutcomeSheet(&window);
    sheet_ = sheet;
    ui_->setupUi(sheet_);
    sheet_->setWindowTitle(platform::localizedString(sheet_->windowTitle()));
    sheet_->hide();
    for (QLineEdit* field : {ui_->newAccessCode, ui_->ConfirmAccessCode}) {
        field->setValidator(new formatter::InputFormatterValidator(kAccessCodeInputKind, field));
    }
    newAccessCode_ = std::make_unique<SecureEntry>(*ui_->newAccessCode);
    confirmAccessCode_ = std::make_unique<SecureEntry>(*ui_->ConfirmAccessCode);
    commands_ = std::make_unique<PrinterCommands>(frame, *this, AccessCodeEntries{*newAccessCode_, *confirmAccessCode_},
                                                  [&link] { return link.printerData(); });
    connect(ui_->okChangeButton, &QPushButton::clicked, this, [this] { commands_->gotoChangeAccessCode(); });
    connect(ui_->cancelChangeButton, &QPushButton::clicked, this, [this] { commands_->cancelChangeAccessCode(); });
    // Escape and the close box cancel, so that the typed codes are wiped as by Cancel.
    sheet->setCancelAction([this] { commands_->cancelChangeAccessCode(); });
}

// Defined here because the unique_ptr needs the complete Ui::ChangeAccessCodeSheet to delete it,
// and the header only declares that type.
CommandSheets::~CommandSheets() = default;

void CommandSheets::confirmFactoryReset(std::function<void(bool confirmed)> done) {
    auto* alert = new QMessageBox(&window_);
    alert->setObjectName(QStringLiteral("factoryResetAlert"));
    // A critical alert: the original desktop badges it with its caution sign, which is our warning icon.
    alert->setIcon(QMessageBox::Warning);
    alert->setTextFormat(Qt::PlainText);
    alert->setText(platform::localizedString("IDS_TITLE_INFORMATION"));
    alert->setInformativeText(platform::localizedString("IDS_TIP_RESET"));
    ui::OK::giveTextRoom(*alert);
    QPushButton* ok = alert->addButton(platform::localizedString("IDOK"), QMessageBox::AcceptRole);
    QPushButton* cancel = alert->addButton(platform::localizedString("IDC_BTN_CANCEL"), QMessageBox::RejectRole);
    ok->setObjectName(QStringLiteral("factoryResetOK"));
    ok->setAccessibleName(ok->text());
    cancel->setAccessibleName(cancel->text());
    alert->setDefaultButton(cancel);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // Only the first button resets; the window's teardown ends the alert as a cancel.
    ui::Sheet::begin(alert, &window_, this, [alert, ok, done = std::move(done)](QDialog*, int) {
        done(alert->clickedButton() == static_cast<QAbstractButton*>(ok));
    });
}

void CommandSheets::showChangeSheet() {
    // Ended from outside (the window's teardown), the entries are cleared all the same.
    ui::Sheet::begin(sheet_, &window_, this, [this](QDialog*, int) {
        // Goes through the commands only while they still count the sheet as open, so an end they
        // started themselves is not handled twice.
        if (commands_->isChangeSheetOpen()) commands_->closeChangeAccessCodeWindow();
    });
    ui_->newAccessCode->setFocus();
}

void CommandSheets::endChangeSheet() {
    // A sheet that is not up on a window is left alone, so a repeated call does nothing.
    if (ui::Sheet::sheetParent(sheet_) != nullptr) {
        ui::Sheet::end(sheet_);
    }
}

void CommandSheets::showChangeSheetAlert(const std::string& key) {
    auto* alert = ui::OK::beginOKSheetModalWithMsg(platform::localizedString(QString::fromStdString(key)), sheet_, {},
                                                   alertIconForKey(key));
    if (alert) alert->setObjectName(QStringLiteral("accessCodeMismatchAlert"));
}

}  // namespace lumetor::settings
