#pragma once
// The scan window's preset table and the window state it keeps per paper
// source: the table's rows and selection, the Save and Delete buttons with the
// save-preset sheet and the delete question, applying a preset or the stored
// state to the window's controls, and storing the controls at every change
// (a dragged box once it rests). The rules live in ScanModel/window
// (PresetTable, PresetApplication, SavePresetRules); this binds them to the
// table, the buttons and the store. When presets cannot be saved (the store
// can only read its file, runs in memory, or a save failed) the window says
// so once in a run, with the store's reason.

#include "PresetApplication.h"
#include "PresetTable.h"

#include <QLocale>
#include <QObject>

#include <chrono>
#include <optional>
#include <vector>

class QDialog;
class QPushButton;
class QTableWidget;
class QTimer;

namespace lumetor::scan {
class UserConfigCoreData;
}

namespace lumetor::scanwindow {

class Previewer;
class SaveCustomSetting;

// What the panel reads from and shows in the window's controls.
class ScanPresetHost {
public:
    virtual ~ScanPresetHost() = default;
    virtual int paperSource() const = 0;
    virtual const scan::ScannerSupport& scannerSupport() const = 0;
    // The controls as they are now; the panel adds the table's selected row.
    virtual scan::WindowControls controlsToStore() const = 0;
    // The pop-ups, the accepted size and the size fields of a preset or a stored state.
    virtual void showPresetControls(const scan::PresetControls& controls) = 0;
    // The box at the preset's size and origin, and the rulers in its unit.
    virtual void placeBoxAndRulers(const scan::PresetControls& controls) = 0;
    virtual void showDuplexControls(const scan::DuplexControls& duplex) = 0;
};

struct ScanPresetPanelSetup {
    QDialog* window = nullptr;  // the scan window: the sheets' parent
    QTableWidget* table = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* deleteButton = nullptr;
    Previewer* previewer = nullptr;
    scan::UserConfigCoreData* store = nullptr;
    ScanPresetHost* host = nullptr;
    // Its measurement system picks the paper size and unit of a preset that leaves them to the locale.
    QLocale locale;
    // How long the preview box must rest during a drag before the window state is stored.
    std::chrono::milliseconds windowStateSavePause{};
};

class ScanPresetPanel : public QObject {
public:
    explicit ScanPresetPanel(ScanPresetPanelSetup setup);

    // The default and saved presets of the host's paper source.
    void takePresetsOfPaperSource();
    void reloadConfigTable();
    // Selects the row without applying its preset.
    void selectConfigListTableIndex(int row);
    void manualSelectCustomSetting();
    int customSetIndex() const { return presets_.customSetIndex(); }

    void updateUIWithConfig(const scan::UserConfig& config);
    // Applies the stored state of the host's paper source.
    void updateUI();
    void saveUISetting();
    // A change made while the box is dragged is stored once the box rests or the drag ends.
    void storeWindowStateAfterBoxChange();
    void flushWindowState();
    // True while a window state waits for the box to rest.
    bool hasPendingWindowState() const;

    void saveCustomSetting();
    void deleteSavedCustomSetting();
    SaveCustomSetting* saveCustomSettingSheet() const { return saveCustomSettingWC_; }

private:
    const std::vector<scan::UserConfig>& preFlatbedConfig();
    const std::vector<scan::UserConfig>& preADFConfig();
    std::optional<int> selectedRow() const;
    void setPresetButtons(const scan::PresetButtonStates& buttons);
    void tableViewSelectionDidChange();
    bool metricLocale() const;
    scan::WindowControls currentControls() const;
    void sheetEnd();
    void deleteSavedConfigureSheetEnd(int returnCode);
    // Shown once the event loop runs again, so that it neither comes before the
    // window nor interrupts the change that failed.
    void tellStoreFailure();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ScanPresetPanelSetup setup_;
    scan::PresetTable presets_;
    std::optional<std::vector<scan::UserConfig>> preFlatbedConfig_;
    std::optional<std::vector<scan::UserConfig>> preADFConfig_;
    SaveCustomSetting* saveCustomSettingWC_ = nullptr;  // a child of the window, made on the first save
    QTimer* windowStateSaveTimer_ = nullptr;
    bool boxDragging_ = false;
};

}  // namespace lumetor::scanwindow
