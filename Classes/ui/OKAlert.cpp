#include "OKAlert.h"

#include "Sheet.h"
#include "Translations.h"

#include <QPushButton>

namespace lumetor::ui::OK {

QMessageBox* beginOKSheetModalWithMsg(const QString& message, QWidget* window,
                                      std::function<void(int response)> completion) {
    auto* alert = new QMessageBox(window);
    alert->setIcon(QMessageBox::Information);
    alert->setTextFormat(Qt::PlainText);
    alert->setText(message);
    auto* button = alert->addButton(lumetor::platform::localizedString("IDOK"), QMessageBox::AcceptRole);
    alert->setDefaultButton(button);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // The button ends the sheet through the message box itself; report it
    // with the first-button code, and any other ending with its own code.
    Sheet::begin(alert, window, nullptr, [alert, button, completion = std::move(completion)](QDialog*, int code) {
        if (completion)
            completion(alert->clickedButton() == static_cast<QAbstractButton*>(button) ? kAlertFirstButtonReturn
                                                                                       : code);
    });
    return alert;
}

}  // namespace lumetor::ui::OK
