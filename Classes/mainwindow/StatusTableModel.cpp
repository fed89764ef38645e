/*
 * Presents one status table to Qt views without keeping a copy of its rows. Row counts and cell
 * texts are computed on demand from whatever table the rows callback returns, while column
 * identifiers and titles are held here. After the underlying data changes, reload must be called
 * so that attached views read it again.
 */
#include "StatusTableModel.h"

#include "StatusTableRows.h"

using lumetor::status::StatusTable;

namespace lumetor::mainwindow {

StatusTableModel::StatusTableModel(StatusTableId table, QStringList columns, Rows rows, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)), rows_(std::move(rows)) {
    // Both title lists get the length of the column list, so one section check covers all three.
    titles_.resize(columns_.size());
    accessibleTitles_.resize(columns_.size());
}

// A missing callback or a null table gives a shared empty one, so callers need no null check. The
// callback runs on each call, which lets the table be replaced between calls.
const StatusTable& StatusTableModel::entries() const {
    static const StatusTable none;
    const StatusTable* current = rows_ ? rows_() : nullptr;
    return current ? *current : none;
}

// Nothing is fetched here: the reset only makes views ask again. It also clears their selection
// and current index.
void StatusTableModel::reload() {
    beginResetModel();
    endResetModel();
}

int StatusTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : statusRowCount(table_, entries());
}

int StatusTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant StatusTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const std::string column = columns_.at(index.column()).toStdString();
    std::optional<std::string> text;
    if (role == Qt::AccessibleTextRole)
        text = statusCellAccessibleText(table_, entries(), index.row(), column);
    else if (role == Qt::DisplayRole || role == Qt::EditRole)
        text = statusCellText(table_, entries(), index.row(), column);
    // Other roles and cells without text give an invalid QVariant, which leaves the view to its
    // defaults.
    if (!text) return {};
    return QString::fromStdString(*text);
}

QVariant StatusTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == kColumnIdentifierRole) return columns_.at(section);
    if (role == Qt::DisplayRole) return titles_.at(section);
    // Without an accessible title of its own, a column is announced by its visible title.
    if (role == Qt::AccessibleTextRole)
        return accessibleTitles_.at(section).isEmpty() ? titles_.at(section) : accessibleTitles_.at(section);
    return {};
}

bool StatusTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    // EditRole is Qt's default role for this call, so it is accepted and sets the visible title.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::AccessibleTextRole))
        return false;
    (role == Qt::AccessibleTextRole ? accessibleTitles_ : titles_)[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags StatusTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    if (isStatusRowSelectable(table_)) flags |= Qt::ItemIsSelectable;
    // An edit is taken by the view but never written back: the next pass redraws.
    if (isStatusCellEditable(table_)) flags |= Qt::ItemIsEditable;
    return flags;
}

}  // namespace lumetor::mainwindow
