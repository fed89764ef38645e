#pragma once
// How the program's read-only tables lay out: each column as wide as its
// contents (up to kWidestTableColumn), the last one filling the rest, each row
// one line as tall as its cells need, no row numbers, a column without a title
// sharing the header of the one before it, and a text cut short shown whole as
// its cell's tooltip.

#include <QString>

class QModelIndex;
class QTableView;

namespace lumetor::ui {

// Wider texts are cut (with an ellipsis) rather than widen the table.
inline constexpr int kWidestTableColumn = 320;

// Call once the view has its model and its cells.
void layOutTable(QTableView* view);

// Shows `view` in whole rows of one height: it takes the place it has in its
// layout, but stands only as tall as the whole rows that fit there (never
// fewer than `leastRows`), scrolls a row at a time, and keeps its current row
// in view when its room changes. Call once the view is in its layout.
void showWholeRows(QTableView* view, int leastRows);

// The text of a cell whose own drawing needs more room than its column
// gives it (its tooltip); empty for a text shown whole.
QString cutText(const QTableView& view, const QModelIndex& index);

}  // namespace lumetor::ui
