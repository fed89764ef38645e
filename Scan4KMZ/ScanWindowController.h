#pragma once
// The scan window: a sheet on the main window in which the user picks the
// paper source, colour, resolution, paper size or a typed area and its unit,
// duplex and the save target, previews the flatbed and scans. Its decisions
// live in ScanModel/window; this binds the controls to them and asks the
// scanner for its type on the scan engine's queue. Its preset table and the
// window state it keeps per paper source are the ScanPresetPanel's; the jobs,
// their progress sheet and alerts the ScanJobPresenter's.

#include "ImageScanDevice.h"
#include "MainThread.h"
#include "PresetApplication.h"
#include "PreviewGeometry.h"
#include "ScanJobPresenter.h"
#include "ScanPresetPanel.h"
#include "ScanSize.h"
#include "ScanWindowTables.h"

#include <QDialog>
#include <QLocale>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QComboBox;

namespace Ui {
class ScanWindow;
}

namespace lumetor::scan {
class UserConfigCoreData;
}

namespace lumetor::scanwindow {

class Previewer;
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

class ScanWindowController : public QDialog, private ScanJobHost, private ScanPresetHost {
public:
    explicit ScanWindowController(ScanWindowEnvironment environment, QWidget* parent = nullptr);
    ~ScanWindowController() override;

    // Keeps the printer address and queues the scanner-type query on the engine.
    void setDeviceURL(const std::string& address);
    const std::string& deviceURL() const { return deviceURL_; }
    bool isCheckingScanner() const { return checkingScanner_; }

    // Properties of the controls (setters select the item with the tag).
    int paperSource() const override { return paperSource_; }
    int colorMode() const { return colorMode_; }
    int dpi() const { return dpi_; }
    int64_t paperSize() const { return paperSize_; }
    int unit() const { return unit_; }
    bool isSupportFlatbed() const { return support_.flatbed; }
    bool isSupportADF() const { return support_.adf; }
    bool isSupportARDF() const { return support_.ardf; }
    bool isSupportDADF() const { return support_.dadf; }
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
    void setScanFilePath();
    void scanFileExtChanged();
    bool checkPaperSize();
    void changeDuplex();
    // Escape and the window's close end the window, but not while a job runs.
    void reject() override;

    Previewer* previewer() const { return previewer_; }
    scan::ImageScanDevice& scanEngine() { return *scanEngine_; }
    ScanJobPresenter& jobPresenter() { return *jobs_; }
    ScanPresetPanel& presetPanel() { return *presets_; }

private:
    void windowDidLoad();
    // The preview as large as a preview image, as far as the screen has room.
    void sizeToScreen();
    void nameControlsAfterLabels();
    void connectControls();
    void fillPopUp(QComboBox* popUp, const std::vector<scan::ScanPopUpItem>& items);
    void fillPaperSourcePopup();
    void fillPaperSizePopup();
    void scannerTypeAnswered(int scannerType);
    void showScannerWait(bool waiting);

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
    scan::UserConfigCoreData& store() const;

    // ScanJobHost
    int shownPaperSource() const override;
    void setControlButtonEnable(bool enable) override;
    // ScanPresetHost
    const scan::ScannerSupport& scannerSupport() const override { return support_; }
    scan::WindowControls controlsToStore() const override;
    void showPresetControls(const scan::PresetControls& controls) override;
    void placeBoxAndRulers(const scan::PresetControls& controls) override;
    void showDuplexControls(const scan::DuplexControls& duplex) override;

    ScanWindowEnvironment environment_;
    std::unique_ptr<Ui::ScanWindow> ui_;
    Previewer* previewer_ = nullptr;
    VLWidthFormatter* widthFormatter_ = nullptr;
    VLHeightFormatter* heightFormatter_ = nullptr;

    std::string deviceURL_;
    scan::ScannerSupport support_;
    bool checkingScanner_ = false;
    // The user has typed in a size field and not yet ended the edit.
    bool sizeBeingTyped_ = false;

    int paperSource_ = scan::scan_paper_source::Flatbed;
    int colorMode_ = scan::kColorModeColour;
    int dpi_ = 0;
    int64_t paperSize_ = -1;
    int unit_ = scan::kUnitInch;
    scan::ScanSize size_;

    std::unique_ptr<ScanPresetPanel> presets_;
    std::unique_ptr<ScanJobPresenter> jobs_;
    std::unique_ptr<scan::ImageScanDevice> scanEngine_;  // last: its jobs and queries end before the rest goes
};

}  // namespace lumetor::scanwindow
