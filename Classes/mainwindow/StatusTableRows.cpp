/*
 * Maps a table's row and column to the text of one status entry. Row counting and cell lookup
 * share the rule in hasScaleRow, which shifts the entries of two tables down by one row. The
 * accessible text swaps a drawn column for a worded one and then goes through the same lookup, so
 * bounds and missing values are handled in one place.
 */
#include "StatusTableRows.h"
#include "StatusColumnKeys.h"

#include <algorithm>
#include <array>

using lumetor::status::StatusTable;

namespace lumetor::mainwindow {
namespace {

// The text columns of the tables with a scale row; the rest are drawn.
bool isTextColumnOfScaledTable(StatusTableId table, const std::string& column) {
    static const std::array<const char*, 2> toner = {status::kColumnItem, status::kColumnStatusString};
    static const std::array<const char*, 2> supplies = {status::kColumnItem, status::kColumnStatus};
    const auto& columns = table == StatusTableId::Toner ? toner : supplies;
    return std::any_of(columns.begin(), columns.end(), [&](const char* name) { return column == name; });
}

}  // namespace

bool hasScaleRow(StatusTableId table) { return table == StatusTableId::Toner || table == StatusTableId::Supplies; }

int statusRowCount(StatusTableId table, const StatusTable& entries) {
    if (entries.empty()) return 0;
    // Four entries make 5 rows in the toner table and 4 in the job log.
    return int(entries.size()) + (hasScaleRow(table) ? 1 : 0);
}

std::optional<std::string> statusCellText(StatusTableId table, const StatusTable& entries, int row,
                                          const std::string& column) {
    int entry = row;
    if (hasScaleRow(table)) {
        if (row == 0 || !isTextColumnOfScaledTable(table, column)) return std::nullopt;
        entry = row - 1;
    }
    // With 4 entries a scaled table answers rows 1 to 4; row 5 becomes entry 4 and gives nothing.
    if (entry < 0 || std::size_t(entry) >= entries.size()) return std::nullopt;
    const auto& values = entries[std::size_t(entry)];
    const auto found = values.find(column);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

// kColumnStatus is drawn in the toner table but is text in the supplies table, so the swap depends
// on both table and column. Row 0 still gives nothing.
std::optional<std::string> statusCellAccessibleText(StatusTableId table, const StatusTable& entries, int row,
                                                    const std::string& column) {
    const char* words = nullptr;
    if (table == StatusTableId::Toner && column == status::kColumnStatus) words = status::kColumnStatusString;
    if (table == StatusTableId::Supplies && column == status::kColumnPercent) words = status::kColumnStatus;
    return statusCellText(table, entries, row, words ? std::string(words) : column);
}

bool isStatusRowSelectable(StatusTableId table) {
    return table == StatusTableId::Categories || table == StatusTableId::JobLog;
}

bool isStatusCellEditable(StatusTableId table) {
    return table != StatusTableId::Categories && table != StatusTableId::JobLog;
}

}  // namespace lumetor::mainwindow
