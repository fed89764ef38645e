/*
 * The panel keeps three things in step: the preset table on screen, the list behind it in
 * presets_, and the store, which also holds the window state per paper source. A row the user
 * picks is applied to the controls through the host and the state is then saved, while rows
 * selected by the panel itself are wrapped in a guard so that they are not taken for a user's
 * choice. Saving and deleting are asynchronous: a sheet or question opens, and its end handler
 * changes the store first and the table only on success. Box movements are saved too, delayed
 * during a drag.
 */
#include "ScanPresetPanel.h"

#include "ImageScanInfo.h"
#include "ImagingLog.h"
#include "OKAlert.h"
#include "PreviewView.h"
#include "Previewer.h"
#include "SaveCustomSetting.h"
#include "SavePresetRules.h"
#include "Sheet.h"
#include "Translations.h"
#include "UserConfigCoreData.h"

#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace lumetor::scanwindow {

using namespace lumetor::scan;

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

ScanPresetPanel::ScanPresetPanel(ScanPresetPanelSetup setup) : setup_(std::move(setup)) {
    QTableWidget* table = setup_.table;
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This signal also fires for selections made in code, which is why reloadConfigTable and
    // selectConfigListTableIndex hold a guard while they touch the table.
    connect(table, &QTableWidget::itemSelectionChanged, this, &ScanPresetPanel::tableViewSelectionDidChange);
    connect(setup_.saveButton, &QPushButton::clicked, this, &ScanPresetPanel::saveCustomSetting);
    connect(setup_.deleteButton, &QPushButton::clicked, this, &ScanPresetPanel::deleteSavedCustomSetting);
    // A moved box is kept too, so that it comes back where it was left.
    setup_.previewer->registerSender(kBoxMovedEvent, [this] { storeWindowStateAfterBoxChange(); });
    setup_.previewer->previewImageView()->installEventFilter(this);
    windowStateSaveTimer_ = new QTimer(this);
    windowStateSaveTimer_->setSingleShot(true);
    connect(windowStateSaveTimer_, &QTimer::timeout, this, &ScanPresetPanel::saveUISetting);
}

// ---- Presets of the paper source ----

const std::vector<UserConfig>& ScanPresetPanel::preFlatbedConfig() {
    // Loaded on first use and kept for the life of the panel, so returning to this paper source
    // does not ask the store again.
    if (!preFlatbedConfig_) preFlatbedConfig_ = setup_.store->preSetConfigInPaperSource(kFlatbedSource);
    return *preFlatbedConfig_;
}

const std::vector<UserConfig>& ScanPresetPanel::preADFConfig() {
    if (!preADFConfig_) preADFConfig_ = setup_.store->preSetConfigInPaperSource(kFeederSource);
    return *preADFConfig_;
}

void ScanPresetPanel::takePresetsOfPaperSource() {
    presets_.setDefaultConfigs(setup_.host->paperSource() == scan_paper_source::Flatbed ? preFlatbedConfig()
                                                                                        : preADFConfig());
    // Unlike the default presets, the saved ones are read from the store on each call.
    presets_.setCustomConfigs(setup_.store->getConfigurationInPaperSource(setup_.host->paperSource()));
    tellStoreFailure();
}

// ---- The table ----

std::optional<int> ScanPresetPanel::selectedRow() const {
    const QModelIndexList rows = setup_.table->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    return rows.front().row();
}

void ScanPresetPanel::setPresetButtons(const PresetButtonStates& buttons) {
    setup_.saveButton->setEnabled(buttons.save);
    setup_.deleteButton->setEnabled(buttons.remove);
}

void ScanPresetPanel::reloadConfigTable() {
    {
        // The guard spans the clearing and the refilling, since both can change the selection. Its
        // scope ends before the buttons are worked out from the selection that remains.
        PresetTable::ProgrammaticSelection guard(presets_);
        QTableWidget* table = setup_.table;
        table->clearSelection();
        table->setRowCount(0);
        // Going through zero rows drops the old items, so no text of a longer earlier list
        // survives.
        table->setRowCount(presets_.numberOfRows());
        const platform::Localizer localize = platform::qtLocalizer();
        for (int row = 0; row < presets_.numberOfRows(); ++row) {
            auto* item = new QTableWidgetItem(text(presets_.rowText(row, localize).value_or(std::string())));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The table takes ownership of the item here.
            table->setItem(row, 0, item);
        }
    }
    setPresetButtons(presets_.buttonsFor(selectedRow()));
}

void ScanPresetPanel::selectConfigListTableIndex(int row) {
    {
        PresetTable::ProgrammaticSelection guard(presets_);
        QTableWidget* table = setup_.table;
        // A row outside the table, such as -1, clears the selection instead of leaving the
        // previous one in place.
        if (row >= 0 && row < table->rowCount())
            table->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            table->clearSelection();
    }
    setPresetButtons(presets_.buttonsFor(selectedRow()));
}

void ScanPresetPanel::manualSelectCustomSetting() { selectConfigListTableIndex(customSetIndex()); }

void ScanPresetPanel::tableViewSelectionDidChange() {
    const SelectionReaction reaction = presets_.selectionDidChange(selectedRow());
    // The preset is applied before the state is saved, so what is stored are the controls as the
    // preset set them.
    if (reaction.apply) updateUIWithConfig(*reaction.apply);
    if (reaction.storeState) saveUISetting();
    setPresetButtons(reaction.buttons);
}

// ---- Applying presets and the stored state ----

bool ScanPresetPanel::metricLocale() const {
    // Only the US system counts in inches; the UK's mixed one measures paper in metric units.
    return setup_.locale.measurementSystem() != QLocale::ImperialUSSystem;
}

void ScanPresetPanel::updateUIWithConfig(const UserConfig& config) {
    const PresetControls controls = controlsForPreset(config, setup_.host->paperSource(), metricLocale());
    setup_.host->showPresetControls(controls);
    setup_.host->placeBoxAndRulers(controls);
    setup_.previewer->setImageColorMode(controls.colorMode);
}

void ScanPresetPanel::updateUI() {
    // A state still waiting for the box to rest goes in before the stored one is read.
    flushWindowState();
    const int paperSource = setup_.host->paperSource();
    const UISetting state = setup_.store->uiSettingInPaperSource(paperSource);
    const RestoredWindowState restored =
        restoredWindowState(state, presets_, paperSource, setup_.host->scannerSupport(), metricLocale());
    // The row is selected under the guard and the controls are filled from the restored state
    // afterwards, so that state has the last word over the selected row's own values.
    selectConfigListTableIndex(restored.row);
    setup_.host->showPresetControls(restored.controls);
    setup_.host->showDuplexControls(restored.duplex);
    setup_.host->placeBoxAndRulers(restored.controls);
}

// ---- Storing the state ----

WindowControls ScanPresetPanel::currentControls() const {
    WindowControls controls = setup_.host->controlsToStore();
    // The host supplies the control values, but the row comes from the table, which this panel
    // owns the handling of.
    controls.selectedRow = selectedRow();
    return controls;
}

void ScanPresetPanel::saveUISetting() {
    // This save covers whatever the timer was waiting to store, so a pending one is cancelled and
    // hasPendingWindowState turns false.
    windowStateSaveTimer_->stop();
    // The new state is built on the stored one, so that is read first, for the same paper source
    // it is written back to.
    const UISetting stored = setup_.store->uiSettingInPaperSource(setup_.host->paperSource());
    if (!setup_.store->setUISetting(windowStateFrom(stored, currentControls()), setup_.host->paperSource()))
        tellStoreFailure();
}

// Each start() restarts the single-shot timer. With a pause of 300 ms, steps at 0, 100 and 200 ms
// lead to one save at 500 ms, provided nothing else saves earlier.
void ScanPresetPanel::storeWindowStateAfterBoxChange() {
    // A drag reports every step: one commit per mouse move would stall the window.
    if (boxDragging_)
        windowStateSaveTimer_->start(setup_.windowStateSavePause);
    else
        saveUISetting();
}

void ScanPresetPanel::flushWindowState() {
    if (hasPendingWindowState()) saveUISetting();
}

bool ScanPresetPanel::hasPendingWindowState() const {
    return windowStateSaveTimer_ && windowStateSaveTimer_->isActive();
}

void ScanPresetPanel::tellStoreFailure() {
    // The zero delay lets the operation that failed finish before an alert opens. With the panel
    // as context, the call is dropped if the panel is destroyed first. The store is asked only
    // then, and no alert appears when it has nothing to tell.
    QTimer::singleShot(0, this, [this] {
        const std::optional<std::string> why = setup_.store->failureToTell();
        if (!why) return;
        const QString message = text(platform::substitutePlaceholders(
            platform::localizedString("IDS_MSG_PRESETS_NOT_SAVED").toStdString(), {*why}));
        QMessageBox* alert = ui::OK::beginOKSheetModalWithMsg(message, setup_.window, {}, QMessageBox::Warning);
        alert->setObjectName("presetsNotSaved");
    });
}

bool ScanPresetPanel::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == setup_.previewer->previewImageView() && (press || event->type() == QEvent::MouseButtonRelease)) {
        // Seen before the view handles it: the release's own report of the box is stored at once.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) boxDragging_ = press;
    }
    // The event is only observed, not consumed, so the preview still receives the press and
    // release it needs for dragging.
    return QObject::eventFilter(watched, event);
}

// ---- Saving and deleting presets ----

void ScanPresetPanel::saveCustomSetting() {
    const std::optional<int> row = selectedRow();
    // The button's own rule is tested again, so the slot does nothing when the current row does
    // not allow saving.
    if (!presets_.buttonsFor(row).save) return;
    // The sheet is created once and reused, so its name lists, suggested name and full flag must
    // be set afresh before each opening.
    if (!saveCustomSettingWC_) saveCustomSettingWC_ = new SaveCustomSetting(setup_.window);
    const platform::Localizer localize = platform::qtLocalizer();
    saveCustomSettingWC_->setPreSettingName(presets_.reservedNames(localize));
    saveCustomSettingWC_->setExistCustomSettingName(presets_.existingNames());
    saveCustomSettingWC_->setPreConfigureName(presets_.suggestedName(row, localize));
    saveCustomSettingWC_->setUpTo32(presets_.isFull());
    ui::Sheet::begin(saveCustomSettingWC_, setup_.window, this, [this](QDialog*, int) { sheetEnd(); });
}

void ScanPresetPanel::sheetEnd() {
    // Only the sheet's flag decides; its return code is not used.
    if (!saveCustomSettingWC_ || !saveCustomSettingWC_->isTheSettingNeedToSave()) return;
    const std::string name = saveCustomSettingWC_->customSettingName();
    const PresetSave save =
        presets_.presetSaveFor(name, presetValuesFrom(currentControls()), setup_.host->paperSource());
    // Stays empty when either the update or the creation fails, which gives both branches one
    // failure test.
    std::optional<UserConfig> stored;
    if (save.overwrite) {
        if (setup_.store->updateConfiguration(save.config, setup_.host->paperSource())) stored = save.config;
    } else {
        const UserConfig& c = save.config;
        stored = setup_.store->createUserConfigInPaperSource(setup_.host->paperSource(), name, c.color, c.dpi,
                                                             c.papersizetag, c.unit, c.x, c.y, c.width, c.height);
    }
    // The store has logged the failure; the table stays as it was.
    if (!stored) return tellStoreFailure();
    const int row = presets_.savedPresetStored(save, *stored);
    // An overwrite adds no row, so the table is refilled only for a new preset. This must come
    // before the selection, because the refill clears it.
    if (!save.overwrite) reloadConfigTable();
    selectConfigListTableIndex(row);
    // The guarded selection above does not count as the user's, so the state with the new row is
    // stored explicitly.
    saveUISetting();
}

void ScanPresetPanel::deleteSavedCustomSetting() {
    const std::optional<int> row = selectedRow();
    const UserConfig* preset = row ? presets_.savedPresetAtRow(*row) : nullptr;
    // No selection, or a row that holds no saved preset, ends here without a question.
    if (!preset) return;
    const QString question = text(deleteQuestion(preset->name, platform::qtLocalizer()));
    QMessageBox* alert = ui::OK::beginOKCancelSheetModalWithMsg(
        question, setup_.window, [this](int returnCode) { deleteSavedConfigureSheetEnd(returnCode); });
    alert->setObjectName("deleteQuestion");
}

void ScanPresetPanel::deleteSavedConfigureSheetEnd(int returnCode) {
    if (returnCode == ui::OK::kAlertSecondButtonReturn) return;
    // An ending with neither button, such as the question being closed by other means, is logged
    // and deletes nothing.
    if (returnCode != ui::OK::kAlertFirstButtonReturn) {
        imaging::imagingSystemLog("unknown");
        return;
    }
    // The selection is read again because it may have changed while the question was open; a row
    // or pointer kept from before could be stale.
    const std::optional<int> row = selectedRow();
    const UserConfig* preset = row ? presets_.savedPresetAtRow(*row) : nullptr;
    if (!preset) return;
    // The store goes first, so a failed removal leaves the row in the table. The preset's name is
    // used here, before removeSavedAtRow takes the entry away.
    if (!setup_.store->removeConfiguration(preset->name, setup_.host->paperSource())) return tellStoreFailure();
    presets_.removeSavedAtRow(*row);
    reloadConfigTable();
    // With the deleted row gone, the selection falls back to the custom-setting row, and the save
    // that follows records that row in the stored state.
    manualSelectCustomSetting();
    saveUISetting();
}

}  // namespace lumetor::scanwindow
