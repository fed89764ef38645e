#pragma once
// The sheets of the printer commands on the settings window: the factory
// reset's confirmation and the access-code change sheet
// (ui/ChangeAccessCodeSheet.ui), with the commands they drive.

#include <QObject>
#include <QPointer>

#include <memory>

#include "PrinterCommands.h"
#include "QtControls.h"

class QDialog;
class QWidget;

namespace Ui {
class ChangeAccessCodeSheet;
}  // namespace Ui

namespace lumetor::settings {

class CommandSheets final : public QObject, public CommandsView {
    Q_OBJECT
public:
    // `window` is the settings window the sheets are shown on.
    CommandSheets(SettingsFrame& frame, SettingsLink& link, QWidget& window);
    ~CommandSheets() override;

    PrinterCommands& commands() { return *commands_; }
    QDialog* changeSheet() const { return sheet_; }

    // CommandsView
    void confirmFactoryReset(std::function<void(bool confirmed)> done) override;
    void showChangeSheet() override;
    void endChangeSheet() override;
    void showChangeSheetAlert(const std::string& key) override;

private:
    QWidget& window_;
    std::unique_ptr<Ui::ChangeAccessCodeSheet> ui_;
    QPointer<QDialog> sheet_;
    std::unique_ptr<SecureEntry> newAccessCode_;
    std::unique_ptr<SecureEntry> confirmAccessCode_;
    std::unique_ptr<PrinterCommands> commands_;
};

}  // namespace lumetor::settings
