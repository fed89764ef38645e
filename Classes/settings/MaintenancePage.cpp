/*
 * Builds the maintenance page and ties its widgets to the tab logic and the printer commands. One
 * table of rows drives the wiring: each row adds two stepper models to the tab's controls, names
 * its fields and connects its test-sheet button. The buttons call PrinterCommands directly,
 * without passing through MaintenanceTab.
 */
#include "MaintenancePage.h"

#include <QPushButton>

#include "PrinterCommands.h"
#include "StepperWidgets.h"
#include "Translations.h"
#include "ui_MaintenancePage.h"

namespace lumetor::settings {

// The click handlers keep a reference to commands, so it must stay alive as long as the buttons
// can be clicked.
MaintenancePage::MaintenancePage(PrinterCommands& commands, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::MaintenancePage>()) {
    ui_->setupUi(this);
    struct Row {
        QLabel* label;
        StepperField* horizontal;
        StepperField* vertical;
        QPushButton* testSheet;
        TestSheet sheet;
    };
    // The row order must follow the Registration enum, because the models are stored by position:
    // tray 2, the second row, fills slots 2 and 3.
    const Row rows[] = {
        {ui_->Tray1RegistrationLabel, ui_->Tray1RegistrationHorizontal, ui_->Tray1RegistrationVertical,
         ui_->Tray1PrintTestSheet, TestSheet::Tray1},
        {ui_->tray2RegistrationLabel, ui_->tray2RegistrationHorizontal, ui_->tray2RegistrationVertical,
         ui_->tray2PrintTestSheet, TestSheet::Tray2},
        {ui_->BypassRegistrationLabel, ui_->BypassRegistrationHorizontal, ui_->BypassRegistrationVertical,
         ui_->BypassPrintTestSheet, TestSheet::Bypass},
        {ui_->DuplexRegistrationLabel, ui_->DuplexRegistrationHorizontal, ui_->DuplexRegistrationVertical,
         ui_->DuplexPrintTestSheet, TestSheet::Duplex},
    };
    // MaintenanceControls refers to this group without owning it. The member is declared before
    // tab_, so the tab is destroyed first.
    tray2TestSheet_ = std::make_unique<WidgetGroup>(std::initializer_list<QWidget*>{ui_->tray2PrintTestSheet});
    MaintenanceControls controls{{}, *tray2TestSheet_};
    const QString horizontal = platform::localizedString(ui_->horizontalHeading->text());
    const QString vertical = platform::localizedString(ui_->verticalHeading->text());
    std::size_t next = 0;
    for (const Row& row : rows) {
        controls.registration[next++] = &row.horizontal->model();
        controls.registration[next++] = &row.vertical->model();
        // Each field is named by its row and its column.
        const QString tray = platform::localizedString(row.label->text());
        row.horizontal->setAccessibleNames(tray + QLatin1Char(' ') + horizontal);
        row.vertical->setAccessibleNames(tray + QLatin1Char(' ') + vertical);
        // The sheet is captured by value, since the table of rows ends with the constructor.
        connect(row.testSheet, &QPushButton::clicked, this,
                [&commands, sheet = row.sheet] { commands.printTestSheet(sheet); });
    }
    tab_ = std::make_unique<MaintenanceTab>(controls);
    connect(ui_->restoreFactoryDefaultsButton, &QPushButton::clicked, this,
            [&commands] { commands.restoreToFactoryDefaults(); });
}

// Defined here because the header only forward-declares Ui::MaintenancePage, and unique_ptr needs
// the complete type to delete it.
MaintenancePage::~MaintenancePage() = default;

}  // namespace lumetor::settings
