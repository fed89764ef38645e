/*
 * Builds message boxes and hands them to Sheet::begin, which runs them as window-modal sheets.
 * Both public functions go through beginAlert and differ in the button keys they pass. When the
 * sheet finishes, the lambda given to Sheet::begin turns the clicked button into a position code
 * and passes that to the caller's completion.
 */
#include "OKAlert.h"

#include "Sheet.h"
#include "Translations.h"

#include <QPushButton>

#include <initializer_list>
#include <vector>

namespace lumetor::ui::OK {

namespace {

// Buttons in order, titled with the localized keys; the first is the default.
QMessageBox* beginAlert(const QString& message, QWidget* window, std::initializer_list<const char*> buttonKeys,
                        std::function<void(int response)> completion) {
    auto* alert = new QMessageBox(window);
    alert->setIcon(QMessageBox::Information);
    alert->setTextFormat(Qt::PlainText);
    alert->setText(message);
    alert->setAccessibleName(message);
    std::vector<QAbstractButton*> buttons;
    for (const char* key : buttonKeys) {
        const QString title = lumetor::platform::localizedString(key);
        // The list is empty on the first pass, so the first key gets AcceptRole and later ones
        // RejectRole. With OK and Cancel, Qt takes the single RejectRole button as the Escape
        // button.
        QPushButton* button =
            alert->addButton(title, buttons.empty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        button->setAccessibleName(title);
        buttons.push_back(button);
    }
    // front() needs at least one key in the list; the callers here pass one or two.
    alert->setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // A button ends the sheet through the message box itself; report it with
    // its position's code, and any other ending with its own code.
    Sheet::begin(alert, window, nullptr,
                 [alert, buttons = std::move(buttons), completion = std::move(completion)](QDialog*, int code) {
                     if (!completion) return;
                     for (size_t i = 0; i < buttons.size(); ++i) {
                         // Cancel sits at index 1, so it reports 1000 + 1 = 1001,
                         // kAlertSecondButtonReturn.
                         if (alert->clickedButton() == buttons[i]) return completion(kAlertFirstButtonReturn + int(i));
                     }
                     // No button was clicked, as when Sheet::end takes the alert down: the code is
                     // then kResponseStop or the one given there.
                     completion(code);
                 });
    return alert;
}

}  // namespace

QMessageBox* beginOKSheetModalWithMsg(const QString& message, QWidget* window,
                                      std::function<void(int response)> completion) {
    return beginAlert(message, window, {"IDOK"}, std::move(completion));
}

QMessageBox* beginOKCancelSheetModalWithMsg(const QString& message, QWidget* window,
                                            std::function<void(int response)> completion) {
    return beginAlert(message, window, {"IDOK", "IDC_BTN_CANCEL"}, std::move(completion));
}

}  // namespace lumetor::ui::OK
