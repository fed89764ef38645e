#pragma once
// The maintenance tab's widgets (ui/MaintenancePage.ui) bound to its logic:
// the registration fields through their models, the test-sheet buttons and
// the factory reset to the printer commands.

#include <QWidget>

#include <memory>

#include "MaintenanceTab.h"
#include "QtControls.h"

namespace Ui {
class MaintenancePage;
}  // namespace Ui

namespace lumetor::settings {

class PrinterCommands;

class MaintenancePage final : public QWidget {
    Q_OBJECT
public:
    MaintenancePage(PrinterCommands& commands, QWidget* parent = nullptr);
    ~MaintenancePage() override;

    MaintenanceTab& tab() { return *tab_; }

private:
    std::unique_ptr<Ui::MaintenancePage> ui_;
    std::unique_ptr<WidgetGroup> tray2TestSheet_;
    std::unique_ptr<MaintenanceTab> tab_;
};

}  // namespace lumetor::settings
