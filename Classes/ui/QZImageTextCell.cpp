#include "QZImageTextCell.h"

#include <QPainter>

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
    if (rowSetup_) rowSetup_(const_cast<QZImageTextCell&>(*this), index);
    QStyleOptionViewItem textOption = option;
    if (!image_.isNull()) {
        const QRect slice(option.rect.x(), option.rect.y(), image_.width() + kImageGap, option.rect.height());
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>()) painter->fillRect(slice, background.value<QBrush>());
        painter->drawImage(QRect(slice.x() + kImageGap, slice.y(), image_.width(), image_.height()), image_);
        textOption.rect.setLeft(slice.right() + 1);
    }
    QStyledItemDelegate::paint(painter, textOption, index);
}

}  // namespace lumetor::ui
