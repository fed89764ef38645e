#pragma once
// One status table (toner, input tray, supplies, system, counter, network or
// job log) over the status model's rows. The columns carry their identifiers
// under kColumnIdentifierRole; their titles are set by the re-localization,
// and a column drawn without a title can have one for screen readers alone
// (Qt::AccessibleTextRole; the visible title otherwise).

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

#include "StatusCategories.h"
#include "QAVPJLData.h"

namespace lumetor::mainwindow {

inline constexpr int kColumnIdentifierRole = Qt::UserRole;

class StatusTableModel final : public QAbstractTableModel {
public:
    // `rows` answers the current rows, or null without a status model.
    using Rows = std::function<const status::StatusTable*()>;

    StatusTableModel(StatusTableId table, QStringList columns, Rows rows, QObject* parent = nullptr);

    StatusTableId table() const { return table_; }
    int columnOf(const QString& identifier) const { return int(columns_.indexOf(identifier)); }
    // The status model changed: every row anew.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const status::StatusTable& entries() const;

    StatusTableId table_;
    QStringList columns_;
    QStringList titles_;
    QStringList accessibleTitles_;
    Rows rows_;
};

}  // namespace lumetor::mainwindow
