#pragma once
// The status tab's category list: the six localized names, one column
// ("modelName") whose title is the printer's model name.

#include <QAbstractTableModel>
#include <QStringList>

namespace lumetor::mainwindow {

class CategoryListModel final : public QAbstractTableModel {
public:
    explicit CategoryListModel(QObject* parent = nullptr);

    void setNames(const QStringList& names);
    // Redraws the names in place, so the selected row stays selected.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QStringList names_;
    QString title_;
};

}  // namespace lumetor::mainwindow
