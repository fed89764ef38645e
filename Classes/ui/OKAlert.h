#pragma once
// Alerts shown as sheets on a window: one with an OK button, and a question with
// OK and Cancel. Their icon says what the message is (information, a warning, an
// error, a question), and their text gets room to read in a few lines.

#include <QMessageBox>

#include <functional>

namespace lumetor::ui::OK {

// The response codes of an alert's first and second buttons.
inline constexpr int kAlertFirstButtonReturn = 1000;
inline constexpr int kAlertSecondButtonReturn = 1001;

// Shows `message` as plain text (never read as markup, since it may carry
// printer texts) with one button titled with the localized "IDOK"; `completion`
// gets the response code when the button ends the sheet. Answers the alert,
// which deletes itself once ended.
QMessageBox* beginOKSheetModalWithMsg(const QString& message, QWidget* window,
                                      std::function<void(int response)> completion,
                                      QMessageBox::Icon icon = QMessageBox::Information);

// The same with the buttons "IDOK" and "IDC_BTN_CANCEL" in this order: the
// completion gets the first or second button's code, or the code the sheet was
// ended with when something else took it down.
QMessageBox* beginOKCancelSheetModalWithMsg(const QString& message, QWidget* window,
                                            std::function<void(int response)> completion,
                                            QMessageBox::Icon icon = QMessageBox::Question);

// Widens `alert`'s text column to a comfortable line length, so that a short
// question is not wrapped into a narrow tower; longer texts still wrap.
void giveTextRoom(QMessageBox& alert);

}  // namespace lumetor::ui::OK
