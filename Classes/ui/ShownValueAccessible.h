#pragma once
// Screen-reader view of text fields that only show a value (read-only
// QLineEdit: the printer's state, addresses it reports). Qt offers every line
// edit as editable text, read-only or not; the interface installed here
// offers a read-only one as a value to read: its label's text (or its own
// accessible name) as name, its text as value, read-only and not editable.

namespace lumetor::ui {

// Installs the interface for every read-only line edit. Call once the
// QApplication exists and before any window is built (an interface once made
// for a widget is kept); calling again does nothing.
void installShownValueAccessibility();

}  // namespace lumetor::ui
