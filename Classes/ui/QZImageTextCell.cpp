/*
 * Draws an image slice at the left of a cell and lets Qt's delegate draw the text in what remains.
 * One cell object serves many rows, so paint and sizeHint both run the row setup first and then
 * work from the image it left.
 */
#include "QZImageTextCell.h"

#include <QPainter>

#include <algorithm>

namespace lumetor::ui {

namespace {

constexpr int kImageGap = 3;  // before the image, and so the slice width

}  // namespace

QZImageTextCell::QZImageTextCell(QObject* parent) : QStyledItemDelegate(parent) {}

QZImageTextCell* QZImageTextCell::copy(QObject* parent) const {
    auto* cell = new QZImageTextCell(parent);
    cell->image_ = image_;
    cell->rowSetup_ = rowSetup_;
    return cell;
}

void QZImageTextCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The cast lets the setup change the cell inside a const method. The image stays from row to
    // row, so a setup must also clear it for rows without one.
    if (rowSetup_) rowSetup_(const_cast<QZImageTextCell&>(*this), index);
    QStyleOptionViewItem textOption = option;
    if (!image_.isNull()) {
        const QRect slice(option.rect.x(), option.rect.y(), image_.width() + kImageGap, option.rect.height());
        const QVariant background = index.data(Qt::BackgroundRole);
        // The base class gets a narrowed rectangle, so the row's background under the slice is
        // filled here.
        if (background.canConvert<QBrush>()) painter->fillRect(slice, background.value<QBrush>());
        const int top = slice.y() + (slice.height() - image_.height()) / 2;
        painter->drawImage(QRect(slice.x() + kImageGap, top, image_.width(), image_.height()), image_);
        // right() is the last pixel inside: a 16-pixel image at x 0 makes a slice of 19, right()
        // is 18, and the text starts at 19.
        textOption.rect.setLeft(slice.right() + 1);
    }
    QStyledItemDelegate::paint(painter, textOption, index);
}

QSize QZImageTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (rowSetup_) rowSetup_(const_cast<QZImageTextCell&>(*this), index);
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!image_.isNull()) {
        size.rwidth() += image_.width() + kImageGap;
        size.setHeight(std::max(size.height(), image_.height()));
    }
    return size;
}

}  // namespace lumetor::ui
