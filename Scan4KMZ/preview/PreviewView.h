#pragma once
// The image view inside the previewer: the preview image at its top-left corner,
// scaled down to fit, the white cover over rows not yet scanned, and the selection
// box with its dashed outline and darkened surround. Mouse events go to the view's
// model; the widget paints and shows the cursor the box asks for.

#include "PreviewBitmaps.h"
#include "PreviewCursors.h"
#include "PreviewViewModel.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace lumetor::scanwindow {

class Previewer;

class PreviewView : public QWidget {
public:
    PreviewView(const QString& resourceFolder, QWidget* parent = nullptr);

    void setOwner(Previewer* owner) { owner_ = owner; }
    scan::PreviewViewModel& model() { return model_; }
    const scan::PreviewViewModel& model() const { return model_; }

    // Box operations in view points; each redraws.
    void createSelectedBoxWithRect(const scan::PreviewRect& rect);
    void createSelectedBoxWithSize(scan::PreviewSize size);
    void createMinSelectedBox();
    void setupTrackingAreaWithSize(scan::PreviewSize size);
    void resizeWithFrame(const QRect& frame);

    // Copies the rows that changed from the bitmaps' display image (all of it when
    // the image was replaced) and repaints them; run on the main thread.
    void refreshImage(const scan::PreviewBitmaps& bitmaps, scan::ChangedRows rows);
    // Shows no image until the next refresh.
    void removeImage();
    bool hasImage() const { return !image_.isNull(); }
    const QImage& image() const { return image_; }
    // Where the image is drawn: top-left, scaled down to fit the view.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void passPointerToOwner(const QPointF& position);
    void showBoxCursor();
    void paintBox(QPainter& painter) const;

    Previewer* owner_ = nullptr;  // not owned
    scan::PreviewViewModel model_;
    PreviewCursors cursors_;
    QImage image_;
    scan::BoxCursor shownCursor_ = scan::BoxCursor::Arrow;
};

}  // namespace lumetor::scanwindow
