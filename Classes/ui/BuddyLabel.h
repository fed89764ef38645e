#pragma once
// The label that names a control: the QLabel beside it whose buddy it is.

#include <QLabel>
#include <QString>
#include <QWidget>

namespace lumetor::ui {

// The text of the label whose buddy `widget` is; empty without one.
inline QString buddyLabelText(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    if (parent == nullptr) return {};
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == &widget) return label->text();
    return {};
}

}  // namespace lumetor::ui
