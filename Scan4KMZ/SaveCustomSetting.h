#pragma once
// The save-preset sheet: asks for the name under which the scan window's
// settings are kept as a preset. It refuses an empty name, a default preset's
// name and, once the table is full, a new name; it asks before a saved preset
// is replaced. It stores nothing itself: when it has ended, the scan window
// reads whether to save and under which name. The scan window makes one and
// shows it for every save.

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QMessageBox;

namespace Ui {
class SaveCustomSetting;
}

namespace lumetor::scanwindow {

class SaveCustomSetting : public QDialog {
public:
    explicit SaveCustomSetting(QWidget* parent = nullptr);
    ~SaveCustomSetting() override;

    // Set by the scan window before each showing.
    void setPreConfigureName(const std::string& name);
    void setExistCustomSettingName(std::vector<std::string> names) { existCustomSettingName_ = std::move(names); }
    void setPreSettingName(std::vector<std::string> names) { preSettingName_ = std::move(names); }
    void setUpTo32(bool full) { upTo32_ = full; }

    // Read by the scan window when the sheet has ended.
    bool isTheSettingNeedToSave() const { return isSave_; }
    std::string customSettingName() const;

    // The OK and Cancel buttons.
    void OK();
    void Cancel();
    // The alert on the sheet, while one is shown.
    QMessageBox* alert() const { return alert_; }

    // Return and Escape go to the buttons' own checks.
    void accept() override { OK(); }
    void reject() override { Cancel(); }

protected:
    // Each showing starts with nothing to save.
    void showEvent(QShowEvent* event) override;

private:
    void alertDidEnd(int returnCode);
    void showAlert(const QString& message);
    void endSheet(int returnCode);

    std::unique_ptr<Ui::SaveCustomSetting> ui_;
    std::vector<std::string> existCustomSettingName_;
    std::vector<std::string> preSettingName_;
    std::string preSetName_;
    bool upTo32_ = false;
    // Set only when the sheet ends with a name to save, so that a sheet taken
    // down after a refused name never saves it.
    bool isSave_ = false;
    QPointer<QMessageBox> alert_;
};

}  // namespace lumetor::scanwindow
