#pragma once
// The scan window: a sheet on the main window in which the user picks the
// paper source, colour, resolution, paper size or a typed area and its unit,
// duplex and the save target, previews the flatbed and scans. Its decisions
// live in ScanModel/window; this binds the controls to them, asks the scanner
// for its type on a worker thread, and runs preview and scan jobs through the
// scan engine with the progress sheet, the error alert and a desktop
// notification while the program is in the background. Its preset table and
// the window state it keeps per paper source are in ScanWindowPresetTable.cpp.

#include "DesktopNotifier.h"
#include "ImageScanDevice.h"
#include "MainThread.h"
#include "PresetApplication.h"
#include "PreviewGeometry.h"
#include "ScanSize.h"
#include "ScanWindowTables.h"

#include <QDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace Ui {
class ScanWindow;
}

namespace lumetor::scan {
class UserConfigCoreData;
}

namespace lumetor::scanwindow {

class Previewer;
class SaveCustomSetting;
class VLWidthFormatter;
class VLHeightFormatter;

// How long the preview box must rest during a drag before the window state is stored.
constexpr std::chrono::milliseconds kWindowStateSavePause{400};

// What the window is built with; tests shorten the waits and choose the store.

struct ScanWindowEnvironment {
    platform::MainThreadExecutor* mainThread = nullptr;
    imaging::IntegerPreferences* preferences = nullptr;
    const platform::Bundle* bundle = nullptr;
    scan::UserConfigCoreData* store = nullptr;  // null: the shared store
    scan::ImageScanDeviceSettings engineSettings;
    // The scanner-type query's port and waits.
    uint16_t queryPort = scan::kScannerPort;
    scan::ScanDeviceWaits queryWaits;
    QString cursorFolder;  // empty: the program's bundle
    QString displayName;   // the notification's title
    // Whether the program is the active one; empty: asks the application.
    std::function<bool()> isApplicationActive;
    // Its measurement system picks the paper size and unit of a preset that leaves them to the locale.
    QLocale locale;
    std::chrono::milliseconds windowStateSavePause = kWindowStateSavePause;
};

class ScanWindowController : public QDialog, public scan::ImageScanDeviceDelegate {
public:
    explicit ScanWindowController(ScanWindowEnvironment environment, QWidget* parent = nullptr);
    ~ScanWindowController() override;

    // Keeps the printer address and starts the scanner-type query on a worker thread.
    void setDeviceURL(const std::string& address);
    const std::string& deviceURL() const { return deviceURL_; }
    bool isCheckingScanner() const { return checkingScanner_; }

    // Properties of the controls (setters select the item with the tag).
    int paperSource() const { return paperSource_; }
    int colorMode() const { return colorMode_; }
    int dpi() const { return dpi_; }
    int64_t paperSize() const { return paperSize_; }
    int unit() const { return unit_; }
    bool isSupportFlatbed() const { return support_.flatbed; }
    bool isSupportADF() const { return support_.adf; }
    bool isSupportARDF() const { return support_.ardf; }
    bool isSupportDADF() const { return support_.dadf; }
    bool isPreviewJob() const { return isPreviewJob_; }
    int pageCounter() const { return pageCounter_; }
    const scan::ScanSize& acceptedSize() const { return size_; }

    // Actions.
    void exit();
    void changePaperSource(int tag);
    void changeColorMode(int tag);
    void changeDPI(int tag);
    void changePaperSize(int64_t tag);
    void changeUnit(int tag);
    void clickDuplexButton();
    void scan();
    void preview();
    void clearPreviewer();
    void cancelScan();
    void setScanFilePath();
    void scanFileExtChanged();
    bool checkPaperSize();
    void changeDuplex();

    // The preset table and the stored window state.
    void selectConfigListTableIndex(int row);
    void manualSelectCustomSetting();
    void reloadConfigTable();
    void updateUIWithConfig(const scan::UserConfig& config);
    void updateUI();
    void saveUISetting();
    void saveCustomSetting();
    void deleteSavedCustomSetting();
    int customSetIndex() const { return presets_.customSetIndex(); }
    SaveCustomSetting* saveCustomSettingSheet() const { return saveCustomSettingWC_; }
    // True while a window state waits for the box to rest.
    bool hasPendingWindowState() const;

    // ImageScanDeviceDelegate
    void imageScanStatus(int statusCode) override;
    void imageScanProgress(uint64_t percentage) override;
    void imageScanPreviewData(uint64_t row, const uint8_t* data, uint64_t length) override;

    Previewer* previewer() const { return previewer_; }
    QDialog* progressWindow() const { return progressWindow_; }
    QLabel* progressTextField() const { return progressTextField_; }
    QProgressBar* progressIndicator() const { return progressIndicator_; }
    QPushButton* progressCancelButton() const { return progressCancelButton_; }
    scan::ImageScanDevice& scanEngine() { return *scanEngine_; }
    platform::DesktopNotifier& notifier() { return notifier_; }

private:
    void windowDidLoad();
    void nameControlsAfterLabels();
    void connectControls();
    void fillPopUp(QComboBox* popUp, const std::vector<scan::ScanPopUpItem>& items);
    void fillPaperSourcePopup();
    void fillPaperSizePopup();
    void scannerTypeAnswered(int scannerType);
    void showScannerWait(bool waiting);
    // Joins a finished query; leaves one still waiting for the scanner to end on its own.
    void endScannerTypeQuery();

    void setPaperSource(int tag);
    void setColorMode(int tag);
    void setDpi(int tag);
    void setPaperSize(int64_t tag);
    void setUnit(int tag);

    double fieldWidth() const;
    double fieldHeight() const;
    void showAcceptedSize();
    void setFormatters();
    bool typedSizeWithinLimits() const;
    void storeTypedSizeAndUpdateBox();
    void createBoxForAcceptedSize(scan::PreviewPoint origin = {});
    void updatePaperSizeTextFieldSize(scan::InchSize size, int unit);
    void previwerSelectedBoxSizeChanged();
    void previewerUnitChanged();
    void sizeFieldEdited();
    void prefixEdited();
    void folderEdited();

    void startJob(const scan::ImageScanInfo& request);
    void showProgressWindow();
    void closeProgressWindow();
    void setProgressText(const QString& text);
    void setControlButtonEnable(bool enable);
    void showErrorSheetWithMessage(const QString& message);
    void showMessage(const QString& message, QMessageBox::Icon icon);
    bool applicationIsActive() const;
    scan::UserConfigCoreData& store() const;

    void setUpPresetTable();
    const std::vector<scan::UserConfig>& preFlatbedConfig();
    const std::vector<scan::UserConfig>& preADFConfig();
    void takePresetsOfPaperSource();
    std::optional<int> selectedRow() const;
    void setPresetButtons(const scan::PresetButtonStates& buttons);
    void tableViewSelectionDidChange();
    void showPresetControls(const scan::PresetControls& controls);
    void placeBoxAndRulers(const scan::PresetControls& controls);
    bool metricLocale() const;
    scan::WindowControls currentControls() const;
    void sheetEnd();
    void deleteSavedConfigureSheetEnd(int returnCode);
    // A change made while the box is dragged is stored once the box rests or the drag ends.
    void storeWindowStateAfterBoxChange();
    void flushWindowState();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ScanWindowEnvironment environment_;
    std::unique_ptr<Ui::ScanWindow> ui_;
    Previewer* previewer_ = nullptr;
    VLWidthFormatter* widthFormatter_ = nullptr;
    VLHeightFormatter* heightFormatter_ = nullptr;
    platform::DesktopNotifier notifier_;

    std::string deviceURL_;
    scan::ScannerSupport support_;
    bool checkingScanner_ = false;
    std::thread scannerTypeQuery_;
    std::shared_ptr<std::atomic<bool>> scannerTypeQueryFinished_;

    int paperSource_ = scan::scan_paper_source::Flatbed;
    int colorMode_ = scan::kColorModeColour;
    int dpi_ = 0;
    int64_t paperSize_ = -1;
    int unit_ = scan::kUnitInch;
    scan::ScanSize size_;

    bool isPreviewJob_ = false;
    bool jobRunning_ = false;
    int pageCounter_ = 0;
    std::atomic<uint64_t> previewGeneration_{0};

    scan::PresetTable presets_;
    std::optional<std::vector<scan::UserConfig>> preFlatbedConfig_;
    std::optional<std::vector<scan::UserConfig>> preADFConfig_;
    SaveCustomSetting* saveCustomSettingWC_ = nullptr;  // a child, made on the first save
    QTimer* windowStateSaveTimer_ = nullptr;
    bool boxDragging_ = false;

    QPointer<QDialog> progressWindow_;
    QLabel* progressTextField_ = nullptr;
    QProgressBar* progressIndicator_ = nullptr;
    QPushButton* progressCancelButton_ = nullptr;

    std::unique_ptr<scan::ImageScanDevice> scanEngine_;  // last: its jobs end before the window's parts go
};

}  // namespace lumetor::scanwindow
