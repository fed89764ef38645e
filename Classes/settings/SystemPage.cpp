/*
 * Wraps the system form's Qt widgets in plain control interfaces and hands them to a SystemTab,
 * which holds the logic. The wrappers are made first, then the tab that keeps references to them,
 * then the signal connections. A user's choice in a pop-up goes either to the frame or to the tab,
 * and the change button goes to the printer commands.
 */
#include "SystemPage.h"

#include <QPushButton>

#include "InputFormatterValidator.h"
#include "PrinterCommands.h"
#include "SettingsFrame.h"
#include "StepperWidgets.h"
#include "ui_SystemPage.h"

namespace lumetor::settings {

namespace {

// The machine comment's input kind: quote-free, at most 32 characters.
constexpr std::int32_t kMachineCommentInputKind = 12;

}  // namespace

SystemPage::SystemPage(SettingsFrame& frame, PrinterCommands& commands, SystemSources sources, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::SystemPage>()) {
    ui_->setupUi(this);
    // Each wrapper lives on the heap, so the reference handed out stays valid when the vector
    // grows.
    const auto popUp = [this](QComboBox* box) -> ComboPopUp& {
        popUps_.push_back(std::make_unique<ComboPopUp>(*box));
        return *popUps_.back();
    };
    ui_->deviceComment->setValidator(
        new formatter::InputFormatterValidator(kMachineCommentInputKind, ui_->deviceComment));
    note_ = std::make_unique<LabelNote>(*ui_->energySaveMode2StaticText);
    comment_ = std::make_unique<LineEditField>(*ui_->deviceComment);
    webAddress_ = std::make_unique<LineEditField>(*ui_->netORVANURLEditText);
    changeButton_ = std::make_unique<WidgetGroup>(std::initializer_list<QWidget*>{ui_->ChangeAccessCodeButton});
    webAddressLabel_ = std::make_unique<WidgetGroup>(std::initializer_list<QWidget*>{ui_->netORVANURLStaticText});
    pdlControls_ = std::make_unique<WidgetGroup>(std::initializer_list<QWidget*>{
        ui_->printErrorPageLabel, ui_->printErrorPage, ui_->blankPageLabel, ui_->blankPage, ui_->twoSidePrintLabel,
        ui_->twoSidedPrint, ui_->subPaperSizeStaticText, ui_->subPaperSize, ui_->copiesStaticText, ui_->copies,
        ui_->autoContinueStaticText, ui_->autoContinue});

    // Filled by position in SystemControls' member order; neighbours often share a type, so a swap
    // would compile and bind the wrong widget.
    SystemControls controls{popUp(ui_->autoContinue),
                            ui_->copies->model(),
                            popUp(ui_->subPaperSize),
                            popUp(ui_->twoSidedPrint),
                            popUp(ui_->blankPage),
                            popUp(ui_->energySaverMode1),
                            popUp(ui_->energySaverMode2),
                            ui_->energySaverMode2Timer->model(),
                            *note_,
                            *comment_,
                            popUp(ui_->lowHumidityMode),
                            ui_->imageDensityAdjustment->model(),
                            popUp(ui_->printErrorPage),
                            popUp(ui_->accessCode),
                            *changeButton_,
                            popUp(ui_->language),
                            popUp(ui_->options4TonerEmpty),
                            *webAddress_,
                            *webAddressLabel_,
                            *pdlControls_};
    tab_ = std::make_unique<SystemTab>(controls, frame, std::move(sources));

    // Qt emits activated for the user's choice alone, so filling the tab from code does not pass
    // for an edit. energySaverMode2 and accessCode are connected separately below because other
    // controls depend on them.
    for (QComboBox* box :
         {ui_->autoContinue, ui_->subPaperSize, ui_->twoSidedPrint, ui_->blankPage, ui_->energySaverMode1,
          ui_->lowHumidityMode, ui_->printErrorPage, ui_->language, ui_->options4TonerEmpty}) {
        connect(box, &QComboBox::activated, this, [&frame] { frame.popUpChanged(); });
    }
    connect(ui_->energySaverMode2, &QComboBox::activated, this, [this] { tab_->energySaverChanged(); });
    connect(ui_->accessCode, &QComboBox::activated, this, [this] { tab_->useOrNotAccessCode(); });
    // Holds commands by reference, so it must outlive this page, as must frame above.
    connect(ui_->ChangeAccessCodeButton, &QPushButton::clicked, this, [&commands] { commands.changeAccessCode(); });
}

// Defined here, where Ui::SystemPage is complete, as unique_ptr needs to delete it. tab_ is
// declared last and so goes before the wrappers it refers to.
SystemPage::~SystemPage() = default;

}  // namespace lumetor::settings
