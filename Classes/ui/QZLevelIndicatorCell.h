#pragma once
// The supply-level bar of the status tables, as an item delegate: a faint box
// with quarter ticks and the cell's image stretched over the filled part, or,
// in label mode, the cell's image alone (the scale row).

#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

namespace lumetor::ui {

class QZLevelIndicatorCell : public QStyledItemDelegate {
public:
    // Sets the cell's fields for the row about to be drawn.
    using RowSetup = std::function<void(QZLevelIndicatorCell& cell, const QModelIndex& index)>;

    explicit QZLevelIndicatorCell(const QImage& image, QObject* parent = nullptr);

    void setLevelValue(float value) { levelValue_ = value; }
    void setIndicatorWidth(float width) { indicatorWidth_ = width; }
    void setGapWidth(float width) { gapWidth_ = width; }
    void setLabel(bool label) { isLabel_ = label; }
    void setImage(const QImage& image) { image_ = image; }
    void setRowSetup(RowSetup setup) { rowSetup_ = std::move(setup); }
    float levelValue() const { return levelValue_; }
    float indicatorWidth() const { return indicatorWidth_; }
    float gapWidth() const { return gapWidth_; }
    bool isLabel() const { return isLabel_; }
    const QImage& image() const { return image_; }

    // Draws the cell into `frame` with the current fields. The box is never
    // wider than the frame leaves room for; the indicator width itself is kept.
    void drawWithFrame(QPainter& painter, const QRectF& frame) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Room for the row's box and its gaps, so a column sized to its contents shows the whole bar.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    float levelValue_ = 0.63f;
    float indicatorWidth_ = 100.0f;
    float gapWidth_ = 20.0f;
    bool isLabel_ = false;
    QImage image_;
    RowSetup rowSetup_;
};

// The bar fraction of a supply percent (10, 25, 50, 75 or 100; anything else 0)
// and of a toner level (1 to 5; anything else 0).
float levelFractionForPercent(int percent);
float levelFractionForTonerLevel(int level);

}  // namespace lumetor::ui
