/*
 * Selects a radio button by its group id and enables the group as a whole; an unknown id leaves
 * the selection alone.
 */
#include "ButtonRows.h"

#include <QAbstractButton>

namespace lumetor::settings {

bool ButtonRows::selectRowWithTag(int tag) {
    QAbstractButton* button = group_.button(tag);
    if (button == nullptr) return false;
    button->setChecked(true);
    return true;
}

void ButtonRows::setEnabled(bool enabled) {
    for (QAbstractButton* button : group_.buttons()) button->setEnabled(enabled);
}

}  // namespace lumetor::settings
