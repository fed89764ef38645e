#pragma once
// The printer tab's widgets (ui/PrinterPage.ui) bound to its logic.

#include <QWidget>

#include <memory>

#include "PrinterTab.h"
#include "NetworkQtControls.h"

namespace Ui {
class PrinterPage;
}  // namespace Ui

namespace lumetor::settings {

class SettingsFrame;

class PrinterPage final : public QWidget {
    Q_OBJECT
public:
    PrinterPage(SettingsFrame& frame, QWidget* parent = nullptr);
    ~PrinterPage() override;

    PrinterTab& tab() { return *tab_; }

private:
    std::unique_ptr<Ui::PrinterPage> ui_;
    ControlStore adapters_;
    std::unique_ptr<PrinterTab> tab_;
};

}  // namespace lumetor::settings
