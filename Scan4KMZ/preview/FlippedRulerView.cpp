/*
 * Paints one ruler strip beside the preview and turns a click on it into a unit change. The tick
 * scale and the number boxes are worked out afresh from the unit, resolution, page side and widget
 * size on each paint, so setters only store a value and ask for a repaint. currentScale feeds both
 * outputScale and labels, which keeps ticks and numbers in step. A click goes to the owning
 * previewer, which then sets the new unit on both rulers.
 */
#include "FlippedRulerView.h"

#include "ImagingLog.h"
#include "Previewer.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace lumetor::scanwindow {

namespace {

using scan::RulerOrientation;

const QColor kRulerBackground = QColor::fromRgbF(0.95f, 0.95f, 0.95f);
const QColor kBorderColour = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
const QColor kVernierStroke = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
// Mostly transparent, so ticks under the pointer mark stay visible.
const QColor kVernierFill = QColor::fromRgbF(0.6f, 0.6f, 0.6f, 0.3f);
constexpr double kVernierTip = 10;
constexpr double kVernierHalfBase = 5;
// 8 points of the original desktop, one device-independent pixel each.
constexpr int kLabelPixelSize = 8;

}  // namespace

FlippedRulerView::FlippedRulerView(RulerOrientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    // The accessible name carries the unit and the description the direction; setMeasurementUnits
    // must keep the name in step with unitName_.
    setAccessibleName(QString::fromStdString(unitName_));
    setAccessibleDescription(orientation == RulerOrientation::Vertical ? QStringLiteral("vertical ruler")
                                                                       : QStringLiteral("horizontal ruler"));
}

void FlippedRulerView::setMeasurementUnits(const std::string& unitName) {
    unitName_ = unitName;
    setAccessibleName(QString::fromStdString(unitName_));
    update();
}

// The old position is not needed, because update() repaints the whole ruler and so removes the old
// mark.
void FlippedRulerView::moveRulerlineFromLocation(double /*from*/, double to) {
    vernierLoc_ = to;
    update();
}

// Length runs along the measured page side and thickness across it; the drawing code relies on
// this pair to treat both orientations alike.
double FlippedRulerView::length() const { return orientation_ == RulerOrientation::Vertical ? height() : width(); }
double FlippedRulerView::thickness() const { return orientation_ == RulerOrientation::Vertical ? width() : height(); }

scan::RulerScale FlippedRulerView::currentScale() const {
    // The page size is shared rather than taken from owner_, so a ruler without an owner still has
    // a scale. A change of page size or resolution shows only after a repaint, which the caller
    // must request, as setCurrentDpi merely stores its value.
    const scan::PreviewSize page = Previewer::previewPageSize();
    const double pageInches = orientation_ == RulerOrientation::Vertical ? page.height : page.width;
    return scan::rulerScale(unitName_, pageInches, length(), 0, curDpi_);
}

void FlippedRulerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kRulerBackground);
    outputScale(painter);
    outputBorder(painter);
    outputVernier(painter);
    // The numbers go on top, so that the pointer mark resting on 0 leaves it readable.
    outputNumbers(painter);
}

QFont FlippedRulerView::labelFont() const {
    QFont font = this->font();
    // Set in pixels rather than points, so the label height does not depend on the screen's font
    // resolution.
    font.setPixelSize(kLabelPixelSize);
    return font;
}

std::vector<FlippedRulerView::Label> FlippedRulerView::labels() const {
    const QFontMetricsF metrics(labelFont());
    // Digits stand on the baseline and reach cap height; they sit centred in the
    // half of the ruler that the minor ticks leave free.
    const double across = metrics.capHeight();
    // With a thickness of 30 and a cap height of 6 this gives (15 - 6) / 2 = 4.5, so digits cover
    // 4.5 to 10.5 and the minor ticks start at 15. On a very thin ruler the result is held at 0
    // instead of leaving the widget.
    const double top = std::max(0.0, (thickness() / 2 - across) / 2);
    std::vector<Label> out;
    // Measured in the font that outputNumbers paints with; a different font there would make the
    // boxes disagree with the drawn digits.
    const auto textLength = [&](int64_t number) { return metrics.horizontalAdvance(QString::number(number)); };
    for (const scan::RulerLabel& label : scan::layoutLabels(currentScale(), length(), textLength)) {
        const QRectF box = orientation_ == RulerOrientation::Vertical ? QRectF(top, label.along, across, label.length)
                                                                      : QRectF(label.along, top, label.length, across);
        out.push_back({QString::number(label.number), box});
    }
    return out;
}

void FlippedRulerView::outputScale(QPainter& painter) const {
    const scan::RulerScale scale = currentScale();
    const bool vertical = orientation_ == RulerOrientation::Vertical;
    const double across = thickness();
    const auto line = [&](double along, double from, double to) {
        if (vertical) {
            painter.drawLine(QPointF(from, along), QPointF(to, along));
        } else {
            painter.drawLine(QPointF(along, from), QPointF(along, to));
        }
    };
    for (const scan::RulerMark& mark : scale.marks) {
        // A pen of width 0 is cosmetic in Qt: one pixel wide under any transform.
        painter.setPen(QPen(mark.first ? Qt::black : Qt::red, 0));
        line(mark.position, 0, across);
        painter.setPen(QPen(Qt::black, 0));
        // Dividing by one more than the tick count keeps the last minor tick off the next mark:
        // four ticks in a step of 50 would fall at 10, 20, 30 and 40.
        for (int n = 1; n <= scan::kMinorTicks; ++n)
            line(mark.position + scale.step * n / (scan::kMinorTicks + 1), across / 2, across);
    }
}

void FlippedRulerView::outputNumbers(QPainter& painter) const {
    painter.setFont(labelFont());
    for (const Label& label : labels()) {
        // Each label moves the origin, so the state is restored after it; otherwise the shifts and
        // turns would add up.
        painter.save();
        if (orientation_ == RulerOrientation::Vertical) {
            // Turned a quarter to the left, read from the bottom up as on a drawing board.
            painter.translate(label.box.right(), label.box.bottom());
            painter.rotate(-90);
        } else {
            painter.translate(label.box.left(), label.box.bottom());
        }
        // A one-pixel ring of the ruler's grey first, so that the pointer mark
        // passing over a number (or resting on 0) never cuts through its digits.
        painter.setPen(kRulerBackground);
        // The offsets are symmetric, so the ring looks the same after the quarter turn.
        for (const QPointF ring : {QPointF(-1, -1), QPointF(0, -1), QPointF(1, -1), QPointF(-1, 0), QPointF(1, 0),
                                   QPointF(-1, 1), QPointF(0, 1), QPointF(1, 1)})
            painter.drawText(ring, label.text);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(0, 0), label.text);
        painter.restore();
    }
}

void FlippedRulerView::outputBorder(QPainter& painter) const {
    painter.setPen(QPen(kBorderColour, 0));
    if (orientation_ == RulerOrientation::Vertical) {
        // One pixel inside the widget, since a line at width() would fall outside and be clipped.
        painter.drawLine(QPointF(width() - 1, 0), QPointF(width() - 1, height()));
    } else {
        painter.drawLine(QPointF(0, height() - 1), QPointF(width(), height() - 1));
    }
}

void FlippedRulerView::outputVernier(QPainter& painter) const {
    const double v = vernierLoc_;
    QPainterPath path;
    if (orientation_ == RulerOrientation::Vertical) {
        // At v = 100 the tip lies 10 into the ruler at 100, and the base spans 95 to 105 on the
        // outer edge.
        path.moveTo(kVernierTip, v);
        path.lineTo(0, v + kVernierHalfBase);
        path.lineTo(0, v - kVernierHalfBase);
    } else {
        path.moveTo(v, kVernierTip);
        path.lineTo(v + kVernierHalfBase, 0);
        path.lineTo(v - kVernierHalfBase, 0);
    }
    path.closeSubpath();
    painter.setPen(QPen(kVernierStroke, 0));
    painter.setBrush(kVernierFill);
    painter.drawPath(path);
}

void FlippedRulerView::mousePressEvent(QMouseEvent* event) {
    imaging::imagingDebugLog("----FlippedRulerView get Control-----");
    // Accepting ends the press here, so it does not reach the parent, whose own handler would move
    // the pointer marks.
    event->accept();
    if (owner_) {
        // The unit changes first, so that the callback run by processUnitChanged already finds the
        // new one.
        owner_->nextUnit();
        owner_->processUnitChanged();
    }
}

}  // namespace lumetor::scanwindow
