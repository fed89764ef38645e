#pragma once
// The system tab's widgets (ui/SystemPage.ui) bound to its logic: pop-ups by
// their "activated" signal, the numbers through their stepper models, the
// comment and web address as text fields, the access-code switch and its
// change button.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ComboPopUp.h"
#include "NetworkQtControls.h"
#include "QtControls.h"
#include "SystemTab.h"

namespace Ui {
class SystemPage;
}  // namespace Ui

namespace lumetor::settings {

class PrinterCommands;
class SettingsFrame;

// The system tab's ties outside the window.
struct SystemPageServices {
    // The main window's access-code prompt over the settings window; its
    // answer comes back through the window's access-code switch.
    std::function<void(QWidget* settingsWindow)> askAccessCode;
    // The preference "QZNetORVANURL".
    std::function<std::string()> webAddress;
    std::function<void(const std::string&)> storeWebAddress;
};

class SystemPage final : public QWidget {
    Q_OBJECT
public:
    SystemPage(SettingsFrame& frame, PrinterCommands& commands, SystemSources sources, QWidget* parent = nullptr);
    ~SystemPage() override;

    SystemTab& tab() { return *tab_; }

private:
    std::unique_ptr<Ui::SystemPage> ui_;
    std::vector<std::unique_ptr<ComboPopUp>> popUps_;
    std::unique_ptr<LabelNote> note_;
    std::unique_ptr<LineEditField> comment_;
    std::unique_ptr<LineEditField> webAddress_;
    std::unique_ptr<WidgetGroup> changeButton_;
    std::unique_ptr<WidgetGroup> webAddressLabel_;
    std::unique_ptr<WidgetGroup> pdlControls_;
    std::unique_ptr<SystemTab> tab_;
};

}  // namespace lumetor::settings
