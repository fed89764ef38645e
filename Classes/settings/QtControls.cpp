/*
 * Passes the tabs' calls on to Qt widgets owned elsewhere: group state, translated note texts and
 * a masked line edit.
 */
#include "QtControls.h"

#include "Translations.h"

namespace lumetor::settings {

void WidgetGroup::setEnabled(bool enabled) {
    for (const QPointer<QWidget>& widget : widgets_) {
        // A QPointer turns null when its widget is deleted, so a group may outlive some of its
        // members.
        if (widget) widget->setEnabled(enabled);
    }
}

void WidgetGroup::setVisible(bool visible) {
    for (const QPointer<QWidget>& widget : widgets_) {
        if (widget) widget->setVisible(visible);
    }
}

void LabelNote::showKey(const std::string& key) {
    label_.setText(platform::localizedString(QString::fromStdString(key)));
}

SecureEntry::SecureEntry(QLineEdit& field) : field_(field) {
    field_.setEchoMode(QLineEdit::Password);
    // Neither copied out nor dragged away.
    field_.setContextMenuPolicy(Qt::NoContextMenu);
    field_.setDragEnabled(false);
}

}  // namespace lumetor::settings
