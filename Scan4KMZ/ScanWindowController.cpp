/*
 * Binds the scan window's controls to the previewer, the scan engine, the preset panel and the job
 * presenter. A user's change goes to a change method, which updates the kept property and, where
 * concerned, the accepted size and the box, then has the panel store the state; stored states and
 * presets come back through the panel into the show methods here. The accepted size, held apart
 * from the text in the fields, is what the box and the stored state follow. A scan gathers the
 * controls into one request for the presenter. The scanner's type arrives later through the event
 * queue, and until then Scan and Preview stay disabled.
 */
#include "ScanWindowController.h"

#include "ui_ScanWindow.h"

#include "HardwareRequest.h"
#include "ImagingLog.h"
#include "PopUpFill.h"
#include "Previewer.h"
#include "SaveTargetRules.h"
#include "Sheet.h"
#include "SizeFormatter.h"
#include "TableLayout.h"
#include "Translations.h"
#include "UserConfigCoreData.h"
#include "ScanWindowSize.h"
#include "WindowScanRequest.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <optional>
#include <utility>

namespace lumetor::scanwindow {

using namespace lumetor::scan;

namespace {

// The preset table shows at least this many whole rows.
constexpr int kLeastPresetRows = 4;

QString text(const std::string& value) { return QString::fromStdString(value); }
QString localized(const char* key) { return platform::localizedString(key); }

}  // namespace

// The order matters: the presenter takes the previewer and the engine as plain pointers, so both
// exist before it, and the preset panel is made before windowDidLoad, which fills the controls
// through it.
ScanWindowController::ScanWindowController(ScanWindowEnvironment environment, QWidget* parent)
    : QDialog(parent), environment_(std::move(environment)), ui_(std::make_unique<Ui::ScanWindow>()) {
    scanEngine_ = std::make_unique<ImageScanDevice>(*environment_.mainThread, *environment_.preferences,
                                                    *environment_.bundle, environment_.engineSettings);
    ui_->setupUi(this);
    setObjectName("ScanWindow");
    previewer_ = new Previewer(ui_->previewerArea, environment_.cursorFolder);
    previewer_->setObjectName("previewer");
    ui_->previewerLayout->addWidget(previewer_);
    jobs_ = std::make_unique<ScanJobPresenter>(ScanJobPresenterSetup{this, previewer_, scanEngine_.get(), this,
                                                                     environment_.mainThread, environment_.displayName,
                                                                     environment_.isApplicationActive});
    scanEngine_->setDelegate(jobs_.get());
    // A line edit does not own its validator, so the window is the parent that deletes both
    // formatters.
    widthFormatter_ = new VLWidthFormatter(this);
    heightFormatter_ = new VLHeightFormatter(this);
    // awakeFromNib: the last preview comes back, the box and unit report here.
    previewer_->restImage();
    // These callbacks use presets_, which is still null here, so nothing before the panel is made
    // may change the box or the unit in a way that reports back.
    previewer_->registerSender(kBoxChangedEvent, [this] { previwerSelectedBoxSizeChanged(); });
    previewer_->registerSender(kUnitChangedEvent, [this] { previewerUnitChanged(); });
    ui_->heightTextField->setValidator(heightFormatter_);
    ui_->widthTextField->setValidator(widthFormatter_);
    ui_->scannerWaitLabel->setText(localized("IDS_UI_CONNECTING"));
    // The preset list's one column needs no title.
    ui_->configTableView->horizontalHeader()->hide();
    ui_->configTableView->verticalHeader()->hide();
    ui_->configTableView->horizontalHeader()->setStretchLastSection(true);
    ui::showWholeRows(ui_->configTableView, kLeastPresetRows);
    // The waiting line keeps its place when it goes, so nothing below or beside it moves.
    QSizePolicy waitPolicy = ui_->scannerWaitLabel->sizePolicy();
    waitPolicy.setRetainSizeWhenHidden(true);
    ui_->scannerWaitLabel->setSizePolicy(waitPolicy);
    nameControlsAfterLabels();
    connectControls();
    // The window is passed twice, as the parent of sheets and as the host; the private base
    // converts to ScanPresetHost here because this is a member of the class.
    presets_ = std::make_unique<ScanPresetPanel>(
        ScanPresetPanelSetup{this, ui_->configTableView, ui_->SaveButton, ui_->deleteButton, previewer_, &store(), this,
                             environment_.locale, environment_.windowStateSavePause});
    sizeToScreen();
    windowDidLoad();
}

// Measures in two passes: with the preview at full size the size hint tells what the whole window
// would need, then previewSizeFitting picks a preview for the room the screen leaves, and the
// window takes the hint that results.
void ScanWindowController::sizeToScreen() {
    const QSize fullPreview{int(kPreviewWidthPixels), int(kPreviewHeightPixels)};
    previewer_->setViewSize(fullPreview);
    const QSize window = sizeHint();
    const QScreen* shownOn = screen();
    // Without a screen the window's own hint counts as the room.
    const QSize room = shownOn ? shownOn->availableGeometry().size() - kWindowFrameAllowance : window;
    const QSize preview = previewSizeFitting(fullPreview, window, room);
    previewer_->setViewSize(preview);
    // Before the window shows, a size change reaches no layout by itself: each
    // one up to the window's forgets what it measured.
    ui_->previewerLayout->invalidate();
    ui_->previewerArea->updateGeometry();
    ui_->mainLayout->invalidate();
    layout()->invalidate();
    resize(sizeHint());
}

// The waiting state is stored first, while the controls and the previewer it is read from still
// exist. The delegate is cleared before the engine is waited for, so that a job ending meanwhile
// no longer reports to the presenter.
ScanWindowController::~ScanWindowController() {
    presets_->flushWindowState();
    scanEngine_->setDelegate(nullptr);
    // Waits for the running job, and stops a scanner-type query still waiting.
    scanEngine_.reset();
}

// ---- Opening ----

void ScanWindowController::setDeviceURL(const std::string& address) {
    deviceURL_ = address;
    // Set before the query is queued; the answer ends the wait through scannerTypeAnswered.
    showScannerWait(true);
    // The query waits for the scanner's answer for seconds: never on the main
    // thread. The answer comes back through the window's own event queue, so it
    // is dropped with a window closed meanwhile.
    scanEngine_->queueScannerInfoQuery(
        address,
        [this](int scannerType, int, int, uint32_t) {
            // The window still exists whenever this runs, because the destructor ends the engine
            // and its queries before the window goes.
            QMetaObject::invokeMethod(
                this, [this, scannerType] { scannerTypeAnswered(scannerType); }, Qt::QueuedConnection);
        },
        environment_.queryPort, environment_.queryWaits);
}

// The support is kept first, because the panel reads it through scannerSupport when updateUI
// applies the stored state again, now for the scanner that answered.
void ScanWindowController::scannerTypeAnswered(int scannerType) {
    support_ = scannerSupportFromType(scannerType);
    imaging::imagingDebugLog("check scanner type:%d", scannerType);
    imaging::imagingDebugLog("flag=%d", support_.flag ? 1 : 0);
    imaging::imagingDebugLog("is support flatbed=%d, ADF=%d, ARDF=%d, DADF=%d", support_.flatbed, support_.adf,
                             support_.ardf, support_.dadf);
    // The window opens on the flatbed, so this applies when the query is repeated after a feeder
    // source was chosen. It runs before the pop-up is refilled with the sources this scanner has.
    if (!support_.adf && paperSource_ != scan_paper_source::Flatbed) changePaperSource(scan_paper_source::Flatbed);
    fillPaperSourcePopup();
    setPaperSource(paperSource_);
    // A size still being typed stays as it is, with the custom row its typing chose.
    const std::optional<std::pair<QString, QString>> typed =
        sizeBeingTyped_ ? std::optional(std::pair(ui_->widthTextField->text(), ui_->heightTextField->text()))
                        : std::nullopt;
    // Applying the state goes through showPresetControls, which overwrites both size fields and
    // clears sizeBeingTyped_; that is why the texts were copied beforehand.
    presets_->updateUI();
    if (typed) {
        ui_->widthTextField->setText(typed->first);
        ui_->heightTextField->setText(typed->second);
        // Setting text from code does not emit textEdited, so the effects of typing are repeated
        // by hand: the flag, the user-defined size and the custom row.
        sizeFieldEdited();
    }
    showScannerWait(false);
}

// checkingScanner_ has to change before the buttons are updated, since setControlButtonEnable
// reads it. While a job runs the buttons are left as they are.
void ScanWindowController::showScannerWait(bool waiting) {
    checkingScanner_ = waiting;
    ui_->scannerWaitLabel->setVisible(waiting);
    ui_->paperSourcePopUp->setEnabled(!waiting);
    // Scan and Preview wait for the answer; Exit does not.
    if (!jobs_->isJobRunning()) setControlButtonEnable(true);
}

// Pop-ups are filled before values are selected in them, and the presets are taken and listed
// before updateUI applies the stored state. Filling from code emits neither activated nor
// textEdited, so the change handlers do not run and write nothing back.
void ScanWindowController::windowDidLoad() {
    fillPaperSourcePopup();
    fillPopUp(ui_->ColorPopUp, colorModeItems());
    fillPopUp(ui_->dpiPopUp, resolutionItems());
    fillPaperSizePopup();
    fillPopUp(ui_->unitPopUp, unitItems());
    fillPopUp(ui_->duplexPopUp, duplexItems());
    ui::popup::selectItemWithTag(*ui_->duplexPopUp, duplexItems().front().tag);
    // Always the flatbed, with its presets and the state it was left in; its page
    // too, whatever source the previewers were last set for.
    setPaperSource(scan_paper_source::Flatbed);
    Previewer::resetPreviewerSize({kFlatbedPage.width, kFlatbedPage.height});
    previewer_->setIsSelectedBoxRespondToMouse(true);
    presets_->takePresetsOfPaperSource();
    presets_->reloadConfigTable();
    presets_->updateUI();
    // Told after updateUI because colorMode_ may just have come from the stored state, and
    // setColorMode itself does not reach the previewer.
    previewer_->setImageColorMode(colorMode_);
    fillPopUp(ui_->fileExtPopUP, fileTypeItems());
    const FileSetting target = store().fileSetting();
    ui_->fileDirTextField->setText(text(target.dir));
    ui_->filePrefixTextField->setText(text(target.prefix));
    ui::popup::selectItemWithTag(*ui_->fileExtPopUP, target.extTag);
    previewer_->setPreviewImageTrackingArea();
}

void ScanWindowController::nameControlsAfterLabels() {
    // Every control is named for assistive technology by its label, a button by its title.
    for (QLabel* label : findChildren<QLabel*>()) {
        // A label reading "Width:" names its buddy "Width"; labels without a buddy are passed
        // over.
        if (QWidget* control = label->buddy()) control->setAccessibleName(label->text().remove(QLatin1Char(':')));
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        // A button already named, by a label or in the form, keeps that name.
        if (button->accessibleName().isEmpty()) button->setAccessibleName(button->text().remove(QStringLiteral("...")));
    }
    // The constructor sets this label's text before calling here, so the name is the localized
    // text.
    ui_->scannerWaitLabel->setAccessibleName(ui_->scannerWaitLabel->text());
}

// The signals chosen here answer to the user: activated, textEdited and clicked are not emitted by
// selecting an item, setting text or setting a check mark from code. Presets can therefore be
// shown without running the change methods and storing again.
void ScanWindowController::connectControls() {
    // An item without a tag gives -1, which the change methods refuse, so such a choice has no
    // effect.
    const auto tagOf = [](QComboBox* popUp, int index) { return ui::popup::tagAt(*popUp, index).value_or(-1); };
    connect(ui_->paperSourcePopUp, &QComboBox::activated, this,
            [=, this](int index) { changePaperSource(int(tagOf(ui_->paperSourcePopUp, index))); });
    connect(ui_->ColorPopUp, &QComboBox::activated, this,
            [=, this](int index) { changeColorMode(int(tagOf(ui_->ColorPopUp, index))); });
    connect(ui_->dpiPopUp, &QComboBox::activated, this,
            [=, this](int index) { changeDPI(int(tagOf(ui_->dpiPopUp, index))); });
    connect(ui_->paperSizePopUp, &QComboBox::activated, this,
            [=, this](int index) { changePaperSize(tagOf(ui_->paperSizePopUp, index)); });
    connect(ui_->unitPopUp, &QComboBox::activated, this,
            [=, this](int index) { changeUnit(int(tagOf(ui_->unitPopUp, index))); });
    connect(ui_->duplexButton, &QCheckBox::clicked, this, &ScanWindowController::clickDuplexButton);
    connect(ui_->duplexPopUp, &QComboBox::activated, this, &ScanWindowController::changeDuplex);
    connect(ui_->widthTextField, &QLineEdit::textEdited, this, &ScanWindowController::sizeFieldEdited);
    connect(ui_->heightTextField, &QLineEdit::textEdited, this, &ScanWindowController::sizeFieldEdited);
    // In the feeder the size fields are disabled, so there the end of an edit just clears the
    // flag, without a size check.
    const auto endOfSizeEdit = [this] {
        sizeBeingTyped_ = false;
        if (paperSource_ == scan_paper_source::Flatbed) checkPaperSize();
    };
    connect(ui_->widthTextField, &QLineEdit::editingFinished, this, endOfSizeEdit);
    connect(ui_->heightTextField, &QLineEdit::editingFinished, this, endOfSizeEdit);
    connect(ui_->fileDirTextField, &QLineEdit::textEdited, this, &ScanWindowController::folderEdited);
    connect(ui_->fileDirTextField, &QLineEdit::editingFinished, this, &ScanWindowController::folderEdited);
    connect(ui_->filePrefixTextField, &QLineEdit::textEdited, this, &ScanWindowController::prefixEdited);
    connect(ui_->fileExtPopUP, &QComboBox::activated, this, &ScanWindowController::scanFileExtChanged);
    connect(ui_->fileDirButton, &QPushButton::clicked, this, &ScanWindowController::setScanFilePath);
    connect(ui_->exitButton, &QPushButton::clicked, this, &ScanWindowController::exit);
    connect(ui_->scanButton, &QPushButton::clicked, this, &ScanWindowController::scan);
    connect(ui_->previewButton, &QPushButton::clicked, this, &ScanWindowController::preview);
    connect(ui_->clearPreviewButton, &QPushButton::clicked, this, &ScanWindowController::clearPreviewer);
}

void ScanWindowController::fillPopUp(QComboBox* popUp, const std::vector<ScanPopUpItem>& items) {
    std::vector<ui::PopUpMenuItem> entries;
    for (const ScanPopUpItem& item : items) entries.push_back({QString::fromLatin1(item.titleKey), item.tag});
    ui::popup::fillContentWith(*popUp, entries);
}

void ScanWindowController::fillPaperSourcePopup() { fillPopUp(ui_->paperSourcePopUp, paperSourceItems(support_.adf)); }

// The list depends on paperSource_, so it is refilled after the source changes, and the kept size
// is then selected again in the new list.
void ScanWindowController::fillPaperSizePopup() {
    fillPopUp(ui_->paperSizePopUp, paperSizeItems(paperSource_));
    ui::popup::selectItemWithTag(*ui_->paperSizePopUp, paperSize_);
}

// Unlike exit, this does not flush a waiting window state; the destructor does that.
void ScanWindowController::reject() {
    // Escape or the window's close: the window stays while a job runs.
    if (jobs_->isJobRunning()) return;
    QDialog::reject();
}

// A sheet attached to this window ends before the window itself. The window then closes the way it
// was opened: as a sheet of its parent, or as an ordinary dialog.
void ScanWindowController::exit() {
    presets_->flushWindowState();
    ui::Sheet::end(ui::Sheet::attachedSheet(this));
    if (ui::Sheet::sheetParent(this))
        ui::Sheet::end(this, QDialog::Accepted);
    else
        done(QDialog::Accepted);
}

// ---- Properties ----

namespace {

// A property keeps its value and shows it as its pop-up's selected item.
template <class Value>
void keepAndSelect(Value& property, QComboBox& popUp, Value tag) {
    // The value is kept whether or not the pop-up has an item with this tag, so code that reads a
    // pop-up's selection falls back to the property when nothing is selected.
    property = tag;
    ui::popup::selectItemWithTag(popUp, tag);
}

}  // namespace

// These setters touch neither the previewer nor the store. The change methods add those effects,
// and showPresetControls uses the setters alone to show a state without storing it.
void ScanWindowController::setPaperSource(int tag) { keepAndSelect(paperSource_, *ui_->paperSourcePopUp, tag); }
void ScanWindowController::setColorMode(int tag) { keepAndSelect(colorMode_, *ui_->ColorPopUp, tag); }
void ScanWindowController::setDpi(int tag) { keepAndSelect(dpi_, *ui_->dpiPopUp, tag); }
void ScanWindowController::setPaperSize(int64_t tag) { keepAndSelect(paperSize_, *ui_->paperSizePopUp, tag); }
void ScanWindowController::setUnit(int tag) { keepAndSelect(unit_, *ui_->unitPopUp, tag); }

// ---- Control changes ----

void ScanWindowController::changePaperSource(int tag) {
    if (tag == paperSource_ || tag < 0) return;
    // A state still waiting belongs to the source being left.
    presets_->flushWindowState();
    // Everything below reads the new source: the panel asks for it through paperSource(), and the
    // paper sizes listed depend on it.
    setPaperSource(tag);
    const bool flatbed = tag == scan_paper_source::Flatbed;
    ui_->previewButton->setEnabled(flatbed && !jobs_->isJobRunning());
    ui_->clearPreviewButton->setEnabled(flatbed && !jobs_->isJobRunning());
    ui_->widthTextField->setEnabled(flatbed);
    ui_->heightTextField->setEnabled(flatbed);
    if (!flatbed) previewer_->clearImage();
    const InchSize page = flatbed ? kFlatbedPage : kFeederPage;
    // The page size is static, shared by all previewers, and scan() reads it back for the request;
    // it has to match the source before updateUI places a box on it.
    Previewer::resetPreviewerSize({page.width, page.height});
    previewer_->setIsSelectedBoxRespondToMouse(flatbed);
    presets_->takePresetsOfPaperSource();
    presets_->reloadConfigTable();
    // Refilled before updateUI, so that the stored paper size is looked for in the new source's
    // list.
    fillPaperSizePopup();
    presets_->updateUI();
}

// Choosing the current mode again returns early and leaves the selected preset alone. Otherwise
// the custom row is selected before the state is stored, because the stored state includes the
// table's selected row.
void ScanWindowController::changeColorMode(int tag) {
    if (tag == colorMode_ || tag < 0) return;
    setColorMode(tag);
    previewer_->setImageColorMode(tag);
    presets_->manualSelectCustomSetting();
    presets_->saveUISetting();
}

void ScanWindowController::changeDPI(int tag) {
    if (tag == dpi_ || tag <= 0) return;
    // The typed size is taken in at the old resolution, before dpi_ changes. A typed 600 pixels at
    // 300 dpi is 2 inches, which is 1200 pixels at 600 dpi; read after the change it would mean 1
    // inch.
    if (typedSizeWithinLimits()) storeTypedSizeAndUpdateBox();
    setDpi(tag);
    previewer_->adjustRullerForDPI(uint32_t(tag));
    // Inches and other lengths do not depend on the resolution, so the fields are rewritten for
    // pixels alone.
    if (unit_ == kUnitPixel) showAcceptedSize();
    presets_->manualSelectCustomSetting();
    presets_->saveUISetting();
}

// A listed size replaces the accepted size, then the fields and the box follow from it. Choosing
// the user-defined entry keeps the size and the box as they are.
void ScanWindowController::changePaperSize(int64_t tag) {
    if (tag == paperSize_ || tag < 0) return;
    setPaperSize(tag);
    if (tag != kPaperSizeUserDefined) {
        size_.setInches(paperSizeInInches(tag));
        showAcceptedSize();
        createBoxForAcceptedSize();
    }
    presets_->manualSelectCustomSetting();
    presets_->saveUISetting();
}

// On the flatbed the box starts at the origin (the top left unless a preset says otherwise); in the feeder it is
// centred across the page.
void ScanWindowController::createBoxForAcceptedSize(PreviewPoint origin) {
    const PreviewSize inches{size_.inches().width, size_.inches().height};
    if (paperSource_ == scan_paper_source::Flatbed)
        previewer_->createSelectedBoxWithInchSize(inches, origin);
    else
        previewer_->createSelectedBoxHorizontalCenterWithInchSize(inches);
}

// Typed numbers are read in the unit they were typed in, so they are taken in before unit_
// changes. At 300 dpi a typed 2 in inches becomes 600 pixels; read after the switch it would mean
// 2 pixels. A size outside the limits is not taken in, and the last accepted one is shown instead.
void ScanWindowController::changeUnit(int tag) {
    const bool storedTypedSize = typedSizeWithinLimits();
    if (storedTypedSize) storeTypedSizeAndUpdateBox();
    if (tag == unit_ || tag < 0) {
        // Even when the unit stays the same, a typed size may just have been accepted, and that
        // has to be stored.
        if (storedTypedSize) presets_->saveUISetting();
        return;
    }
    setUnit(tag);
    setFormatters();
    showAcceptedSize();
    previewer_->changeUnitTo(rulerUnitName(tag));
    if (tag == kUnitPixel) previewer_->adjustRullerForDPI(uint32_t(dpi_));
    presets_->manualSelectCustomSetting();
    presets_->saveUISetting();
}

// Duplex changes are stored but do not select the custom row, so the chosen preset stays
// highlighted.
void ScanWindowController::clickDuplexButton() {
    ui_->duplexPopUp->setEnabled(ui_->duplexButton->isChecked());
    presets_->saveUISetting();
}

void ScanWindowController::changeDuplex() { presets_->saveUISetting(); }

// ---- The size ----

double ScanWindowController::fieldWidth() const { return fieldNumber(ui_->widthTextField->text().toStdString()); }
double ScanWindowController::fieldHeight() const { return fieldNumber(ui_->heightTextField->text().toStdString()); }

// Pixels are whole numbers and the other units have two decimals, such as 2550 against 8.50. Call
// it after unit_ changes and before new text is shown.
void ScanWindowController::setFormatters() {
    const QString format = unit_ == kUnitPixel ? QStringLiteral("%.0f") : QStringLiteral("%.2f");
    widthFormatter_->setFormat(format);
    heightFormatter_->setFormat(format);
}

// Replaces whatever is in the fields, so an unfinished edit counts as ended.
void ScanWindowController::showAcceptedSize() {
    sizeBeingTyped_ = false;
    ui_->widthTextField->setText(text(formatSize(size_.lastWidth(unit_, dpi_), unit_)));
    ui_->heightTextField->setText(text(formatSize(size_.lastHeight(unit_, dpi_), unit_)));
}

// The quiet form of the check, for changes that can go on without the typed size; checkPaperSize
// is the one that warns.
bool ScanWindowController::typedSizeWithinLimits() const {
    return checkCustomPaperSize(fieldWidth(), fieldHeight(), unit_, dpi_).verdict == SizeVerdict::Good;
}

// A size that storeInAllUnits refuses leaves the box untouched. On the flatbed the existing box is
// resized, while createBoxForAcceptedSize places a new one; in the feeder the box is centred
// again.
void ScanWindowController::storeTypedSizeAndUpdateBox() {
    if (!size_.storeInAllUnits(fieldWidth(), fieldHeight(), unit_, dpi_)) return;
    const PreviewSize inches{size_.inches().width, size_.inches().height};
    if (paperSource_ == scan_paper_source::Flatbed)
        previewer_->updateSelectedBoxSizeWithInchSize(inches);
    else
        previewer_->createSelectedBoxHorizontalCenterWithInchSize(inches);
}

// A refused size brings a warning and puts the last accepted size back in the fields, and scan()
// stops on the false result. An accepted one moves the box and is stored at once.
bool ScanWindowController::checkPaperSize() {
    const SizeCheck check = checkCustomPaperSize(fieldWidth(), fieldHeight(), unit_, dpi_);
    if (check.message) {
        jobs_->showMessage(text(limitMessageText(*check.message, platform::qtLocalizer())), QMessageBox::Warning);
        showAcceptedSize();
        return false;
    }
    storeTypedSizeAndUpdateBox();
    presets_->saveUISetting();
    return true;
}

// The unit given is that of the size passed in, not of the fields; both callers pass inches, and
// showAcceptedSize converts to unit_. Storing may be put off because a dragged box comes through
// here repeatedly.
void ScanWindowController::updatePaperSizeTextFieldSize(InchSize size, int unit) {
    size_.storeInAllUnits(size.width, size.height, unit, dpi_);
    setFormatters();
    showAcceptedSize();
    presets_->storeWindowStateAfterBoxChange();
}

// The user-defined size and the custom row are set first, so that the state stored at the end
// carries them. The box is clamped before it becomes the accepted size.
void ScanWindowController::previwerSelectedBoxSizeChanged() {
    setPaperSize(kPaperSizeUserDefined);
    presets_->manualSelectCustomSetting();
    const PreviewSize box = previewer_->getSelectedBoxINCHSize();
    updatePaperSizeTextFieldSize(clampBoxSize({box.width, box.height}), kUnitInch);
}

void ScanWindowController::previewerUnitChanged() {
    // The previewer's unit index is used directly as a unit tag, so the two numberings have to
    // agree.
    setUnit(previewer_->getCurrentUnitIndex());
    // The custom row first, so that the state stored with the new size highlights it.
    presets_->manualSelectCustomSetting();
    updatePaperSizeTextFieldSize(size_.inches(), kUnitInch);
}

// Neither checks nor stores, since a number may be half typed: on the way to 11 the field reads 1.
// The size is taken in when the edit ends, or before a change of unit or resolution.
void ScanWindowController::sizeFieldEdited() {
    sizeBeingTyped_ = true;
    setPaperSize(kPaperSizeUserDefined);
    presets_->manualSelectCustomSetting();
}

// ---- Save target ----

void ScanWindowController::folderEdited() {
    // The whole setting is read, changed in one part and written back, so the prefix and file type
    // are kept.
    FileSetting target = store().fileSetting();
    target.dir = folderFromFieldText(ui_->fileDirTextField->text().toStdString());
    store().setFileSetting(target);
}

void ScanWindowController::prefixEdited() {
    // What a refused entry falls back to, for the life of the process.
    static std::optional<std::string> lastAcceptedPrefix;
    // Taken from the store at the first edit in the process; later windows go on with the same
    // remembered prefix.
    if (!lastAcceptedPrefix) lastAcceptedPrefix = store().fileSetting().prefix;
    // If "Scan" was accepted last and the new text is refused, the field returns to "Scan", and
    // the lines below store that again.
    if (!isAcceptablePrefix(ui_->filePrefixTextField->text().toStdString()))
        ui_->filePrefixTextField->setText(text(*lastAcceptedPrefix));
    lastAcceptedPrefix = ui_->filePrefixTextField->text().toStdString();
    FileSetting target = store().fileSetting();
    target.prefix = *lastAcceptedPrefix;
    store().setFileSetting(target);
}

void ScanWindowController::scanFileExtChanged() {
    FileSetting target = store().fileSetting();
    // With nothing selected the stored tag is 0.
    target.extTag = int16_t(ui::popup::selectedTag(*ui_->fileExtPopUP).value_or(0));
    store().setFileSetting(target);
}

void ScanWindowController::setScanFilePath() {
    ui_->fileDirTextField->selectAll();
    auto* panel = new QFileDialog(this);
    panel->setObjectName("folderPanel");
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setDirectory(ui_->fileDirTextField->text());
    panel->setAttribute(Qt::WA_DeleteOnClose);
    ui::Sheet::begin(panel, this, this, [this, panel](QDialog*, int result) {
        // Cancelling leaves the folder as it was.
        if (result != QDialog::Accepted || panel->selectedFiles().isEmpty()) return;
        ui_->fileDirTextField->setText(panel->selectedFiles().first());
        // Text set from code does not emit textEdited, so the new folder is stored by this call.
        folderEdited();
    });
}

UserConfigCoreData& ScanWindowController::store() const {
    return environment_.store ? *environment_.store : UserConfigCoreData::sharedInstance();
}

// ---- Jobs ----

void ScanWindowController::scan() {
    // Typed sizes count on the flatbed alone, so the feeder skips the check. A refused size has
    // already been explained by checkPaperSize.
    if (paperSource_ == scan_paper_source::Flatbed && !checkPaperSize()) return;
    if (deviceURL_.empty()) {
        jobs_->showMessage(localized("IDS_MSG_SELECT_DEVICE"), QMessageBox::Warning);
        return;
    }
    ScanWindowChoices choices;
    choices.paperSource = shownPaperSource();
    choices.colorMode = colorMode_;
    choices.dpi = dpi_;
    choices.unit = unit_;
    choices.paperSize = paperSize_;
    choices.acceptedInches = size_.inches();
    choices.widthText = ui_->widthTextField->text().toStdString();
    choices.heightText = ui_->heightTextField->text().toStdString();
    // The tick is set independently of whether the checkbox is shown, so a hidden or disabled
    // checkbox counts as no duplex.
    choices.duplexChecked =
        ui_->duplexButton->isEnabled() && ui_->duplexButton->isVisible() && ui_->duplexButton->isChecked();
    choices.duplexOption = int(ui::popup::selectedTag(*ui_->duplexPopUp).value_or(1));
    choices.supportDADF = support_.dadf;
    choices.saveFormat = int(ui::popup::selectedTag(*ui_->fileExtPopUP).value_or(0));
    choices.saveDirectory = ui_->fileDirTextField->text().toStdString();
    choices.savePrefix = ui_->filePrefixTextField->text().toStdString();
    BoxProportions box;
    // The box is passed as proportions, which mean something only together with the page size read
    // next.
    previewer_->getSelectedBoxInProportion(box.fromX, box.fromY, box.toX, box.toY);
    const PreviewSize page = Previewer::previewPageSize();
    const auto request = buildScanRequest(choices, box, {page.width, page.height});
    // When no request can be built from the choices, no job starts.
    if (!request) return;
    jobs_->startScan(deviceURL_, *request, isLandscapePaperSize(paperSize_));
}

// Only the address and colour mode are passed on; the box, resolution and paper size play no part
// in starting a preview.
void ScanWindowController::preview() {
    if (deviceURL_.empty()) {
        jobs_->showMessage(localized("IDS_MSG_SELECT_DEVICE"), QMessageBox::Warning);
        return;
    }
    jobs_->startPreview(deviceURL_, colorMode_);
}

void ScanWindowController::clearPreviewer() { previewer_->clearImage(); }

int ScanWindowController::shownPaperSource() const {
    return int(ui::popup::selectedTag(*ui_->paperSourcePopUp).value_or(paperSource_));
}

// Exit and Clear follow the argument alone, while Scan and Preview also wait for the scanner's
// type: enabling during that wait turns on Exit but not Scan. With a feeder source the two preview
// buttons stay as changePaperSource left them, disabled.
void ScanWindowController::setControlButtonEnable(bool enable) {
    const bool ready = enable && !checkingScanner_;
    ui_->exitButton->setEnabled(enable);
    ui_->scanButton->setEnabled(ready);
    if (shownPaperSource() == scan_paper_source::Flatbed) {
        ui_->previewButton->setEnabled(ready);
        ui_->clearPreviewButton->setEnabled(enable);
    }
}

// ---- What the preset panel shows and stores ----

WindowControls ScanWindowController::controlsToStore() const {
    // Reads the pop-ups' selections, with the kept properties as fallback. The size is the
    // accepted one, so a half-typed number is not stored.
    WindowControls controls;
    controls.colorMode = int(ui::popup::selectedTag(*ui_->ColorPopUp).value_or(colorMode_));
    controls.dpi = int(ui::popup::selectedTag(*ui_->dpiPopUp).value_or(dpi_));
    controls.paperSize = ui::popup::selectedTag(*ui_->paperSizePopUp).value_or(paperSize_);
    controls.unit = int(ui::popup::selectedTag(*ui_->unitPopUp).value_or(unit_));
    controls.inches = size_.inches();
    const PreviewRect box = previewer_->getSelectedBoxRect();
    controls.boxX = box.x;
    controls.boxY = box.y;
    // Stored as ticked even while the checkbox is hidden, unlike in scan(), which also asks
    // whether it is shown.
    controls.duplex = ui_->duplexButton->isChecked();
    controls.duplexOrientation = int(ui::popup::selectedTag(*ui_->duplexPopUp).value_or(duplexItems().front().tag));
    return controls;
}

// Shows a state without storing it. The formatters are set after the unit and before the texts,
// which are taken as the panel prepared them.
void ScanWindowController::showPresetControls(const PresetControls& controls) {
    setColorMode(controls.colorMode);
    setDpi(controls.dpi);
    setPaperSize(controls.paperSize);
    setUnit(controls.unit);
    size_ = controls.size;
    setFormatters();
    sizeBeingTyped_ = false;
    ui_->widthTextField->setText(text(controls.widthText));
    ui_->heightTextField->setText(text(controls.heightText));
}

// Uses size_ and dpi_, so showPresetControls has to run first with the same controls. In the
// feeder the origin is ignored and the box is centred.
void ScanWindowController::placeBoxAndRulers(const PresetControls& controls) {
    // A stored box is held on the glass like its size, whatever the store holds.
    const PreviewSize inches{size_.inches().width, size_.inches().height};
    createBoxForAcceptedSize(previewer_->originOnThePage(inches, {controls.x, controls.y}));
    previewer_->changeUnitTo(controls.rulerUnitName);
    // The rulers count pixels at this resolution whenever they are switched to pixels.
    previewer_->adjustRullerForDPI(uint32_t(dpi_));
}

// The tick and the pop-up's state are taken as given rather than derived from each other; setting
// the tick from code does not emit clicked, so clickDuplexButton does not run and nothing is
// stored.
void ScanWindowController::showDuplexControls(const DuplexControls& duplex) {
    ui_->duplexButton->setVisible(duplex.shown);
    ui_->duplexButton->setEnabled(duplex.shown);
    ui_->duplexButton->setChecked(duplex.checked);
    ui_->duplexPopUpLabel->setVisible(duplex.popUpShown);
    ui_->duplexPopUp->setVisible(duplex.popUpShown);
    ui_->duplexPopUp->setEnabled(duplex.popUpEnabled);
    ui::popup::selectItemWithTag(*ui_->duplexPopUp, duplex.orientation);
}

}  // namespace lumetor::scanwindow
