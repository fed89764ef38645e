#include "PrinterPage.h"

#include "SettingsFrame.h"
#include "StepperWidgets.h"
#include "ui_PrinterPage.h"

namespace lumetor::settings {

PrinterPage::PrinterPage(SettingsFrame& frame, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::PrinterPage>()) {
    ui_->setupUi(this);
    const auto popUp = [this](QComboBox* box) -> PopUpControl& { return adapters_.popUp(box); };
    PrinterControls controls{popUp(ui_->PCLOrientation), ui_->PCLLines->model(),     ui_->PCLFontNum->model(),
                             ui_->PCLPointSize->model(), ui_->PCLFontPitch->model(), popUp(ui_->PCLSymbolSet),
                             popUp(ui_->PCLCourierFont), popUp(ui_->PCLExtA4Width),  popUp(ui_->PCLCR2LF)};
    tab_ = std::make_unique<PrinterTab>(controls, frame);
    for (QComboBox* box :
         {ui_->PCLOrientation, ui_->PCLSymbolSet, ui_->PCLCourierFont, ui_->PCLExtA4Width, ui_->PCLCR2LF}) {
        connect(box, &QComboBox::activated, this, [&frame] { frame.popUpChanged(); });
    }
}

// Defined here because destroying the unique_ptr needs the complete Ui::PrinterPage, which the
// header only forward-declares.
PrinterPage::~PrinterPage() = default;

}  // namespace lumetor::settings
