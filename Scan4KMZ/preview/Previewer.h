#pragma once
// The preview pane of the scan window: two rulers, the unit button in their
// corner and the preview view with its selection box. It holds the preview image
// (rows appended from the scan engine's decoding thread), shows it in the chosen
// colour mode and tone, converts the box between view points, inches and
// proportions of the scanner bed, and tells its owner about box and unit changes
// through registered callbacks.

#include "PreviewBitmaps.h"
#include "PreviewGeometry.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

namespace lumetor::scanwindow {

class FlippedRulerView;
class PreviewView;
class TopLeftIconView;

enum PreviewerEvent : uint8_t { kBoxChangedEvent = 0, kUnitChangedEvent = 1, kBoxMovedEvent = 2 };

// The corner button's side and the preview view's size beside the rulers
// until the owner gives it another (setViewSize).
constexpr int kRulerThickness = 16;
constexpr int kPreviewViewWidth = 336;
constexpr int kPreviewViewHeight = 462;
// New rows reach the screen at most this often.
constexpr int kRepaintIntervalMs = 16;
constexpr uint32_t kStartDpi = 100;
// The ruler marks follow the pointer less the corner's width.
constexpr double kRulerMarkOffset = 16;

class Previewer : public QWidget {
public:
    // `resourceFolder` holds the cursor files; empty: the program's bundle.
    explicit Previewer(QWidget* parent = nullptr, const QString& resourceFolder = {});
    ~Previewer() override;

    // Set-up.
    void setPreviewImageTrackingArea();
    // The preview view's fixed size; the rulers follow it.
    void setViewSize(QSize size);

    // The image. drawImage answers the new image's generation: rows appended with
    // an older one (a cancelled preview's late rows) are dropped.
    scan::PreviewBitmaps::Generation drawImage(int64_t width, int64_t height);
    scan::PreviewBitmaps::Generation imageGeneration() const { return bitmaps_.generation(); }
    // Safe on the decoding thread; a refresh asked there runs later on the main thread.
    void appendImage(const uint8_t* rows, uint32_t bytesPerRow, uint32_t rowCount, bool isRefreshDisplay);
    void appendImage(scan::PreviewBitmaps::Generation generation, const uint8_t* rows, uint32_t bytesPerRow,
                     uint32_t rowCount, bool isRefreshDisplay);
    void setImageColorMode(int32_t mode);
    void setColorMode(uint8_t mode, int32_t brightness, int32_t contrast, double gammaR, double gammaG, double gammaB);
    void setBrightness(int32_t brightness);
    void setContrast(int32_t contrast);
    void setGammaR(double r, double g, double b);
    int32_t getBrightness() const { return bitmaps_.toneSettings().brightness; }
    int32_t getContrast() const { return bitmaps_.toneSettings().contrast; }
    void getGammaR(double& r, double& g, double& b) const;
    int32_t colorMode() const { return bitmaps_.colorMode(); }
    void updateImageRepBuffer();
    void updateImageRepBufferAndBufferAll();
    void updatePreviewImage();
    void clearImage();
    void restImage();
    void saveImage();
    void setPreviewTmpPath(const std::filesystem::path& path) { previewTmpPath_ = path; }
    const std::filesystem::path& previewTmpPath();
    void deletePreviewTmpImage();
    const scan::PreviewBitmaps& bitmaps() const { return bitmaps_; }
    // Puts the rows that came since the last repaint on the screen now.
    void flushPendingRows();

    // The selection box.
    void createSelectedBoxWithInchSize(scan::PreviewSize inches, scan::PreviewPoint at = {});
    // `at` moved as little as needed for a box of `inches` from it to lie on the page.
    scan::PreviewPoint originOnThePage(scan::PreviewSize inches, scan::PreviewPoint at) const;
    void updateSelectedBoxSizeWithInchSize(scan::PreviewSize inches);
    void createSelectedBoxHorizontalCenterWithInchSize(scan::PreviewSize inches);
    void createSelectedBoxInRawRect(const scan::PreviewRect& rect);
    // In page points (1/72 inch).
    void createSelectedBoxWithSize(scan::PreviewSize size);
    void createSelectedBoxWithRect(const scan::PreviewRect& rect);
    scan::PreviewRect getSelectedBoxRect() const;
    scan::PreviewSize getSelectedBoxINCHSize() const;
    void getSelectedBoxInProportion(double& fromX, double& fromY, double& toX, double& toY) const;
    double getProportion() const;
    void setIsSelectedBoxRespondToMouse(bool respond);
    void setSelectedBoxMaskType(uint8_t type);
    uint8_t selectedBoxMaskType() const;
    void setHasSelectedBoxChanged(bool changed);
    bool hasSelectedBoxChanged() const;
    int32_t changingEdge() const;
    bool isPreviewComplete() const;

    // The page size shared by every previewer (inches).
    static void resetPreviewerSize(scan::PreviewSize inches);
    static scan::PreviewSize previewPageSize();
    static float getDefaultWidthInInches();
    static float getDefaultHeightInInches();
    void adjustRullerForDPI(uint32_t dpi);
    int64_t getCurrentDpi() const { return currentDPI_; }
    static int getMeasureUnitIndex(const std::string& unitName);
    void nextUnit();
    int getCurrentUnitIndex() const;
    void changeUnitTo(const std::string& unitName);
    void resizePreviewer(QSize viewSize, scan::PreviewSize realInches);

    // Callbacks of events 0 to 2; another event number is ignored.
    void registerSender(uint8_t event, std::function<void()> callback);
    void removeAllCallback();
    void processSelectedBoxChanged();
    void processUnitChanged();

    // Places the box around the document found in the grey image.
    void autocrop();

    // The pointer at `position` (previewer coordinates) moves the rulers' marks.
    void moveRulerMarks(QPoint position);

    FlippedRulerView* horizontalRuler() const { return hRulerView_; }
    FlippedRulerView* verticalRuler() const { return vRulerView_; }
    TopLeftIconView* topLeftView() const { return topLeftView_; }
    PreviewView* previewImageView() const { return previewImageView_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void initAllSubComponent(const QString& resourceFolder);
    void showChangedRows();
    scan::PreviewSize areaBesideRulers() const;
    scan::PreviewSize viewSize() const;
    void applyUnitToRulers();
    void updateAfterToneChange();

    int64_t currentDPI_ = kStartDpi;
    double xRulerLoc_ = 0;
    double yRulerLoc_ = 0;
    FlippedRulerView* hRulerView_ = nullptr;
    FlippedRulerView* vRulerView_ = nullptr;
    TopLeftIconView* topLeftView_ = nullptr;
    PreviewView* previewImageView_ = nullptr;
    scan::PreviewBitmaps bitmaps_;
    // The generation on the screen; another one is copied whole.
    scan::PreviewBitmaps::Generation shownGeneration_ = 0;
    bool viewShowsImage_ = false;
    QTimer repaintTimer_;
    std::array<std::function<void()>, 3> callbacks_;
    std::filesystem::path previewTmpPath_;
};

}  // namespace lumetor::scanwindow
