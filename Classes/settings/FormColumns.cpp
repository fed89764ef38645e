#include "FormColumns.h"

#include "StepperWidgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpacerItem>

#include <algorithm>
#include <map>
#include <vector>

namespace lumetor::settings {

namespace {

// A text field without a "valueChars" property or a shorter length limit:
// names, servers, e-mail addresses.
constexpr int kDefaultValueChars = 32;
// The field's frame and text margins around its characters.
constexpr int kFieldTextPadding = 12;

int groupDepth(const QWidget* group, const QWidget* page) {
    int depth = 0;
    for (const QWidget* up = group->parentWidget(); up != nullptr && up != page; up = up->parentWidget())
        if (qobject_cast<const QGroupBox*>(up) != nullptr) ++depth;
    return depth;
}

int labelColumnWidth(const QGridLayout& grid) {
    int widest = 0;
    for (int index = 0; index < grid.count(); ++index) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid.getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QWidget* widget = grid.itemAt(index)->widget();
        // A label kept only to name its control for a screen reader takes no room.
        if (column == 0 && columnSpan == 1 && widget != nullptr && !widget->isHidden())
            widest = std::max(widest, widget->sizeHint().width());
    }
    return widest;
}

// Values keep their own widths; an empty last column takes the spare width.
// What spans the whole grid (a table, an inner group) still does.
void leaveSpareWidthEmpty(QGridLayout& grid) {
    const int columns = grid.columnCount();
    struct Wide {
        QWidget* widget;
        int row, column, rowSpan, columnSpan;
        Qt::Alignment alignment;
    };
    std::vector<Wide> wide;
    for (int index = 0; index < grid.count(); ++index) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid.getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        QLayoutItem* item = grid.itemAt(index);
        QWidget* widget = item->widget();
        const bool spansToTheEnd = column + columnSpan == columns && columnSpan > 1;
        const bool fillsItsRow =
            qobject_cast<QAbstractItemView*>(widget) != nullptr || qobject_cast<QGroupBox*>(widget) != nullptr;
        if (widget == nullptr) continue;
        if (spansToTheEnd || fillsItsRow) {
            wide.push_back({widget, row, column, rowSpan, columnSpan, item->alignment()});
        } else if (column > 0) {
            // At the start of its cell, at its own width, not the column's widest.
            grid.setAlignment(widget, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    for (const Wide& item : wide) {
        grid.removeWidget(item.widget);
        grid.addWidget(item.widget, item.row, item.column, item.rowSpan, columns + 1 - item.column, item.alignment);
    }
    for (int column = 0; column < columns; ++column) grid.setColumnStretch(column, 0);
    grid.addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, columns);
    grid.setColumnStretch(columns, 1);
}

void sizeFieldToItsValue(QLineEdit& field) {
    const QVariant chars = field.property(kValueCharsProperty);
    const int count = chars.isValid() ? chars.toInt() : std::min(field.maxLength(), kDefaultValueChars);
    field.setFixedWidth(field.fontMetrics().horizontalAdvance(QString(count, QLatin1Char('0'))) + kFieldTextPadding);
}

}  // namespace

void layOutForm(QWidget* page) {
    // The groups at one nesting depth share their label column; a grid that is
    // no group's (a column of the page beside another) keeps its own.
    std::map<int, std::vector<QGridLayout*>> gridsByDepth;
    for (QGroupBox* group : page->findChildren<QGroupBox*>())
        if (auto* grid = qobject_cast<QGridLayout*>(group->layout()))
            gridsByDepth[groupDepth(group, page)].push_back(grid);
    for (auto& [depth, grids] : gridsByDepth) {
        int labels = 0;
        for (const QGridLayout* grid : grids) labels = std::max(labels, labelColumnWidth(*grid));
        for (QGridLayout* grid : grids) grid->setColumnMinimumWidth(0, labels);
    }
    for (QGridLayout* grid : page->findChildren<QGridLayout*>()) leaveSpareWidthEmpty(*grid);
    for (QComboBox* popUp : page->findChildren<QComboBox*>()) popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
        // A stepper sizes its own field.
        if (qobject_cast<StepperWidgetBase*>(field->parentWidget()) == nullptr) sizeFieldToItsValue(*field);
    }
}

}  // namespace lumetor::settings
