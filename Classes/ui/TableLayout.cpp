#include "TableLayout.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLayout>
#include <QPainter>
#include <QTableView>
#include <QToolTip>

#include <algorithm>

namespace lumetor::ui {
namespace {

// Shows a cell's whole text as its tooltip when the cell is too narrow for it.
class CutTextToolTips final : public QObject {
public:
    explicit CutTextToolTips(QTableView* view) : QObject(view), view_(view), viewport_(view->viewport()) {}

    // The type is looked at first: the filter also sees the events of the
    // view's own destruction, when the view may no longer be asked anything.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || watched != viewport_) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = view_->indexAt(help->pos());
        const QString text = cutText(*view_, index);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, view_->viewport(), view_->visualRect(index));
        return true;
    }

private:
    QTableView* view_;
    const QObject* viewport_;
};

// A column without a title of its own (the words beside a level bar) reads as
// part of the titled column before it: one section, its title over the first.
class TitleSharingHeader final : public QHeaderView {
public:
    explicit TitleSharingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        const int visual = visualIndex(logical);
        int owner = logical, untitled = -1;
        if (title(logical).isEmpty() && visual > 0) {
            owner = logicalIndex(visual - 1);
            untitled = logical;
        } else if (visual + 1 < count() && title(logicalIndex(visual + 1)).isEmpty()) {
            untitled = logicalIndex(visual + 1);
        }
        if (untitled < 0 || title(owner).isEmpty()) return QHeaderView::paintSection(painter, rect, logical);
        // The untitled section's face across both, then the owner's title over its
        // own part. The section painted later covers the title with its face, so
        // each draws the title again (only the region being painted takes paint).
        const QRect both = sectionRect(owner).united(sectionRect(untitled));
        QHeaderView::paintSection(painter, both, untitled);
        painter->save();
        painter->setClipRect(both);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(sectionRect(owner), int(defaultAlignment()), title(owner));
        painter->restore();
    }

private:
    QString title(int logical) const {
        return model() ? model()->headerData(logical, orientation(), Qt::DisplayRole).toString() : QString();
    }
    QRect sectionRect(int logical) const {
        return QRect(sectionViewportPosition(logical), 0, sectionSize(logical), height());
    }
};

// Holds a table in its layout's place and sizes it to the whole rows that fit.
class WholeRowsFrame final : public QWidget {
public:
    WholeRowsFrame(QTableView* view, int leastRows) : leastRows_(leastRows), view_(view) {
        setSizePolicy(view->sizePolicy());
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    }
    QSize minimumSizeHint() const override { return {view_->minimumSizeHint().width(), heightFor(leastRows_)}; }
    QSize sizeHint() const override { return {view_->sizeHint().width(), heightFor(leastRows_)}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int rows = std::max(leastRows_, (height() - frame()) / rowHeight());
        view_->setGeometry(0, 0, width(), heightFor(rows));
        if (view_->currentIndex().isValid()) view_->scrollTo(view_->currentIndex());
    }

private:
    int rowHeight() const { return std::max(1, view_->verticalHeader()->defaultSectionSize()); }
    int frame() const { return 2 * view_->frameWidth(); }
    int heightFor(int rows) const { return frame() + rows * rowHeight(); }

    int leastRows_;
    QTableView* view_;
};

}  // namespace

void showWholeRows(QTableView* view, int leastRows) {
    QWidget* parent = view ? view->parentWidget() : nullptr;
    if (parent == nullptr || parent->layout() == nullptr) return;
    auto* frame = new WholeRowsFrame(view, leastRows);
    delete parent->layout()->replaceWidget(view, frame, Qt::FindChildrenRecursively);
    view->setParent(frame);
    view->show();
}

void layOutTable(QTableView* view) {
    if (view == nullptr) return;
    view->setHorizontalHeader(new TitleSharingHeader(view));
    view->verticalHeader()->hide();
    // Rows as tall as their cells need, so that a table of text lines fits without scrolling.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    QHeaderView* header = view->horizontalHeader();
    header->setMaximumSectionSize(kWidestTableColumn);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    view->viewport()->installEventFilter(new CutTextToolTips(view));
}

QString cutText(const QTableView& view, const QModelIndex& index) {
    const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
    if (text.isEmpty()) return {};
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.rect = view.visualRect(index);
    option.features |= QStyleOptionViewItem::HasDisplay;
    const bool cut = view.itemDelegateForIndex(index)->sizeHint(option, index).width() > option.rect.width();
    return cut ? text : QString();
}

}  // namespace lumetor::ui
