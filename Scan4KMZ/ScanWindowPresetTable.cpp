// The scan window's preset table and the window state it keeps per paper
// source (part of ScanWindowController). The rules live in ScanModel/window
// (PresetTable, PresetApplication, SavePresetRules); this binds the table,
// the Save and Delete buttons, the save-preset sheet and the store to them.
#include "ScanWindowController.h"

#include "ui_ScanWindow.h"

#include "ImagingLog.h"
#include "OKAlert.h"
#include "PopUpFill.h"
#include "PreviewView.h"
#include "Previewer.h"
#include "SaveCustomSetting.h"
#include "SavePresetRules.h"
#include "Sheet.h"
#include "SizeFormatter.h"
#include "Translations.h"
#include "UserConfigCoreData.h"

#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>

namespace lumetor::scanwindow {

using namespace lumetor::scan;

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

void ScanWindowController::setUpPresetTable() {
    QTableWidget* table = ui_->configTableView;
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The signal also fires for changes made by code, so reloadConfigTable() and
    // selectConfigListTableIndex() hold a ProgrammaticSelection on presets_ while they touch the
    // table.
    connect(table, &QTableWidget::itemSelectionChanged, this, &ScanWindowController::tableViewSelectionDidChange);
    connect(ui_->SaveButton, &QPushButton::clicked, this, &ScanWindowController::saveCustomSetting);
    connect(ui_->deleteButton, &QPushButton::clicked, this, &ScanWindowController::deleteSavedCustomSetting);
    // QComboBox::activated fires only when the user picks an item, so updateUI() can select a tag
    // in this pop-up without running changeDuplex().
    connect(ui_->duplexPopUp, &QComboBox::activated, this, &ScanWindowController::changeDuplex);
    // A moved box is kept too, so that it comes back where it was left.
    previewer_->registerSender(kBoxMovedEvent, [this] { storeWindowStateAfterBoxChange(); });
    previewer_->previewImageView()->installEventFilter(this);
    windowStateSaveTimer_ = new QTimer(this);
    windowStateSaveTimer_->setSingleShot(true);
    connect(windowStateSaveTimer_, &QTimer::timeout, this, &ScanWindowController::saveUISetting);
}

// ---- Presets of the paper source ----

const std::vector<UserConfig>& ScanWindowController::preFlatbedConfig() {
    // Read from the store on first use and kept for the life of the window. The optional tells
    // "not read yet" from an empty list, so an empty answer is not asked for again. The returned
    // reference points into the member.
    if (!preFlatbedConfig_) preFlatbedConfig_ = store().preSetConfigInPaperSource(kFlatbedSource);
    return *preFlatbedConfig_;
}

const std::vector<UserConfig>& ScanWindowController::preADFConfig() {
    if (!preADFConfig_) preADFConfig_ = store().preSetConfigInPaperSource(kFeederSource);
    return *preADFConfig_;
}

// The default presets come from the kept lists, while the user's own are read from the store on
// each call. Only presets_ changes here; the rows on screen stay as they were until
// reloadConfigTable() runs.
void ScanWindowController::takePresetsOfPaperSource() {
    presets_.setDefaultConfigs(paperSource_ == scan_paper_source::Flatbed ? preFlatbedConfig() : preADFConfig());
    presets_.setCustomConfigs(store().getConfigurationInPaperSource(paperSource_));
}

// ---- The table ----

std::optional<int> ScanWindowController::selectedRow() const {
    const QModelIndexList rows = ui_->configTableView->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return rows.front().row();
}

void ScanWindowController::setPresetButtons(const PresetButtonStates& buttons) {
    ui_->SaveButton->setEnabled(buttons.save);
    ui_->deleteButton->setEnabled(buttons.remove);
}

// Rebuilds every row and leaves none selected, so a caller that wants a selection must call
// selectConfigListTableIndex() afterwards, as saving and deleting a preset do.
void ScanWindowController::reloadConfigTable() {
    {
        // Clearing a selection emits itemSelectionChanged, which runs
        // tableViewSelectionDidChange() synchronously inside this block. The guard therefore has
        // to exist before the first change to the table and last until the rows are filled.
        PresetTable::ProgrammaticSelection guard(presets_);
        QTableWidget* table = ui_->configTableView;
        table->clearSelection();
        table->setRowCount(0);
        table->setRowCount(presets_.numberOfRows());
        const platform::Localizer localize = platform::qtLocalizer();
        for (int row = 0; row < presets_.numberOfRows(); ++row) {
            auto* item = new QTableWidgetItem(text(presets_.rowText(row, localize).value_or(std::string())));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The table takes ownership of the item and deletes it when the row count is next set
            // to zero.
            table->setItem(row, 0, item);
        }
    }
    setPresetButtons(presets_.buttonsFor(selectedRow()));
}

// A row outside the table clears the selection instead: with 5 rows, 0 to 4 select and -1 or 5
// clear.
void ScanWindowController::selectConfigListTableIndex(int row) {
    {
        PresetTable::ProgrammaticSelection guard(presets_);
        QTableWidget* table = ui_->configTableView;
        if (row >= 0 && row < table->rowCount())
            table->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            table->clearSelection();
    }
    // Set here rather than left to the signal, because selecting a row that is already selected
    // emits none.
    setPresetButtons(presets_.buttonsFor(selectedRow()));
}

void ScanWindowController::manualSelectCustomSetting() { selectConfigListTableIndex(customSetIndex()); }

void ScanWindowController::tableViewSelectionDidChange() {
    const SelectionReaction reaction = presets_.selectionDidChange(selectedRow());
    // Applying comes before storing because saveUISetting() reads the values back from the
    // controls; the other way round would store the values from before the preset.
    if (reaction.apply) updateUIWithConfig(*reaction.apply);
    if (reaction.storeState) saveUISetting();
    setPresetButtons(reaction.buttons);
}

// ---- Applying presets and the stored state ----

bool ScanWindowController::metricLocale() const {
    // Only the US system counts in inches; the UK's mixed one measures paper in metric units.
    return environment_.locale.measurementSystem() != QLocale::ImperialUSSystem;
}

void ScanWindowController::showPresetControls(const PresetControls& controls) {
    setColorMode(controls.colorMode);
    setDpi(controls.dpi);
    setPaperSize(controls.paperSize);
    setUnit(controls.unit);
    // currentControls() takes the size from size_ and not from the text fields, so the two must be
    // set together or the stored state would differ from what is shown.
    size_ = controls.size;
    setFormatters();
    ui_->widthTextField->setText(text(controls.widthText));
    ui_->heightTextField->setText(text(controls.heightText));
}

// Call this after showPresetControls(), which sets the size, unit and dpi_ that the box and rulers
// rely on.
void ScanWindowController::placeBoxAndRulers(const PresetControls& controls) {
    createBoxForAcceptedSize({controls.x, controls.y});
    previewer_->changeUnitTo(controls.rulerUnitName);
    // The rulers count pixels at this resolution whenever they are switched to pixels.
    previewer_->adjustRullerForDPI(uint32_t(dpi_));
}

// Leaves the duplex controls alone and stores nothing itself; tableViewSelectionDidChange()
// decides whether the result is saved.
void ScanWindowController::updateUIWithConfig(const UserConfig& config) {
    const PresetControls controls = controlsForPreset(config, paperSource_, metricLocale());
    showPresetControls(controls);
    placeBoxAndRulers(controls);
    previewer_->setImageColorMode(colorMode_);
}

void ScanWindowController::updateUI() {
    // A state still waiting for the box to rest goes in before the stored one is read.
    flushWindowState();
    const UISetting state = store().uiSettingInPaperSource(paperSource_);
    // Uses presets_ to find the row to select, so the presets of the current paper source must
    // have been taken and the table reloaded before updateUI() is called.
    const RestoredWindowState restored = restoredWindowState(state, presets_, paperSource_, support_, metricLocale());
    selectConfigListTableIndex(restored.row);
    showPresetControls(restored.controls);
    const DuplexControls& duplex = restored.duplex;
    ui_->duplexButton->setVisible(duplex.shown);
    ui_->duplexButton->setEnabled(duplex.shown);
    ui_->duplexButton->setChecked(duplex.checked);
    ui_->duplexPopUpLabel->setVisible(duplex.popUpShown);
    ui_->duplexPopUp->setVisible(duplex.popUpShown);
    ui_->duplexPopUp->setEnabled(duplex.popUpEnabled);
    ui::popup::selectItemWithTag(*ui_->duplexPopUp, duplex.orientation);
    placeBoxAndRulers(restored.controls);
}

// ---- Storing the state ----

WindowControls ScanWindowController::currentControls() const {
    // A pop-up with no selected item falls back to the last value held in its member: with nothing
    // selected in the resolution pop-up and dpi_ at 300, the state gets 300.
    WindowControls controls;
    controls.selectedRow = selectedRow();
    controls.colorMode = int(ui::popup::selectedTag(*ui_->ColorPopUp).value_or(colorMode_));
    controls.dpi = int(ui::popup::selectedTag(*ui_->dpiPopUp).value_or(dpi_));
    controls.paperSize = ui::popup::selectedTag(*ui_->paperSizePopUp).value_or(paperSize_);
    controls.unit = int(ui::popup::selectedTag(*ui_->unitPopUp).value_or(unit_));
    controls.inches = size_.inches();
    const PreviewRect box = previewer_->getSelectedBoxRect();
    controls.boxX = box.x;
    controls.boxY = box.y;
    controls.duplex = ui_->duplexButton->isChecked();
    // The orientation has no member to fall back on, so the first item stands in. value_or()
    // evaluates its argument even when a tag is selected, so duplexItems() must never be empty.
    controls.duplexOrientation = int(ui::popup::selectedTag(*ui_->duplexPopUp).value_or(duplexItems().front().tag));
    return controls;
}

void ScanWindowController::saveUISetting() {
    // This save covers whatever the timer was waiting to store, so a pending one is dropped rather
    // than committed a second time.
    windowStateSaveTimer_->stop();
    const UISetting stored = store().uiSettingInPaperSource(paperSource_);
    store().setUISetting(windowStateFrom(stored, currentControls()), paperSource_);
}

// Each step of a drag restarts the single-shot timer. With the default pause of 400 ms, steps at
// 0, 100 and 250 ms lead to one save at 650 ms. Outside a drag the save is immediate and also
// cancels a waiting timer.
void ScanWindowController::storeWindowStateAfterBoxChange() {
    // A drag reports every step: one commit per mouse move would stall the window.
    if (boxDragging_)
        windowStateSaveTimer_->start(environment_.windowStateSavePause);
    else
        saveUISetting();
}

// The state is written under the value paperSource_ has at this moment, from the controls as they
// now stand, not as they were when the timer started.
void ScanWindowController::flushWindowState() {
    if (hasPendingWindowState()) saveUISetting();
}

bool ScanWindowController::hasPendingWindowState() const {
    // The timer is null until setUpPresetTable() has run; until then nothing can be pending.
    return windowStateSaveTimer_ && windowStateSaveTimer_->isActive();
}

bool ScanWindowController::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    // The type check must come first, since only mouse events may be cast to QMouseEvent.
    // Releasing another button during a left-button drag does not end the drag.
    if (watched == previewer_->previewImageView() && (press || event->type() == QEvent::MouseButtonRelease)) {
        // Seen before the view handles it: the release's own report of the box is stored at once.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) boxDragging_ = press;
    }
    // The event is only observed; passing it on lets the view still move the box.
    return QDialog::eventFilter(watched, event);
}

// ---- Saving and deleting presets ----

void ScanWindowController::saveCustomSetting() {
    const std::optional<int> row = selectedRow();
    if (!presets_.buttonsFor(row).save) return;
    // The sheet is made once and reused, so the names, the suggestion and the full flag below must
    // be refreshed before each showing.
    if (!saveCustomSettingWC_) saveCustomSettingWC_ = new SaveCustomSetting(this);
    const platform::Localizer localize = platform::qtLocalizer();
    saveCustomSettingWC_->setPreSettingName(presets_.reservedNames(localize));
    saveCustomSettingWC_->setExistCustomSettingName(presets_.existingNames());
    saveCustomSettingWC_->setPreConfigureName(presets_.suggestedName(row, localize));
    saveCustomSettingWC_->setUpTo32(presets_.isFull());
    ui::Sheet::begin(saveCustomSettingWC_, this, this, [this](QDialog*, int) { sheetEnd(); });
}

void ScanWindowController::sheetEnd() {
    // Only the sheet's flag decides; its return code is not used.
    if (!saveCustomSettingWC_ || !saveCustomSettingWC_->isTheSettingNeedToSave()) return;
    const std::string name = saveCustomSettingWC_->customSettingName();
    // The preset takes the control values as they are when the sheet closes, not when it was
    // opened.
    const PresetSave save = presets_.presetSaveFor(name, presetValuesFrom(currentControls()), paperSource_);
    std::optional<UserConfig> stored;
    if (save.overwrite) {
        if (store().updateConfiguration(save.config, paperSource_)) stored = save.config;
    } else {
        const UserConfig& c = save.config;
        stored = store().createUserConfigInPaperSource(paperSource_, name, c.color, c.dpi, c.papersizetag, c.unit, c.x,
                                                       c.y, c.width, c.height);
    }
    // The store has logged a failure; the table stays as it was.
    if (!stored) return;
    // presets_ changes only after the store has accepted the preset, which keeps the table from
    // showing one that was not saved.
    const int row = presets_.savedPresetStored(save, *stored);
    if (!save.overwrite) reloadConfigTable();
    selectConfigListTableIndex(row);
    // Stored last, because the window state includes the selected row.
    saveUISetting();
}

// Only asks the question; the removal happens in deleteSavedConfigureSheetEnd(). With no
// selection, or a row that holds no saved preset, nothing is shown.
void ScanWindowController::deleteSavedCustomSetting() {
    const std::optional<int> row = selectedRow();
    const UserConfig* preset = row ? presets_.savedPresetAtRow(*row) : nullptr;
    if (!preset) return;
    const QString question = text(deleteQuestion(preset->name, platform::qtLocalizer()));
    QMessageBox* alert = ui::OK::beginOKCancelSheetModalWithMsg(
        question, this, [this](int returnCode) { deleteSavedConfigureSheetEnd(returnCode); });
    alert->setObjectName("deleteQuestion");
}

void ScanWindowController::deleteSavedConfigureSheetEnd(int returnCode) {
    if (returnCode == ui::OK::kAlertSecondButtonReturn) return;
    if (returnCode != ui::OK::kAlertFirstButtonReturn) {
        imaging::imagingSystemLog("unknown");
        return;
    }
    // The row and preset are looked up afresh instead of being carried over from the question, so
    // no pointer into presets_ has to outlive the wait for the answer.
    const std::optional<int> row = selectedRow();
    const UserConfig* preset = row ? presets_.savedPresetAtRow(*row) : nullptr;
    if (!preset) return;
    if (!store().removeConfiguration(preset->name, paperSource_)) return;
    // This must follow the last use of preset, which belongs to the entry being removed. If the
    // store refuses the removal, the table keeps its row.
    presets_.removeSavedAtRow(*row);
    reloadConfigTable();
    manualSelectCustomSetting();
    // Runs after the new selection so that the stored state no longer names the deleted preset's
    // row.
    saveUISetting();
}

}  // namespace lumetor::scanwindow
