#include "PaperInputPage.h"

#include "SettingsFrame.h"
#include "ui_PaperInputPage.h"

namespace lumetor::settings {

PaperInputPage::PaperInputPage(const PaperInputTexts& texts, SettingsFrame& frame, PaperInputTab::Log log,
                               QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::PaperInputPage>()) {
    ui_->setupUi(this);
    const auto popUp = [this](QComboBox* box) -> ComboPopUp& {
        popUps_.push_back(std::make_unique<ComboPopUp>(*box));
        return *popUps_.back();
    };
    PaperInputControls controls{popUp(ui_->Tray1PaperSizePopUp),
                                popUp(ui_->tray2PaperSizePopUp),
                                popUp(ui_->BypassPaperSizePopUp),
                                popUp(ui_->Tray1MediaTypePopUp),
                                popUp(ui_->tray2MediaTypePopUp),
                                popUp(ui_->BypassMediaTypePopUp),
                                popUp(ui_->TrayPriority),
                                popUp(ui_->BypassPriority),
                                popUp(ui_->MismatchDetection),
                                popUp(ui_->Tray1CustomSizeUnit),
                                popUp(ui_->BypassCustomSizeUnit),
                                ui_->Tray1CustomSizeHorizontal->model(),
                                ui_->Tray1CustomSizeVertical->model(),
                                ui_->BypassCustomSizeHorizontal->model(),
                                ui_->BypassCustomSizeVertical->model()};
    tab_ = std::make_unique<PaperInputTab>(controls, texts, frame, std::move(log));

    const auto onChoice = [this](QComboBox* box, auto action) {
        connect(box, &QComboBox::activated, this, [action] { action(); });
    };
    onChoice(ui_->Tray1PaperSizePopUp, [this] { tab_->paperSizeChanged(Tray::Tray1); });
    onChoice(ui_->tray2PaperSizePopUp, [this] { tab_->paperSizeChanged(Tray::Tray2); });
    onChoice(ui_->BypassPaperSizePopUp, [this] { tab_->paperSizeChanged(Tray::Bypass); });
    onChoice(ui_->Tray1CustomSizeUnit, [this] { tab_->unitChanged(Tray::Tray1); });
    onChoice(ui_->BypassCustomSizeUnit, [this] { tab_->unitChanged(Tray::Bypass); });
    for (QComboBox* box : {ui_->Tray1MediaTypePopUp, ui_->tray2MediaTypePopUp, ui_->BypassMediaTypePopUp,
                           ui_->TrayPriority, ui_->BypassPriority, ui_->MismatchDetection}) {
        onChoice(box, [&frame] { frame.popUpChanged(); });
    }
}

// The header only declares Ui::PaperInputPage; its deletion needs the full type from the generated
// header included here.
PaperInputPage::~PaperInputPage() = default;

}  // namespace lumetor::settings
