#include "TableLayout.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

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

}  // namespace

void layOutTable(QTableView* view) {
    if (view == nullptr) return;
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
