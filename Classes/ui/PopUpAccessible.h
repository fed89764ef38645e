#pragma once
// Screen-reader names and values for pop-up buttons.
//
// On Linux Qt names a pop-up (QComboBox) by its current item and leaves its
// label reachable only through a labelled-by relation; a pop-up that stands
// next to the button it serves (the print list beside "Print") has no label at
// all. The interface installed here names every read-only pop-up by its own
// accessible name or else its label's text, gives its current item as its
// value, and otherwise behaves as Qt's own: the label relation, the item list
// as its child, opening and closing through the press and show-menu actions.

namespace lumetor::ui {

// Installs the interface for every read-only pop-up.
// Call once the QApplication exists (later factories take precedence over
// Qt's own); calling again does nothing.
void installPopUpAccessibility();

}  // namespace lumetor::ui
