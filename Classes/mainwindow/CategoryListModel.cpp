/*
 * Serves a one-column table of fixed length to a view. The row count comes from kCategoryCount and
 * not from the stored list, so a change of names never adds or removes rows. New names and a new
 * column title come in through setters, which store the value and then signal the view to read it
 * again.
 */
#include "CategoryListModel.h"

#include "StatusCategories.h"
#include "StatusTableModel.h"

namespace lumetor::mainwindow {
namespace {
constexpr char kColumnIdentifier[] = "modelName";
}

CategoryListModel::CategoryListModel(QObject* parent) : QAbstractTableModel(parent) {
    for (const auto& category : statusCategories()) names_ << QString::fromLatin1(category.nameKey);
}

void CategoryListModel::setNames(const QStringList& names) {
    // A list of any other length is dropped whole and the old names stay, since rowCount() would
    // not follow it.
    if (names.size() != kCategoryCount) return;
    names_ = names;
    reload();
}

void CategoryListModel::reload() { emit dataChanged(index(0, 0), index(kCategoryCount - 1, 0)); }

int CategoryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kCategoryCount; }
int CategoryListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant CategoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // value() gives an empty string for a row beyond the list, where operator[] would read out of
    // bounds.
    return names_.value(index.row());
}

QVariant CategoryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section != 0)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == kColumnIdentifierRole) return QString::fromLatin1(kColumnIdentifier);
    if (role == Qt::DisplayRole) return title_;
    return {};
}

bool CategoryListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section != 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    title_ = value.toString();
    emit headerDataChanged(orientation, 0, 0);
    return true;
}

Qt::ItemFlags CategoryListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace lumetor::mainwindow
