#pragma once
// The paper-input tab's widgets (ui/PaperInputPage.ui) bound to its logic:
// pop-ups by their "activated" signal, the size fields through their models.

#include <QWidget>

#include <memory>

#include "ComboPopUp.h"
#include "PaperInputTab.h"

namespace Ui {
class PaperInputPage;
}  // namespace Ui

namespace lumetor::settings {

class SettingsFrame;

class PaperInputPage final : public QWidget {
    Q_OBJECT
public:
    PaperInputPage(const PaperInputTexts& texts, SettingsFrame& frame, PaperInputTab::Log log,
                   QWidget* parent = nullptr);
    ~PaperInputPage() override;

    PaperInputTab& tab() { return *tab_; }

private:
    std::unique_ptr<Ui::PaperInputPage> ui_;
    std::vector<std::unique_ptr<ComboPopUp>> popUps_;
    std::unique_ptr<PaperInputTab> tab_;
};

}  // namespace lumetor::settings
