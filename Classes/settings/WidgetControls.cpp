/*
 * Implements the adapter methods that need more than one Qt call, for line edits and radio-button
 * groups.
 */
#include "WidgetControls.h"

#include <QAbstractButton>

#include "InputFormatterValidator.h"

namespace lumetor::settings {

void LineEditText::setInputKind(int kind) {
    const QValidator* old = edit_.validator();
    edit_.setValidator(new formatter::InputFormatterValidator(kind, &edit_));
    // Deleted only after the replacement is set, so the edit does not point at a destroyed
    // validator.
    delete old;
}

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
