#include "OKAlert.h"

#include "Sheet.h"
#include "Translations.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include <initializer_list>
#include <vector>

namespace lumetor::ui::OK {

namespace {

// The text column is at least this many average characters wide.
constexpr int kAlertLineCharacters = 60;

// Buttons in order, titled with the localized keys; the first is the default.
QMessageBox* beginAlert(const QString& message, QWidget* window, std::initializer_list<const char*> buttonKeys,
                        QMessageBox::Icon icon, std::function<void(int response)> completion) {
    auto* alert = new QMessageBox(window);
    alert->setIcon(icon);
    alert->setTextFormat(Qt::PlainText);
    alert->setText(message);
    alert->setAccessibleName(message);
    giveTextRoom(*alert);
    std::vector<QAbstractButton*> buttons;
    for (const char* key : buttonKeys) {
        const QString title = lumetor::platform::localizedString(key);
        QPushButton* button =
            alert->addButton(title, buttons.empty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        button->setAccessibleName(title);
        buttons.push_back(button);
    }
    alert->setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // A button ends the sheet through the message box itself; report it with
    // its position's code, and any other ending with its own code.
    Sheet::begin(alert, window, nullptr,
                 [alert, buttons = std::move(buttons), completion = std::move(completion)](QDialog*, int code) {
                     if (!completion) return;
                     for (size_t i = 0; i < buttons.size(); ++i) {
                         if (alert->clickedButton() == buttons[i]) return completion(kAlertFirstButtonReturn + int(i));
                     }
                     completion(code);
                 });
    return alert;
}

}  // namespace

QMessageBox* beginOKSheetModalWithMsg(const QString& message, QWidget* window,
                                      std::function<void(int response)> completion, QMessageBox::Icon icon) {
    return beginAlert(message, window, {"IDOK"}, icon, std::move(completion));
}

QMessageBox* beginOKCancelSheetModalWithMsg(const QString& message, QWidget* window,
                                            std::function<void(int response)> completion, QMessageBox::Icon icon) {
    return beginAlert(message, window, {"IDOK", "IDC_BTN_CANCEL"}, icon, std::move(completion));
}

void giveTextRoom(QMessageBox& alert) {
    // The message box sizes itself from its grid's minimum each time it is laid
    // out, so the width goes in as a spacer below the text, in the text's column.
    auto* grid = qobject_cast<QGridLayout*>(alert.layout());
    const auto* text = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const int index = grid && text ? grid->indexOf(text) : -1;
    if (index < 0) return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    const int width = alert.fontMetrics().averageCharWidth() * kAlertLineCharacters;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), column);
}

}  // namespace lumetor::ui::OK
