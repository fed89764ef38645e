#pragma once
// A one-button informational alert shown as a sheet on a window.

#include <QMessageBox>

#include <functional>

namespace lumetor::ui::OK {

// The response code of the alert's first (only) button.
inline constexpr int kAlertFirstButtonReturn = 1000;

// Shows `message` as plain text (never read as markup, since it may carry
// printer texts) with one button titled with the localized "IDOK"; `completion`
// gets the response code when the button ends the sheet. Answers the alert,
// which deletes itself once ended.
QMessageBox* beginOKSheetModalWithMsg(const QString& message, QWidget* window,
                                      std::function<void(int response)> completion);

}  // namespace lumetor::ui::OK
