#include "ShownValueAccessible.h"

#include "BuddyLabel.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace lumetor::ui {
namespace {

class ShownValueAccessible final : public QAccessibleWidget {
public:
    explicit ShownValueAccessible(QLineEdit* field) : QAccessibleWidget(field, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const auto* field = static_cast<const QLineEdit*>(widget());
        switch (kind) {
        case QAccessible::Name:
            return field->accessibleName().isEmpty() ? buddyLabelText(*field) : field->accessibleName();
        case QAccessible::Value: return field->text();
        default: return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        return state;
    }
};

QAccessibleInterface* shownValueFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QLineEdit")) return nullptr;
    auto* field = qobject_cast<QLineEdit*>(object);
    if (field == nullptr || !field->isReadOnly()) return nullptr;
    return new ShownValueAccessible(field);
}

}  // namespace

void installShownValueAccessibility() { QAccessible::installFactory(shownValueFactory); }

}  // namespace lumetor::ui
