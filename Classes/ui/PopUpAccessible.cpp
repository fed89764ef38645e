#include "PopUpAccessible.h"

#include "BuddyLabel.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>

namespace lumetor::ui {
namespace {

class PopUpAccessible final : public QAccessibleWidget {
public:
    explicit PopUpAccessible(QComboBox* popUp) : QAccessibleWidget(popUp, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        const QComboBox* popUp = comboBox();
        switch (kind) {
        case QAccessible::Name: {
            // Its own name, else its label's text; with neither it is called by its item, as Qt does.
            if (!popUp->accessibleName().isEmpty()) return popUp->accessibleName();
            const QString label = buddyLabelText(*popUp);
            return label.isEmpty() ? popUp->currentText() : label;
        }
        case QAccessible::Value: return popUp->currentText();
        case QAccessible::Accelerator: return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default: return QAccessibleWidget::text(kind);
        }
    }

    int childCount() const override { return 1; }
    // Index 0 is the item view, matching the fixed count of one; other indexes give null.
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(comboBox()->view()) : nullptr;
    }
    // The inverse of child(): it compares the underlying objects, not the interface pointers, and
    // answers -1 for null or a foreign object.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == comboBox()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& action) const override {
        if (action == showMenuAction() || action == pressAction())
            return QComboBox::tr("Open the combo box selection popup");
        return {};
    }
    // Both actions are the same toggle: a visible list is closed, a hidden one opened. Other
    // action names are ignored.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        QComboBox* popUp = comboBox();
        if (popUp->view()->isVisible())
            popUp->hidePopup();
        else
            popUp->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because the constructor accepts nothing but a QComboBox.
    QComboBox* comboBox() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* popUpFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* popUp = qobject_cast<QComboBox*>(object);
    // An editable pop-up has its text field as a second child: Qt's own handles it.
    if (popUp == nullptr || popUp->isEditable()) return nullptr;
    return new PopUpAccessible(popUp);
}

}  // namespace

void installPopUpAccessibility() { QAccessible::installFactory(popUpFactory); }

}  // namespace lumetor::ui
