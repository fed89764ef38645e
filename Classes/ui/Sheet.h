#pragma once
// Sheets: dialogs shown window-modal on a parent window. The helper keeps the
// parent-to-sheet chain, so that ending a sheet first ends the sheet shown on
// it, and reports the return code to the caller's completion.
//
// Ending a sheet ends its modal session (QDialog::done), which also hides it.

#include <QDialog>
#include <QPointer>

#include <functional>

namespace lumetor::ui::Sheet {

using DidEnd = std::function<void(QDialog* sheet, int returnCode)>;

// The return code of a sheet ended without one.
inline constexpr int kResponseStop = -1000;

// Shows `sheet` window-modal on `parent`. `didEnd` runs once when the sheet
// ends; when a `delegate` is given and has been destroyed by then, it does not run.
void begin(QDialog* sheet, QWidget* parent, QObject* delegate, DidEnd didEnd);

// Ends the sheet shown on `sheet` first, then `sheet`, both with `returnCode`
// (kResponseStop when none is given). Nothing for null.
void end(QDialog* sheet);
void end(QDialog* sheet, int returnCode);

// The sheet currently shown on `window`, or null.
QDialog* attachedSheet(QWidget* window);
// The window `sheet` is shown on, or null when it is not a running sheet.
QWidget* sheetParent(QDialog* sheet);

}  // namespace lumetor::ui::Sheet
