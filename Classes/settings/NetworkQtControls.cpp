/*
 * Implements the larger parts of the Qt adapters: swapping a line edit's validator and running the
 * read-only information table. The table's constructor sets up columns and behaviour once; setRows
 * then replaces the contents and fits the height to them.
 */
#include "NetworkQtControls.h"

#include <QAbstractButton>
#include <QHeaderView>

#include "InputFormatterValidator.h"
#include "Translations.h"

namespace lumetor::settings {

void LineEditField::setInputKind(int kind) {
    // The field owns its validator; a new kind replaces the old one.
    delete field_.validator();
    // QLineEdit does not take ownership of a validator by itself; passing the field as parent
    // makes the validator go with it. Deleting a null validator, as on the first call, does
    // nothing.
    field_.setValidator(new formatter::InputFormatterValidator(kind, &field_));
}

InformationTable::InformationTable(QTableWidget& table) : table_(table) {
    table_.setColumnCount(2);
    auto* item = new QTableWidgetItem(platform::localizedString("IDS_NET1_ITEM"));
    // The header text is localized, so the fixed name is kept beside it under UserRole, where it
    // stays the same in each language.
    item->setData(Qt::UserRole, QStringLiteral("Item"));
    table_.setHorizontalHeaderItem(0, item);
    auto* data = new QTableWidgetItem(platform::localizedString("IDS_NET1_DATA"));
    data->setData(Qt::UserRole, QStringLiteral("Data"));
    table_.setHorizontalHeaderItem(1, data);
    table_.verticalHeader()->hide();
    table_.horizontalHeader()->setStretchLastSection(true);
    table_.setSelectionMode(QAbstractItemView::NoSelection);
    table_.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_.setFocusPolicy(Qt::NoFocus);
    // The corner button selects nothing here; it carries the table's name.
    for (QAbstractButton* corner : table_.findChildren<QAbstractButton*>()) {
        corner->setAccessibleName(platform::localizedString("IDS_NET1_INFORMATION"));
    }
}

void InformationTable::setRows(const std::vector<InformationRow>& rows) {
    table_.setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InformationRow& row = rows[i];
        const QString data = row.dataIsKey ? platform::localizedString(QString::fromStdString(row.data))
                                           : QString::fromStdString(row.data);
        for (int column = 0; column < 2; ++column) {
            auto* cell = new QTableWidgetItem(
                column == 0 ? platform::localizedString(QString::fromStdString(row.itemKey)) : data);
            // Shown only: neither selectable nor editable.
            cell->setFlags(Qt::ItemIsEnabled);
            // The table takes ownership of the cell and deletes the one it replaces, so repeated
            // calls do not pile up items.
            table_.setItem(static_cast<int>(i), column, cell);
        }
    }
    table_.resizeColumnToContents(0);
    // Every row shows at once; the table does not scroll.
    int height = table_.horizontalHeader()->height() + 2 * table_.frameWidth();
    // A header of 24, a frame of 1 and three rows of 30 give 24 + 2 + 90 = 116. With no rows, only
    // the header and frame remain.
    for (int row = 0; row < table_.rowCount(); ++row) height += table_.rowHeight(row);
    table_.setFixedHeight(height);
}

}  // namespace lumetor::settings
