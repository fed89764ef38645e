#pragma once
// What each status table shows of the status model's rows: the toner and
// supplies tables open with a scale row (row 0) and carry only a few text
// columns; the others show every column of every row.

#include <optional>
#include <string>

#include "QAVPJLData.h"
#include "StatusCategories.h"

namespace lumetor::mainwindow {

bool hasScaleRow(StatusTableId table);
// No rows at all for an empty array, also in a table with a scale row.
int statusRowCount(StatusTableId table, const status::StatusTable& entries);
// The text of a cell; none where the table shows no text (the scale row, the
// columns drawn as pictures and bars, a value the model left out).
std::optional<std::string> statusCellText(StatusTableId table, const status::StatusTable& entries, int row,
                                          const std::string& column);
// What a screen reader hears for a cell: the level bars of the toner and
// supplies tables give the words of their row's status text, so the level
// reaches someone who cannot see the bar; other cells their text.
std::optional<std::string> statusCellAccessibleText(StatusTableId table, const status::StatusTable& entries, int row,
                                                    const std::string& column);
bool isStatusRowSelectable(StatusTableId table);
bool isStatusCellEditable(StatusTableId table);

}  // namespace lumetor::mainwindow
