#include "ScanWindowController.h"

#include "ui_ScanWindow.h"

#include "ImagingLog.h"
#include "OKAlert.h"
#include "PopUpFill.h"
#include "Previewer.h"
#include "SaveTargetRules.h"
#include "ScanStatusReaction.h"
#include "Sheet.h"
#include "SizeFormatter.h"
#include "Translations.h"
#include "UserConfigCoreData.h"
#include "WindowScanRequest.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace lumetor::scanwindow {

using namespace lumetor::scan;

namespace {

constexpr int kProgressWidth = 400;
constexpr int kProgressHeight = 80;
constexpr int kProgressMaximum = 100;

QString text(const std::string& value) { return QString::fromStdString(value); }
QString localized(const char* key) { return platform::localizedString(key); }

}  // namespace

ScanWindowController::ScanWindowController(ScanWindowEnvironment environment, QWidget* parent)
    : QDialog(parent), environment_(std::move(environment)), ui_(std::make_unique<Ui::ScanWindow>()), notifier_(this) {
    scanEngine_ = std::make_unique<ImageScanDevice>(*environment_.mainThread, *environment_.preferences,
                                                    *environment_.bundle, environment_.engineSettings);
    scanEngine_->setDelegate(this);
    ui_->setupUi(this);
    setObjectName("ScanWindow");
    previewer_ = new Previewer(ui_->previewerArea, environment_.cursorFolder);
    previewer_->setObjectName("previewer");
    ui_->previewerLayout->addWidget(previewer_);
    widthFormatter_ = new VLWidthFormatter(this);
    heightFormatter_ = new VLHeightFormatter(this);
    // awakeFromNib: the last preview comes back, the box and unit report here.
    previewer_->restImage();
    previewer_->registerSender(kBoxChangedEvent, [this] { previwerSelectedBoxSizeChanged(); });
    previewer_->registerSender(kUnitChangedEvent, [this] { previewerUnitChanged(); });
    ui_->heightTextField->setValidator(heightFormatter_);
    ui_->widthTextField->setValidator(widthFormatter_);
    ui_->scannerWaitLabel->setText(localized("IDS_UI_CONNECTING"));
    // The preset list's one column needs no title.
    ui_->configTableView->horizontalHeader()->hide();
    ui_->configTableView->verticalHeader()->hide();
    ui_->configTableView->horizontalHeader()->setStretchLastSection(true);
    nameControlsAfterLabels();
    connectControls();
    setUpPresetTable();
    windowDidLoad();
}

ScanWindowController::~ScanWindowController() {
    flushWindowState();
    endScannerTypeQuery();
    scanEngine_->setDelegate(nullptr);
    // Waits for the running job; its preview rows go to the previewer, which is still here.
    scanEngine_.reset();
}

// ---- Opening ----

void ScanWindowController::setDeviceURL(const std::string& address) {
    deviceURL_ = address;
    endScannerTypeQuery();
    showScannerWait(true);
    // The query waits for the scanner's answer for seconds: never on the main
    // thread. It holds nothing of the window but a guarded pointer, so a window
    // closed meanwhile need not wait for it.
    QPointer<ScanWindowController> window(this);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    scannerTypeQueryFinished_ = finished;
    scannerTypeQuery_ =
        std::thread([window, finished, address, port = environment_.queryPort, waits = environment_.queryWaits] {
            int type = 0;
            ImageScanDevice::checkScannerInfo(
                address, [&](int scannerType, int, int, uint32_t) { type = scannerType; }, port, waits);
            QMetaObject::invokeMethod(
                qApp,
                [window, type] {
                    if (window) window->scannerTypeAnswered(type);
                },
                Qt::QueuedConnection);
            finished->store(true);
        });
}

void ScanWindowController::endScannerTypeQuery() {
    if (!scannerTypeQuery_.joinable()) return;
    if (scannerTypeQueryFinished_ && scannerTypeQueryFinished_->load())
        scannerTypeQuery_.join();
    else
        scannerTypeQuery_.detach();
}

void ScanWindowController::scannerTypeAnswered(int scannerType) {
    support_ = scannerSupportFromType(scannerType);
    imaging::imagingDebugLog("check scanner type:%d", scannerType);
    imaging::imagingDebugLog("flag=%d", support_.flag ? 1 : 0);
    imaging::imagingDebugLog("is support flatbed=%d, ADF=%d, ARDF=%d, DADF=%d", support_.flatbed, support_.adf,
                             support_.ardf, support_.dadf);
    if (!support_.adf && paperSource_ != scan_paper_source::Flatbed) changePaperSource(scan_paper_source::Flatbed);
    fillPaperSourcePopup();
    setPaperSource(paperSource_);
    updateUI();
    showScannerWait(false);
}

void ScanWindowController::showScannerWait(bool waiting) {
    checkingScanner_ = waiting;
    ui_->scannerWaitLabel->setVisible(waiting);
    ui_->paperSourcePopUp->setEnabled(!waiting);
    // Scan and Preview wait for the answer; Exit does not.
    if (!jobRunning_) setControlButtonEnable(true);
}

void ScanWindowController::windowDidLoad() {
    fillPaperSourcePopup();
    fillPopUp(ui_->ColorPopUp, colorModeItems());
    fillPopUp(ui_->dpiPopUp, resolutionItems());
    fillPaperSizePopup();
    fillPopUp(ui_->unitPopUp, unitItems());
    fillPopUp(ui_->duplexPopUp, duplexItems());
    ui::popup::selectItemWithTag(*ui_->duplexPopUp, duplexItems().front().tag);
    // Always the flatbed, with its presets and the state it was left in.
    setPaperSource(scan_paper_source::Flatbed);
    takePresetsOfPaperSource();
    reloadConfigTable();
    updateUI();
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
        if (QWidget* control = label->buddy()) control->setAccessibleName(label->text().remove(QLatin1Char(':')));
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (button->accessibleName().isEmpty()) button->setAccessibleName(button->text().remove(QStringLiteral("...")));
    }
    ui_->scannerWaitLabel->setAccessibleName(ui_->scannerWaitLabel->text());
}

void ScanWindowController::connectControls() {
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
    connect(ui_->widthTextField, &QLineEdit::textEdited, this, &ScanWindowController::sizeFieldEdited);
    connect(ui_->heightTextField, &QLineEdit::textEdited, this, &ScanWindowController::sizeFieldEdited);
    const auto endOfSizeEdit = [this] {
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

void ScanWindowController::fillPaperSizePopup() {
    fillPopUp(ui_->paperSizePopUp, paperSizeItems(paperSource_));
    ui::popup::selectItemWithTag(*ui_->paperSizePopUp, paperSize_);
}

void ScanWindowController::exit() {
    flushWindowState();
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
    property = tag;
    ui::popup::selectItemWithTag(popUp, tag);
}

}  // namespace

void ScanWindowController::setPaperSource(int tag) { keepAndSelect(paperSource_, *ui_->paperSourcePopUp, tag); }
void ScanWindowController::setColorMode(int tag) { keepAndSelect(colorMode_, *ui_->ColorPopUp, tag); }
void ScanWindowController::setDpi(int tag) { keepAndSelect(dpi_, *ui_->dpiPopUp, tag); }
void ScanWindowController::setPaperSize(int64_t tag) { keepAndSelect(paperSize_, *ui_->paperSizePopUp, tag); }
void ScanWindowController::setUnit(int tag) { keepAndSelect(unit_, *ui_->unitPopUp, tag); }

// ---- Control changes ----

void ScanWindowController::changePaperSource(int tag) {
    if (tag == paperSource_ || tag < 0) return;
    // A state still waiting belongs to the source being left.
    flushWindowState();
    setPaperSource(tag);
    const bool flatbed = tag == scan_paper_source::Flatbed;
    ui_->previewButton->setEnabled(flatbed && !jobRunning_);
    ui_->clearPreviewButton->setEnabled(flatbed && !jobRunning_);
    ui_->widthTextField->setEnabled(flatbed);
    ui_->heightTextField->setEnabled(flatbed);
    if (!flatbed) previewer_->clearImage();
    const InchSize page = flatbed ? kFlatbedPage : kFeederPage;
    Previewer::resetPreviewerSize({page.width, page.height});
    previewer_->setIsSelectedBoxRespondToMouse(flatbed);
    takePresetsOfPaperSource();
    reloadConfigTable();
    fillPaperSizePopup();
    updateUI();
}

void ScanWindowController::changeColorMode(int tag) {
    if (tag == colorMode_ || tag < 0) return;
    setColorMode(tag);
    previewer_->setImageColorMode(tag);
    manualSelectCustomSetting();
    saveUISetting();
}

void ScanWindowController::changeDPI(int tag) {
    if (tag == dpi_ || tag <= 0) return;
    if (typedSizeWithinLimits()) storeTypedSizeAndUpdateBox();
    setDpi(tag);
    previewer_->adjustRullerForDPI(uint32_t(tag));
    if (unit_ == kUnitPixel) showAcceptedSize();
    manualSelectCustomSetting();
    saveUISetting();
}

void ScanWindowController::changePaperSize(int64_t tag) {
    if (tag == paperSize_ || tag < 0) return;
    setPaperSize(tag);
    if (tag != kPaperSizeUserDefined) {
        size_.setInches(paperSizeInInches(tag));
        showAcceptedSize();
        createBoxForAcceptedSize();
    }
    manualSelectCustomSetting();
    saveUISetting();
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

void ScanWindowController::changeUnit(int tag) {
    const bool storedTypedSize = typedSizeWithinLimits();
    if (storedTypedSize) storeTypedSizeAndUpdateBox();
    if (tag == unit_ || tag < 0) {
        if (storedTypedSize) saveUISetting();
        return;
    }
    setUnit(tag);
    setFormatters();
    showAcceptedSize();
    previewer_->changeUnitTo(rulerUnitName(tag));
    if (tag == kUnitPixel) previewer_->adjustRullerForDPI(uint32_t(dpi_));
    manualSelectCustomSetting();
    saveUISetting();
}

void ScanWindowController::clickDuplexButton() {
    ui_->duplexPopUp->setEnabled(ui_->duplexButton->isChecked());
    saveUISetting();
}

void ScanWindowController::changeDuplex() { saveUISetting(); }

// ---- The size ----

double ScanWindowController::fieldWidth() const { return fieldNumber(ui_->widthTextField->text().toStdString()); }
double ScanWindowController::fieldHeight() const { return fieldNumber(ui_->heightTextField->text().toStdString()); }

void ScanWindowController::setFormatters() {
    const QString format = unit_ == kUnitPixel ? QStringLiteral("%.0f") : QStringLiteral("%.2f");
    widthFormatter_->setFormat(format);
    heightFormatter_->setFormat(format);
}

void ScanWindowController::showAcceptedSize() {
    ui_->widthTextField->setText(text(formatSize(size_.lastWidth(unit_, dpi_), unit_)));
    ui_->heightTextField->setText(text(formatSize(size_.lastHeight(unit_, dpi_), unit_)));
}

bool ScanWindowController::typedSizeWithinLimits() const {
    return checkCustomPaperSize(fieldWidth(), fieldHeight(), unit_, dpi_).verdict == SizeVerdict::Good;
}

void ScanWindowController::storeTypedSizeAndUpdateBox() {
    if (!size_.storeInAllUnits(fieldWidth(), fieldHeight(), unit_, dpi_)) return;
    const PreviewSize inches{size_.inches().width, size_.inches().height};
    if (paperSource_ == scan_paper_source::Flatbed)
        previewer_->updateSelectedBoxSizeWithInchSize(inches);
    else
        previewer_->createSelectedBoxHorizontalCenterWithInchSize(inches);
}

bool ScanWindowController::checkPaperSize() {
    const SizeCheck check = checkCustomPaperSize(fieldWidth(), fieldHeight(), unit_, dpi_);
    if (check.message) {
        showMessage(text(limitMessageText(*check.message, platform::qtLocalizer())), QMessageBox::Warning);
        showAcceptedSize();
        return false;
    }
    storeTypedSizeAndUpdateBox();
    saveUISetting();
    return true;
}

void ScanWindowController::updatePaperSizeTextFieldSize(InchSize size, int unit) {
    size_.storeInAllUnits(size.width, size.height, unit, dpi_);
    setFormatters();
    showAcceptedSize();
    storeWindowStateAfterBoxChange();
}

void ScanWindowController::previwerSelectedBoxSizeChanged() {
    setPaperSize(kPaperSizeUserDefined);
    manualSelectCustomSetting();
    const PreviewSize box = previewer_->getSelectedBoxINCHSize();
    updatePaperSizeTextFieldSize(clampBoxSize({box.width, box.height}), kUnitInch);
}

void ScanWindowController::previewerUnitChanged() {
    setUnit(previewer_->getCurrentUnitIndex());
    // The custom row first, so that the state stored with the new size highlights it.
    manualSelectCustomSetting();
    updatePaperSizeTextFieldSize(size_.inches(), kUnitInch);
}

void ScanWindowController::sizeFieldEdited() {
    setPaperSize(kPaperSizeUserDefined);
    manualSelectCustomSetting();
}

// ---- Save target ----

void ScanWindowController::folderEdited() {
    FileSetting target = store().fileSetting();
    target.dir = folderFromFieldText(ui_->fileDirTextField->text().toStdString());
    store().setFileSetting(target);
}

void ScanWindowController::prefixEdited() {
    // What a refused entry falls back to, for the life of the process.
    static std::optional<std::string> lastAcceptedPrefix;
    if (!lastAcceptedPrefix) lastAcceptedPrefix = store().fileSetting().prefix;
    if (!isAcceptablePrefix(ui_->filePrefixTextField->text().toStdString()))
        ui_->filePrefixTextField->setText(text(*lastAcceptedPrefix));
    lastAcceptedPrefix = ui_->filePrefixTextField->text().toStdString();
    FileSetting target = store().fileSetting();
    target.prefix = *lastAcceptedPrefix;
    store().setFileSetting(target);
}

void ScanWindowController::scanFileExtChanged() {
    FileSetting target = store().fileSetting();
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
        if (result != QDialog::Accepted || panel->selectedFiles().isEmpty()) return;
        ui_->fileDirTextField->setText(panel->selectedFiles().first());
        folderEdited();
    });
}

UserConfigCoreData& ScanWindowController::store() const {
    return environment_.store ? *environment_.store : UserConfigCoreData::sharedInstance();
}

// ---- Jobs ----

void ScanWindowController::scan() {
    pageCounter_ = 0;
    if (paperSource_ == scan_paper_source::Flatbed && !checkPaperSize()) return;
    if (deviceURL_.empty()) {
        showMessage(localized("IDS_MSG_SELECT_DEVICE"), QMessageBox::Warning);
        return;
    }
    ScanWindowChoices choices;
    choices.paperSource = int(ui::popup::selectedTag(*ui_->paperSourcePopUp).value_or(paperSource_));
    choices.colorMode = colorMode_;
    choices.dpi = dpi_;
    choices.unit = unit_;
    choices.paperSize = paperSize_;
    choices.acceptedInches = size_.inches();
    choices.widthText = ui_->widthTextField->text().toStdString();
    choices.heightText = ui_->heightTextField->text().toStdString();
    choices.duplexChecked =
        ui_->duplexButton->isEnabled() && ui_->duplexButton->isVisible() && ui_->duplexButton->isChecked();
    choices.duplexOption = int(ui::popup::selectedTag(*ui_->duplexPopUp).value_or(1));
    choices.supportDADF = support_.dadf;
    choices.saveFormat = int(ui::popup::selectedTag(*ui_->fileExtPopUP).value_or(0));
    choices.saveDirectory = ui_->fileDirTextField->text().toStdString();
    choices.savePrefix = ui_->filePrefixTextField->text().toStdString();
    BoxProportions box;
    previewer_->getSelectedBoxInProportion(box.fromX, box.fromY, box.toX, box.toY);
    const PreviewSize page = Previewer::previewPageSize();
    const auto request = buildScanRequest(choices, box, {page.width, page.height});
    if (!request) return;
    isPreviewJob_ = false;
    showProgressWindow();
    scanEngine_->setLandScapePaperSize(false);
    if (isLandscapePaperSize(paperSize_)) scanEngine_->setLandScapePaperSize(true);
    startJob(*request);
}

void ScanWindowController::preview() {
    if (deviceURL_.empty()) {
        showMessage(localized("IDS_MSG_SELECT_DEVICE"), QMessageBox::Warning);
        return;
    }
    pageCounter_ = 0;
    isPreviewJob_ = true;
    showProgressWindow();
    const ImageScanInfo request = scanEngine_->getPreviewScanInfo();
    previewer_->clearImage();
    previewGeneration_ = previewer_->drawImage(int64_t(request.widthPixels), int64_t(request.heightPixels));
    previewer_->setImageColorMode(colorMode_);
    startJob(request);
}

void ScanWindowController::startJob(const ImageScanInfo& request) {
    setProgressText(localized("IDS_PROGRESSDLG_TITLE"));
    progressCancelButton_->setEnabled(false);
    QPointer<QPushButton> cancel(progressCancelButton_);
    scanEngine_->doScanImageWithURL(deviceURL_, request, [cancel] {
        QMetaObject::invokeMethod(
            qApp,
            [cancel] {
                if (cancel) cancel->setEnabled(true);
            },
            Qt::QueuedConnection);
    });
    jobRunning_ = true;
    setControlButtonEnable(false);
}

void ScanWindowController::clearPreviewer() { previewer_->clearImage(); }

void ScanWindowController::cancelScan() {
    progressCancelButton_->setEnabled(false);
    scanEngine_->cancelScan();
}

void ScanWindowController::imageScanStatus(int statusCode) {
    const StatusReaction reaction = reactionToStatus(statusCode);
    switch (reaction.action) {
    case StatusAction::Nothing: return;
    case StatusAction::WarmingUp: setProgressText(localized("IDS_WARMINGUP")); return;
    case StatusAction::PageStarted: {
        const int shownSource = int(ui::popup::selectedTag(*ui_->paperSourcePopUp).value_or(paperSource_));
        pageCounter_ = pageNumberAtPageStart(pageCounter_, shownSource);
        setProgressText(text(platform::substitutePlaceholders(localized("IDS_PROGRESSDLG_SCANPAGES").toStdString(),
                                                              {std::to_string(pageCounter_)})));
        return;
    }
    case StatusAction::Cancelled:
        if (isPreviewJob_) previewer_->clearImage();
        return;
    case StatusAction::JobDone:
    case StatusAction::Failed:
        jobRunning_ = false;
        setControlButtonEnable(true);
        closeProgressWindow();
        if (reaction.messageKey) showErrorSheetWithMessage(localized(reaction.messageKey->c_str()));
        return;
    }
}

void ScanWindowController::imageScanProgress(uint64_t percentage) {
    imaging::imagingDebugLog("progress %lu", static_cast<unsigned long>(percentage));
    QMetaObject::invokeMethod(
        this,
        [this, percentage] {
            if (progressIndicator_) progressIndicator_->setValue(int(percentage));
            if (isPreviewJob_ && percentage == kProgressMaximum) {
                previewer_->updateImageRepBufferAndBufferAll();
                previewer_->updatePreviewImage();
            }
        },
        Qt::QueuedConnection);
}

void ScanWindowController::imageScanPreviewData(uint64_t, const uint8_t* data, uint64_t length) {
    // On the decoding thread: the previewer takes rows there, and drops those of an older image.
    previewer_->appendImage(previewGeneration_.load(), data, uint32_t(length), 1, false);
}

// ---- The progress sheet and alerts ----

void ScanWindowController::showProgressWindow() {
    if (!progressWindow_) {
        progressWindow_ = new QDialog(this);
        progressWindow_->setObjectName("progressWindow");
        progressWindow_->setWindowTitle(localized("IDS_PROGRESSDLG_TITLE"));
        progressWindow_->setFixedSize(kProgressWidth, kProgressHeight);
        auto* layout = new QVBoxLayout(progressWindow_);
        progressTextField_ = new QLabel(
            text(platform::substitutePlaceholders(localized("IDS_PROGRESSDLG_SCANPAGES").toStdString(), {"1"})),
            progressWindow_);
        progressTextField_->setObjectName("progressTextField");
        progressTextField_->setTextInteractionFlags(Qt::NoTextInteraction);
        progressTextField_->setAccessibleName(progressTextField_->text());
        layout->addWidget(progressTextField_);
        auto* row = new QHBoxLayout();
        progressIndicator_ = new QProgressBar(progressWindow_);
        progressIndicator_->setObjectName("progressIndicator");
        progressIndicator_->setRange(0, kProgressMaximum);
        progressIndicator_->setAccessibleName(localized("IDS_PROGRESSDLG_TITLE"));
        row->addWidget(progressIndicator_, 1);
        progressCancelButton_ = new QPushButton(localized("IDS_PROGRESSDLG_CANCEL"), progressWindow_);
        progressCancelButton_->setObjectName("progressCancelButton");
        progressCancelButton_->setAccessibleName(progressCancelButton_->text());
        connect(progressCancelButton_, &QPushButton::clicked, this, &ScanWindowController::cancelScan);
        row->addWidget(progressCancelButton_);
        layout->addLayout(row);
    }
    progressIndicator_->setValue(0);
    ui::Sheet::begin(progressWindow_, this, this, [](QDialog*, int) {});
}

void ScanWindowController::closeProgressWindow() {
    if (progressWindow_ && ui::Sheet::sheetParent(progressWindow_)) ui::Sheet::end(progressWindow_);
}

void ScanWindowController::setProgressText(const QString& value) {
    if (!progressTextField_) return;
    progressTextField_->setText(value);
    progressTextField_->setAccessibleName(value);
}

void ScanWindowController::setControlButtonEnable(bool enable) {
    const bool ready = enable && !checkingScanner_;
    ui_->exitButton->setEnabled(enable);
    ui_->scanButton->setEnabled(ready);
    if (ui::popup::selectedTag(*ui_->paperSourcePopUp).value_or(paperSource_) == scan_paper_source::Flatbed) {
        ui_->previewButton->setEnabled(ready);
        ui_->clearPreviewButton->setEnabled(enable);
    }
}

void ScanWindowController::showMessage(const QString& message, QMessageBox::Icon icon) {
    if (message.isEmpty()) return;
    QMessageBox* alert = ui::OK::beginOKSheetModalWithMsg(
        message, this, [](int) {}, icon);
    alert->setObjectName("scanAlert");
}

void ScanWindowController::showErrorSheetWithMessage(const QString& message) {
    ui::Sheet::end(ui::Sheet::attachedSheet(this));
    // The job stopped: an error, not a remark.
    showMessage(message, QMessageBox::Critical);
    if (!applicationIsActive()) notifier_.replaceNotification(environment_.displayName, message);
}

bool ScanWindowController::applicationIsActive() const {
    if (environment_.isApplicationActive) return environment_.isApplicationActive();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

}  // namespace lumetor::scanwindow
