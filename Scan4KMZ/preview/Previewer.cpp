/*
 * Assembles the preview pane from two rulers, a corner unit button and the image view, and links
 * them to the scan data. Scanned rows go into bitmaps_, and a timer on the widget's thread copies
 * changed rows to the view; a generation number tells a replaced image from a grown one. Selection
 * box calls convert inches or page points to view points before they reach the view's model. The
 * corner view's click counter holds the current unit, which nextUnit copies to both rulers.
 * Outside code hears of box and unit changes through one callback slot per event.
 */
#include "Previewer.h"

#include "AutoCrop.h"
#include "Bundle.h"
#include "FlippedRulerView.h"
#include "ImagingLog.h"
#include "PreviewImageFile.h"
#include "PreviewUnits.h"
#include "PreviewView.h"
#include "TopLeftIconView.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QThread>

namespace lumetor::scanwindow {

namespace {

// setColorMode leaves a value as it was when given one of these.
constexpr uint8_t kKeepColorMode = 255;
// The limit itself is a real value: -254 is stored, while -255 and below keep the old setting.
constexpr int32_t kKeepToneBelow = -254;
// Here the limit itself means keep: -1 leaves the gamma as it was. setGammaR follows the same
// rule.
constexpr double kKeepGammaAtOrBelow = -1;
// resizePreviewer leaves this much of the given size on each axis.
constexpr int kResizeInset = 4;

// Compares with the thread this object lives in, which for a widget is the GUI thread.
bool onMainThread(const QObject* object) { return QThread::currentThread() == object->thread(); }

QString defaultResourceFolder() { return QString::fromStdString(platform::Bundle::main().resourcePath().string()); }

}  // namespace

Previewer::Previewer(QWidget* parent, const QString& resourceFolder) : QWidget(parent) {
    initAllSubComponent(resourceFolder.isEmpty() ? defaultResourceFolder() : resourceFolder);
}

// The rulers, corner view and image view are children of this widget, so Qt deletes them.
Previewer::~Previewer() = default;

void Previewer::initAllSubComponent(const QString& resourceFolder) {
    setAccessibleName(QStringLiteral("Preview"));
    hRulerView_ = new FlippedRulerView(scan::RulerOrientation::Horizontal, this);
    vRulerView_ = new FlippedRulerView(scan::RulerOrientation::Vertical, this);
    hRulerView_->setOwner(this);
    vRulerView_->setOwner(this);
    hRulerView_->setObjectName(QStringLiteral("hRulerView"));
    vRulerView_->setObjectName(QStringLiteral("vRulerView"));
    // Both rulers must exist by now, because this call dereferences them.
    adjustRullerForDPI(kStartDpi);

    // topLeftIconInit
    topLeftView_ = new TopLeftIconView(this);
    topLeftView_->setOwner(this);
    topLeftView_->setObjectName(QStringLiteral("topLeftView"));

    // previewViewInit
    previewImageView_ = new PreviewView(resourceFolder, this);
    previewImageView_->setOwner(this);
    previewImageView_->setObjectName(QStringLiteral("previewImageView"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    topLeftView_->setFixedSize(kRulerThickness, kRulerThickness);
    grid->addWidget(topLeftView_, 0, 0);
    grid->addWidget(hRulerView_, 0, 1);
    grid->addWidget(vRulerView_, 1, 0);
    grid->addWidget(previewImageView_, 1, 1);
    // Needs the rulers and the image view, so it comes after their creation.
    setViewSize({kPreviewViewWidth, kPreviewViewHeight});

    // Only configured here; the timer starts once there is an image to show.
    repaintTimer_.setInterval(kRepaintIntervalMs);
    QObject::connect(&repaintTimer_, &QTimer::timeout, this, [this] { showChangedRows(); });
}

void Previewer::setPreviewImageTrackingArea() { previewImageView_->setupTrackingAreaWithSize(areaBesideRulers()); }

void Previewer::setViewSize(QSize size) {
    hRulerView_->setFixedSize(size.width(), kRulerThickness);
    vRulerView_->setFixedSize(kRulerThickness, size.height());
    previewImageView_->setFixedSize(size);
    // The outer size is derived from the view: with rulers 20 thick, a 400 by 600 view would make
    // the pane 420 by 620. Fixing the parts without the whole would let the grid leave gaps.
    setFixedSize(kRulerThickness + size.width(), kRulerThickness + size.height());
}

scan::PreviewSize Previewer::areaBesideRulers() const {
    // Computed from the outer size less the rulers; after setViewSize it equals viewSize(), which
    // asks the image view itself.
    return {double(width() - vRulerView_->width()), double(height() - hRulerView_->height())};
}

scan::PreviewSize Previewer::viewSize() const {
    return {double(previewImageView_->width()), double(previewImageView_->height())};
}

// Image.

scan::PreviewBitmaps::Generation Previewer::drawImage(int64_t width, int64_t height) {
    const auto generation = bitmaps_.drawImage(width, height);
    viewShowsImage_ = true;
    // Must run on the widget's thread, since a QTimer can be started only from the thread it lives
    // in.
    repaintTimer_.start();
    return generation;
}

void Previewer::appendImage(const uint8_t* rows, uint32_t bytesPerRow, uint32_t rowCount, bool isRefreshDisplay) {
    // Uses whichever image is current at the time of the call. A caller whose rows may arrive
    // after a new drawImage should pass the generation it got from drawImage instead.
    appendImage(bitmaps_.generation(), rows, bytesPerRow, rowCount, isRefreshDisplay);
}

void Previewer::appendImage(scan::PreviewBitmaps::Generation generation, const uint8_t* rows, uint32_t bytesPerRow,
                            uint32_t rowCount, bool isRefreshDisplay) {
    // The rows are stored on the calling thread; only the widget work below is moved to the GUI
    // thread. Without a refresh request they wait for the next timer tick.
    bitmaps_.appendImage(generation, rows, bytesPerRow, rowCount);
    if (!isRefreshDisplay) return;
    if (onMainThread(this)) {
        updatePreviewImage();
    } else {
        // Queued with this object as context, so Qt drops the call if the widget is destroyed
        // before it runs.
        QMetaObject::invokeMethod(
            this, [this] { updatePreviewImage(); }, Qt::QueuedConnection);
    }
}

void Previewer::showChangedRows() {
    // Returning before takeChangedRows leaves the pending rows marked until the view shows an
    // image again.
    if (!viewShowsImage_) return;
    // The rows are taken before the generation is read, so an image replaced in between is noticed
    // as a new generation and copied whole, not patched with rows of the old one.
    const scan::ChangedRows rows = bitmaps_.takeChangedRows();
    const auto generation = bitmaps_.generation();
    if (generation != shownGeneration_) {
        shownGeneration_ = generation;
        previewImageView_->refreshImage(bitmaps_, {0, bitmaps_.height()});
    } else if (!rows.empty()) {
        previewImageView_->refreshImage(bitmaps_, rows);
    }
}

// Brings the view up to date at once instead of at the next tick.
void Previewer::flushPendingRows() { showChangedRows(); }

void Previewer::updateImageRepBuffer() { bitmaps_.updateImageRepBuffer(); }

void Previewer::updateImageRepBufferAndBufferAll() { bitmaps_.updateImageRepBufferAndBufferAll(); }

void Previewer::updatePreviewImage() {
    // Also brings back an image that resizePreviewer has hidden, as the bitmaps keep their data
    // there.
    viewShowsImage_ = true;
    shownGeneration_ = 0;  // copy it whole
    showChangedRows();
    if (bitmaps_.hasImage()) repaintTimer_.start();
}

void Previewer::setImageColorMode(int32_t mode) {
    // Stored even when there is no image yet; the rebuild and repaint below are needed only for
    // rows already present.
    bitmaps_.setColorMode(mode);
    if (bitmaps_.hasImage()) {
        updateImageRepBuffer();
        updatePreviewImage();
    }
}

void Previewer::updateAfterToneChange() {
    // The display buffer is rebuilt first; in the other order the view would copy pixels with the
    // old tone.
    updateImageRepBuffer();
    updatePreviewImage();
}

void Previewer::setColorMode(uint8_t mode, int32_t brightness, int32_t contrast, double gammaR, double gammaG,
                             double gammaB) {
    if (mode != kKeepColorMode) bitmaps_.setColorMode(mode);
    // Works on a copy and writes it back whole, so settings not given keep their values. A call
    // with mode 255, brightness -255, contrast 20 and gammas of -1 changes the contrast alone.
    scan::ToneSettings tone = bitmaps_.toneSettings();
    if (brightness >= kKeepToneBelow) tone.brightness = brightness;
    if (contrast >= kKeepToneBelow) tone.contrast = contrast;
    if (gammaR > kKeepGammaAtOrBelow) tone.gammaR = gammaR;
    if (gammaG > kKeepGammaAtOrBelow) tone.gammaG = gammaG;
    if (gammaB > kKeepGammaAtOrBelow) tone.gammaB = gammaB;
    bitmaps_.setToneSettings(tone);
    if (bitmaps_.hasImage()) updateAfterToneChange();
}

// No value means keep here: unlike in setColorMode, -255 is passed on as a brightness.
void Previewer::setBrightness(int32_t brightness) {
    scan::ToneSettings tone = bitmaps_.toneSettings();
    tone.brightness = brightness;
    bitmaps_.setToneSettings(tone);
    updateAfterToneChange();
}

void Previewer::setContrast(int32_t contrast) {
    scan::ToneSettings tone = bitmaps_.toneSettings();
    tone.contrast = contrast;
    bitmaps_.setToneSettings(tone);
    updateAfterToneChange();
}

// Sets the three channels despite its name; (1.8, -1, -1) changes red and keeps green and blue.
void Previewer::setGammaR(double r, double g, double b) {
    scan::ToneSettings tone = bitmaps_.toneSettings();
    if (r > kKeepGammaAtOrBelow) tone.gammaR = r;
    if (g > kKeepGammaAtOrBelow) tone.gammaG = g;
    if (b > kKeepGammaAtOrBelow) tone.gammaB = b;
    bitmaps_.setToneSettings(tone);
    updateAfterToneChange();
}

void Previewer::getGammaR(double& r, double& g, double& b) const {
    const scan::ToneSettings tone = bitmaps_.toneSettings();
    r = tone.gammaR;
    g = tone.gammaG;
    b = tone.gammaB;
}

void Previewer::clearImage() {
    // The timer and the flag go off before the bitmaps are emptied, so that a tick cannot put the
    // old picture back.
    repaintTimer_.stop();
    viewShowsImage_ = false;
    previewImageView_->removeImage();
    bitmaps_.clearImage();
    // Without this, restImage would bring the cleared image back from disk.
    deletePreviewTmpImage();
}

const std::filesystem::path& Previewer::previewTmpPath() {
    // The default path is looked up on first use and then kept, so saving, restoring and deleting
    // work on the same file.
    if (previewTmpPath_.empty()) previewTmpPath_ = scan::defaultPreviewImagePath();
    return previewTmpPath_;
}

void Previewer::deletePreviewTmpImage() { scan::deletePreviewImage(previewTmpPath()); }

void Previewer::restImage() {
    const auto saved = scan::loadPreviewImage(previewTmpPath());
    // With nothing saved, the current image stays as it is.
    if (!saved) return;
    const auto generation = drawImage(saved->width, saved->height);
    // The saved rows are packed at three bytes a pixel without padding, so a width of 100 gives
    // 300 bytes per row. The generation from drawImage ties them to the image just started.
    appendImage(generation, saved->rows.data(), saved->width * 3, saved->height, true);
    updateImageRepBufferAndBufferAll();
    updatePreviewImage();
}

void Previewer::saveImage() {
    // An empty preview leaves an earlier saved file untouched.
    if (!bitmaps_.hasImage()) return;
    scan::savePreviewImage(previewTmpPath(),
                           {uint32_t(bitmaps_.width()), uint32_t(bitmaps_.height()), bitmaps_.masterCopy()});
}

// Selection box.

void Previewer::createSelectedBoxWithInchSize(scan::PreviewSize inches, scan::PreviewPoint at) {
    previewImageView_->createSelectedBoxWithRect(
        scan::boxForInchSize(inches, at, areaBesideRulers(), previewPageSize()));
}

scan::PreviewPoint Previewer::originOnThePage(scan::PreviewSize inches, scan::PreviewPoint at) const {
    return scan::originInsideArea(inches, at, areaBesideRulers(), previewPageSize());
}

void Previewer::updateSelectedBoxSizeWithInchSize(scan::PreviewSize inches) {
    // The box's present top-left corner, in view points, is passed on as the wanted position, so
    // only the size is meant to change.
    const scan::PreviewRect box = getSelectedBoxRect();
    createSelectedBoxWithInchSize(inches, {box.x, box.y});
}

void Previewer::createSelectedBoxHorizontalCenterWithInchSize(scan::PreviewSize inches) {
    previewImageView_->createSelectedBoxWithRect(
        scan::boxForInchSizeCentredAcross(inches, areaBesideRulers(), previewPageSize()));
}

void Previewer::createSelectedBoxInRawRect(const scan::PreviewRect& rect) {
    // The rectangle is already in view points, so it is not scaled as in
    // createSelectedBoxWithRect.
    previewImageView_->createSelectedBoxWithRect(rect);
}

void Previewer::createSelectedBoxWithSize(scan::PreviewSize size) {
    // Converts page points to view points with one factor for both axes, which keeps the
    // proportions: at 0.5, a size of 200 by 100 becomes 100 by 50.
    const double k = scan::viewScaleForPagePoints(viewSize(), previewPageSize());
    previewImageView_->createSelectedBoxWithSize({size.width * k, size.height * k});
}

void Previewer::createSelectedBoxWithRect(const scan::PreviewRect& rect) {
    previewImageView_->createSelectedBoxWithRect(
        scan::scaled(rect, scan::viewScaleForPagePoints(viewSize(), previewPageSize())));
}

scan::PreviewRect Previewer::getSelectedBoxRect() const { return previewImageView_->model().getSelectedBoxRect(); }

scan::PreviewSize Previewer::getSelectedBoxINCHSize() const {
    return scan::boxInchSize(getSelectedBoxRect(), viewSize(), previewPageSize());
}

void Previewer::getSelectedBoxInProportion(double& fromX, double& fromY, double& toX, double& toY) const {
    const scan::PageProportion p = scan::boxProportion(getSelectedBoxRect(), viewSize());
    fromX = p.fromX;
    fromY = p.fromY;
    toX = p.toX;
    toY = p.toY;
}

double Previewer::getProportion() const {
    return scan::rulerProportion(vRulerView_->height(), hRulerView_->width(), previewPageSize());
}

void Previewer::setIsSelectedBoxRespondToMouse(bool respond) {
    previewImageView_->model().selectedBox().setIsSelectedBoxRespondToMouse(respond);
}

void Previewer::setSelectedBoxMaskType(uint8_t type) {
    previewImageView_->model().selectedBox().setSelectedBoxMaskType(type);
    // The mask is part of what the view paints, so the new type shows only after a repaint.
    previewImageView_->update();
}

uint8_t Previewer::selectedBoxMaskType() const {
    return previewImageView_->model().selectedBox().selectedBoxMaskType();
}

void Previewer::setHasSelectedBoxChanged(bool changed) { previewImageView_->model().setHasSelectedBoxChanged(changed); }

bool Previewer::hasSelectedBoxChanged() const { return previewImageView_->model().hasSelectedBoxChanged(); }

int32_t Previewer::changingEdge() const { return previewImageView_->model().selectedBox().changingEdge(); }

bool Previewer::isPreviewComplete() const {
    // The row must pass the bottom edge, not just reach it: in a view 600 high, 600 is not
    // complete and 601 is.
    return previewImageView_->model().stepUpRow() > previewImageView_->height();
}

// Page size, resolution and units.

void Previewer::resetPreviewerSize(scan::PreviewSize inches) { scan::setPreviewPageSize(inches); }
// Page size is kept outside the object, so resetPreviewerSize on one previewer changes it for the
// others too, and the rulers can ask without an instance.
scan::PreviewSize Previewer::previewPageSize() { return scan::previewPageSize(); }
float Previewer::getDefaultWidthInInches() { return float(scan::previewPageSize().width); }
float Previewer::getDefaultHeightInInches() { return float(scan::previewPageSize().height); }

void Previewer::adjustRullerForDPI(uint32_t dpi) {
    currentDPI_ = dpi;
    for (FlippedRulerView* ruler : {hRulerView_, vRulerView_}) {
        ruler->setCurrentDpi(dpi);
        // setCurrentDpi does not repaint, so the new scale would stay unseen without this.
        ruler->update();
    }
}

int Previewer::getMeasureUnitIndex(const std::string& unitName) { return scan::getMeasureUnitIndex(unitName); }

void Previewer::applyUnitToRulers() {
    const std::string name(topLeftView_->counter().unitName());
    hRulerView_->setMeasurementUnits(name);
    vRulerView_->setMeasurementUnits(name);
}

void Previewer::nextUnit() {
    // The counter moves first, because the title and the rulers both take the unit from it. No
    // callback runs here; the ruler's click handler calls processUnitChanged itself, so changes
    // made by code stay silent.
    topLeftView_->increaseClickCount();
    topLeftView_->updateTitle();
    applyUnitToRulers();
}

int Previewer::getCurrentUnitIndex() const { return topLeftView_->counter().unitIndex(); }

void Previewer::changeUnitTo(const std::string& unitName) {
    // Sets the counter up so that the step made by nextUnit lands on the named unit.
    topLeftView_->counter().prepareChangeTo(unitName);
    nextUnit();
}

void Previewer::resizePreviewer(QSize size, scan::PreviewSize realInches) {
    // The page size comes first, since the ruler scales and the box conversions are computed from
    // it.
    resetPreviewerSize(realInches);
    resize(size.width() - kResizeInset, size.height() - kResizeInset);
    adjustRullerForDPI(uint32_t(currentDPI_));
    // Hides the picture but keeps the bitmaps. A running timer does no harm, as showChangedRows
    // returns while this is false.
    viewShowsImage_ = false;
    previewImageView_->removeImage();
    // Two added here and one more in nextUnit make a full round of the three units, so the unit
    // stays the same while title and rulers are refreshed: a count of 1 ends at 4.
    topLeftView_->setClickCount(topLeftView_->getClickCount() + 2);
    nextUnit();
    update();
}

// Callbacks.

void Previewer::registerSender(uint8_t event, std::function<void()> callback) {
    // There is one slot per event, so a later registration replaces the earlier one, and an event
    // number beyond the slots is ignored.
    if (event < callbacks_.size()) callbacks_[event] = std::move(callback);
}

void Previewer::removeAllCallback() {
    for (auto& callback : callbacks_) callback = nullptr;
}

void Previewer::processSelectedBoxChanged() {
    const auto& changed = callbacks_[kBoxChangedEvent];
    const auto& moved = callbacks_[kBoxMovedEvent];
    // Exactly one kind of event is considered. If the box has changed but no callback is set for
    // that, the moved callback is not run in its place. The flag is only read here, not reset.
    if (hasSelectedBoxChanged()) {
        if (changed) changed();
    } else if (moved) {
        moved();
    }
}

void Previewer::processUnitChanged() {
    if (const auto& callback = callbacks_[kUnitChangedEvent]) callback();
}

// Automatic crop.

void Previewer::autocrop() {
    // A copy, so the edge search does not depend on the bitmaps staying unchanged while it runs.
    std::vector<uint8_t> gray = bitmaps_.grayCopy();
    if (gray.empty()) return;
    const int64_t w = bitmaps_.width(), h = bitmaps_.height();
    // Size and pixels are fetched in separate calls, so they are checked against each other: 100
    // by 80 needs 24000 bytes, three per pixel even for grey. A mismatch would make the search
    // read past the buffer.
    if (gray.size() != size_t(w * h * 3)) return;  // replaced meanwhile
    const scan::AutocropEdges edges = scan::findDocumentEdges({gray.data(), w, h, size_t(w) * 3});
    // The edges are found in image pixels, turned into page points here and into view points by
    // createSelectedBoxWithRect.
    createSelectedBoxWithRect(scan::autocropBoxInPagePoints(edges, w, h, previewPageSize()));
    // Set before the notification, so that processSelectedBoxChanged reports a change and not a
    // mere move.
    setHasSelectedBoxChanged(true);
    processSelectedBoxChanged();
}

// Pointer marks.

void Previewer::moveRulerMarks(QPoint position) {
    // The offset turns a position in this widget into one along the rulers: with an offset of 20,
    // a pointer at 120 puts the mark at 100. Positions left of or above the offset give negative
    // values, which are passed on unclamped.
    const double x = position.x() - kRulerMarkOffset, y = position.y() - kRulerMarkOffset;
    hRulerView_->moveRulerlineFromLocation(xRulerLoc_, x);
    vRulerView_->moveRulerlineFromLocation(yRulerLoc_, y);
    xRulerLoc_ = x;
    yRulerLoc_ = y;
}

void Previewer::mousePressEvent(QMouseEvent* event) {
    imaging::imagingDebugLog(" Get mouse");
    moveRulerMarks(event->position().toPoint());
}

void Previewer::mouseMoveEvent(QMouseEvent* event) { moveRulerMarks(event->position().toPoint()); }

}  // namespace lumetor::scanwindow
