#pragma once
// A text cell with an image before its text, as an item delegate. The text is
// always drawn as plain text: cells show printer texts (names, job names).

#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

namespace lumetor::ui {

class QZImageTextCell : public QStyledItemDelegate {
public:
    // Sets the image for the row about to be drawn.
    using RowSetup = std::function<void(QZImageTextCell& cell, const QModelIndex& index)>;

    explicit QZImageTextCell(QObject* parent = nullptr);

    void setImage(const QImage& image) { image_ = image; }
    const QImage& image() const { return image_; }
    void setRowSetup(RowSetup setup) { rowSetup_ = std::move(setup); }
    // A new cell with the same image and row setup.
    QZImageTextCell* copy(QObject* parent = nullptr) const;

    // The image sits centred in the height of its row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The text's room and the image's slice beside it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QImage image_;
    RowSetup rowSetup_;
};

}  // namespace lumetor::ui
