/*
 * Draws a supply level as a bar stretched over part of a ticked box, or the image alone in label
 * mode. The row setup refreshes the shared fields before each paint and size request, and
 * drawWithFrame then works from those fields. The two free functions turn device percents and
 * toner levels into the fraction that setLevelValue takes.
 */
#include "QZLevelIndicatorCell.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lumetor::ui {

namespace {

constexpr qreal kLabelOpacity = 0.97;
constexpr qreal kBarOpacity = 0.87;
constexpr qreal kBoxInset = 2.0;  // above and below the box
constexpr qreal kTickWidth = 0.5;
constexpr qreal kBarInset = 1.0;  // left of the bar, and half its trim
const QColor kBoxFill = QColor::fromRgbF(0.05f, 0.05f, 0.05f, 0.05f);
const QColor kBoxStroke = QColor::fromRgbF(0.15f, 0.15f, 0.15f, 0.35f);

}  // namespace

QZLevelIndicatorCell::QZLevelIndicatorCell(const QImage& image, QObject* parent)
    : QStyledItemDelegate(parent), image_(image) {}

void QZLevelIndicatorCell::drawWithFrame(QPainter& painter, const QRectF& frame) const {
    // Clamped for this drawing only, so a narrow column does not shrink the
    // bar for every later, wider one.
    const qreal room = frame.width() - 2 * gapWidth_;
    // With the defaults, a frame 120 wide leaves 120 - 2 * 20 = 80, so the box is 80 instead of
    // 100. At 40 or less there is no room and nothing is drawn.
    const qreal width = std::min<qreal>(indicatorWidth_, room);
    if (width <= 0) return;

    painter.save();
    // Label mode ignores the level and the box inset: the image fills the full frame height.
    if (isLabel_) {
        if (!image_.isNull()) {
            painter.setOpacity(kLabelOpacity);
            painter.drawImage(QRectF(frame.x() + gapWidth_, frame.y(), width, frame.height()), image_);
        }
        painter.restore();
        return;
    }

    const QRectF box(frame.x() + gapWidth_, frame.y() + kBoxInset, width, frame.height() - 2 * kBoxInset);
    // Rows of 4 units or less leave no box after the insets. This exit must restore the painter as
    // well, to match the save above.
    if (box.height() <= 0) {
        painter.restore();
        return;
    }
    painter.fillRect(box, kBoxFill);
    painter.setPen(QPen(kBoxStroke, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    // Ticks stand at 25, 50 and 75 in a box 100 wide, and stop one unit short of its top and
    // bottom.
    for (const qreal quarter : {0.25, 0.50, 0.75})
        painter.drawRect(QRectF(box.x() + width * quarter, box.y() + 1, kTickWidth, box.height() - 2));

    // A level of 0 (or one too small to show) draws no bar at all.
    const qreal barWidth = levelValue_ * width - 2 * kBarInset;
    // Level 0.5 in a box 100 wide gives 50 - 2 = 48. A full bar is 98, which leaves one unit free
    // at each side. At 0.02 or below nothing is left to draw.
    if (barWidth > 0 && !image_.isNull()) {
        painter.setOpacity(kBarOpacity);
        painter.drawImage(QRectF(box.x() + kBarInset, box.y(), barWidth, box.height()), image_);
    }
    painter.restore();
}

void QZLevelIndicatorCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (rowSetup_) rowSetup_(const_cast<QZLevelIndicatorCell&>(*this), index);
    // The base class does not paint here, so the cell shows no text or selection highlight of its
    // own.
    drawWithFrame(*painter, option.rect);
}

QSize QZLevelIndicatorCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (rowSetup_) rowSetup_(const_cast<QZLevelIndicatorCell&>(*this), index);
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    // The defaults ask for 100 + 2 * 20 = 140, the width at which drawWithFrame no longer shrinks
    // the box.
    return {std::max(base.width(), int(std::ceil(indicatorWidth_ + 2 * gapWidth_))), base.height()};
}

// Matches exact values without rounding: 30 gives 0, not 0.25.
float levelFractionForPercent(int percent) {
    switch (percent) {
    case 10: return 0.1f;
    case 25: return 0.25f;
    case 50: return 0.5f;
    case 75: return 0.75f;
    case 100: return 1.0f;
    default: return 0.0f;
    }
}

// Levels 1 to 5 are the same steps as 10, 25, 50, 75 and 100 percent, so level 3 gives 0.5.
float levelFractionForTonerLevel(int level) {
    switch (level) {
    case 1: return 0.1f;
    case 2: return 0.25f;
    case 3: return 0.5f;
    case 4: return 0.75f;
    case 5: return 1.0f;
    default: return 0.0f;
    }
}

}  // namespace lumetor::ui
