/*
 * Keeps its own copy of the display image and paints it in layers: image, white cover, then
 * selection box. Mouse events are converted to view points and given to the model, whose answer
 * decides whether to repaint; the cursor is then synchronised with the box and the pointer
 * position passed to the owner for the ruler marks. Box changes travel the other way, from the
 * model through the constructor's callback to the owner.
 */
#include "PreviewView.h"

#include "ImagingLog.h"
#include "Previewer.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstring>

namespace lumetor::scanwindow {

namespace {

constexpr qreal kDash = 5;
constexpr qreal kMaskAlpha = 0.15;

scan::PreviewPoint pointOf(const QPointF& p) { return {p.x(), p.y()}; }
QRectF rectOf(const scan::PreviewRect& r) { return QRectF(r.x, r.y, r.width, r.height); }

}  // namespace

PreviewView::PreviewView(const QString& resourceFolder, QWidget* parent)
    : QWidget(parent),
      model_([this] {
          // The owner is set after construction, so the callback has to tolerate its absence.
          if (owner_) owner_->processSelectedBoxChanged();
      }),
      cursors_(resourceFolder) {
    setAccessibleName(QStringLiteral("Preview image"));
    setAccessibleDescription(QStringLiteral("preview image with the selection box"));
}

void PreviewView::createSelectedBoxWithRect(const scan::PreviewRect& rect) {
    model_.createSelectedBoxWithRect(rect);
    update();
}

void PreviewView::createSelectedBoxWithSize(scan::PreviewSize size) {
    model_.createSelectedBoxWithSize(size);
    update();
}

void PreviewView::createMinSelectedBox() {
    model_.createMinSelectedBox();
    update();
}

void PreviewView::setupTrackingAreaWithSize(scan::PreviewSize size) {
    // Without tracking Qt sends move events only while a button is held, and hovering would change
    // neither the cursor nor the ruler marks.
    setMouseTracking(true);
    imaging::imagingDebugLog("%.0f, %.0f", size.width, size.height);
    model_.setupTrackingAreaWithSize(size);
}

void PreviewView::resizeWithFrame(const QRect& frame) {
    setGeometry(frame);
    setupTrackingAreaWithSize({double(frame.width()), double(frame.height())});
}

void PreviewView::refreshImage(const scan::PreviewBitmaps& bitmaps, scan::ChangedRows rows) {
    bitmaps.readDisplay([&](const scan::BitmapView& display) {
        if (!display.data) {
            image_ = QImage();
            return;
        }
        const QSize size(int(display.width), int(display.height));
        // A new size means a new, uninitialised QImage, so the requested range is widened to all
        // rows.
        if (image_.size() != size) {
            image_ = QImage(size, QImage::Format_RGB888);
            rows = {0, display.height};
        }
        const size_t rowBytes = size_t(display.width) * 3;
        // The range is half-open and clamped to the image. Rows are copied one at a time because
        // the strides differ: QImage aligns scan lines to 4 bytes, so a 10 pixel row holds 30
        // bytes of pixels in a 32 byte line.
        for (int64_t y = std::max<int64_t>(rows.from, 0); y < std::min(rows.to, display.height); ++y)
            std::memcpy(image_.scanLine(int(y)), display.data + size_t(y) * display.bytesPerRow, rowBytes);
    });
    update();
}

void PreviewView::removeImage() {
    image_ = QImage();
    update();
}

QRectF PreviewView::imageRect() const {
    if (image_.isNull()) return {};
    // The cap of 1.0 prevents enlarging. An 800 x 300 image in a 400 x 300 view gets scale 0.5 and
    // is drawn at 400 x 150.
    const double scale = std::min({1.0, double(width()) / image_.width(), double(height()) / image_.height()});
    return QRectF(0, 0, image_.width() * scale, image_.height() * scale);
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The cover is advanced before stepUpRow() is read below, so this paint already shows its new
    // position.
    model_.advanceCover();
    if (!image_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageRect(), image_);
    }
    const int cover = model_.stepUpRow();
    if (cover < height()) painter.fillRect(QRect(0, cover, width(), height() - cover), Qt::white);
    paintBox(painter);
}

void PreviewView::paintBox(QPainter& painter) const {
    const scan::SelectedBox& box = model_.selectedBox();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const scan::PreviewRect& mask : box.maskRects())
        painter.fillRect(rectOf(mask), QColor::fromRgbF(0, 0, 0, kMaskAlpha));
    const QRectF outline = rectOf(box.outlineRect());
    // White dashes, then black dashes in their gaps.
    for (const auto& [colour, offset] : {std::pair{QColor(Qt::white), 0.0}, std::pair{QColor(Qt::black), kDash}}) {
        // Dash lengths count in pen widths, so width 1 makes them 5 pixels. The offset of one dash
        // starts the black pattern in its gap: white covers 0 to 5, black 5 to 10.
        QPen pen(colour, 1);
        pen.setDashPattern({kDash, kDash});
        pen.setDashOffset(offset);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(outline);
    }
    painter.restore();
}

void PreviewView::passPointerToOwner(const QPointF& position) {
    // The owner expects its own coordinates; mapTo() requires it to be an ancestor of this view.
    if (owner_) owner_->moveRulerMarks(mapTo(owner_, position.toPoint()));
}

void PreviewView::showBoxCursor() {
    const scan::BoxCursor wanted = model_.selectedBox().cursor();
    // shownCursor_ starts as Arrow, the widget's default, so setCursor() runs only on a real
    // change.
    if (wanted == shownCursor_) return;
    shownCursor_ = wanted;
    setCursor(cursors_.cursorFor(wanted));
}

void PreviewView::mousePressEvent(QMouseEvent* event) {
    imaging::imagingDebugLog(" Get mouse");
    model_.mouseDown(pointOf(event->position()));
    showBoxCursor();
    passPointerToOwner(event->position());
}

void PreviewView::mouseMoveEvent(QMouseEvent* event) {
    const scan::PreviewPoint point = pointOf(event->position());
    if (event->buttons() & Qt::LeftButton) {
        // With the box locked, a left drag ends here: the cursor and the ruler marks stay as they
        // are too.
        if (!model_.selectedBox().getIsSelectedBoxRespondToMouse()) return;
        if (model_.mouseDragged(point)) update();
    } else {
        // Moves with no button, or with only other buttons held, count as hovering.
        model_.mouseMoved(point);
    }
    showBoxCursor();
    passPointerToOwner(event->position());
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event) {
    if (model_.mouseUp(pointOf(event->position()))) update();
    showBoxCursor();
}

void PreviewView::enterEvent(QEnterEvent*) {
    model_.mouseEntered();
    showBoxCursor();
}

void PreviewView::leaveEvent(QEvent*) {
    model_.mouseExited();
    showBoxCursor();
}

}  // namespace lumetor::scanwindow
