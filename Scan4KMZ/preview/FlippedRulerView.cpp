/*
 * Paints a ruler afresh on each paint event: background, marks with their digits, border, then the
 * translucent pointer on top. Nothing of the scale is cached; currentScale() derives it from the
 * unit name, the resolution, the shared page size and the widget's own length. Setting the unit or
 * moving the pointer therefore only stores a value and schedules a repaint. A click goes through
 * the owner, which steps the unit and hands the new name back to both rulers.
 */
#include "FlippedRulerView.h"

#include "ImagingLog.h"
#include "Previewer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace lumetor::scanwindow {

namespace {

using scan::RulerOrientation;

const QColor kRulerBackground = QColor::fromRgbF(0.95f, 0.95f, 0.95f);
const QColor kBorderColour = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
const QColor kVernierStroke = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
const QColor kVernierFill = QColor::fromRgbF(0.6f, 0.6f, 0.6f, 0.3f);
constexpr double kVernierTip = 10;
constexpr double kVernierHalfBase = 5;
constexpr int kLabelPointSize = 8;
constexpr double kLabelCellWidth = 8;
constexpr double kLabelCellHeight = 11;
// Labels: the vertical ruler's start one point below the mark; the horizontal's three points above the ruler.
constexpr double kVerticalLabelOffset = 1;
constexpr double kHorizontalLabelY = -3;

}  // namespace

FlippedRulerView::FlippedRulerView(RulerOrientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation) {
    setAccessibleName(QString::fromStdString(unitName_));
    setAccessibleDescription(orientation == RulerOrientation::Vertical ? QStringLiteral("vertical ruler")
                                                                       : QStringLiteral("horizontal ruler"));
}

// The unit name is also the accessible name, so both change together; the scale follows at the
// next paint.
void FlippedRulerView::setMeasurementUnits(const std::string& unitName) {
    unitName_ = unitName;
    setAccessibleName(QString::fromStdString(unitName_));
    update();
}

// The old position is not needed, since update() repaints the whole widget and so wipes the
// previous mark.
void FlippedRulerView::moveRulerlineFromLocation(double /*from*/, double to) {
    vernierLoc_ = to;
    update();
}

// Length runs along the scale and thickness across it, which lets outputScale() work without
// knowing which is width and which is height.
double FlippedRulerView::length() const { return orientation_ == RulerOrientation::Vertical ? height() : width(); }
double FlippedRulerView::thickness() const { return orientation_ == RulerOrientation::Vertical ? width() : height(); }

// The page side must match the orientation: height for the vertical ruler, width for the
// horizontal one. The page size is shared state read at call time, so a new page size shows only
// once the ruler is repainted.
scan::RulerScale FlippedRulerView::currentScale() const {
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
}

void FlippedRulerView::outputScale(QPainter& painter) const {
    const scan::RulerScale scale = currentScale();
    const bool vertical = orientation_ == RulerOrientation::Vertical;
    const double across = thickness();
    // Maps (along, across) to widget coordinates, so the loop below serves both orientations.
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
        // Minor ticks cover the far half of the thickness and split the step evenly. If
        // kMinorTicks were 4 and the step 100, they would fall 20, 40, 60 and 80 after the mark.
        for (int n = 1; n <= scan::kMinorTicks; ++n)
            line(mark.position + scale.step * n / (scan::kMinorTicks + 1), across / 2, across);
        outputNumber(
            painter, mark.label,
            vertical ? QPointF(0, mark.position + kVerticalLabelOffset) : QPointF(mark.position, kHorizontalLabelY));
    }
}

// Draws digit by digit, because labelDigits() places each one separately for the orientation. The
// font and black pen stay set on the painter, so callers must set their own pen afterwards.
void FlippedRulerView::outputNumber(QPainter& painter, int64_t number, QPointF at) const {
    QFont font = painter.font();
    font.setPointSize(kLabelPointSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const scan::LabelDigit& digit : scan::labelDigits(number, at.x(), at.y(), orientation_)) {
        painter.drawText(QRectF(digit.x, digit.y, kLabelCellWidth, kLabelCellHeight), Qt::AlignLeft | Qt::AlignTop,
                         QString::number(digit.digit));
    }
}

void FlippedRulerView::outputBorder(QPainter& painter) const {
    painter.setPen(QPen(kBorderColour, 0));
    if (orientation_ == RulerOrientation::Vertical) {
        painter.drawLine(QPointF(width() - 1, 0), QPointF(width() - 1, height()));
    } else {
        painter.drawLine(QPointF(0, height() - 1), QPointF(width(), height() - 1));
    }
}

// The triangle has its base on the outer edge and its tip pointing toward the preview. For a
// vertical ruler with the mark at 50 the corners are (10, 50), (0, 55) and (0, 45).
void FlippedRulerView::outputVernier(QPainter& painter) const {
    const double v = vernierLoc_;
    QPainterPath path;
    if (orientation_ == RulerOrientation::Vertical) {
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
    event->accept();
    // The unit is stepped before the callback runs, so a listener that asks for the current unit
    // gets the new one. Without an owner the click does nothing.
    if (owner_) {
        owner_->nextUnit();
        owner_->processUnitChanged();
    }
}

}  // namespace lumetor::scanwindow
