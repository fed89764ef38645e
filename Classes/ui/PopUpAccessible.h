#pragma once
// Screen-reader names for pop-up buttons that have no label beside them.
//
// On Linux Qt announces a pop-up (QComboBox) by its current item and expects
// its name to come from a QLabel whose buddy it is. A pop-up that stands next
// to the button it serves (the print list beside "Print") has no such label,
// so the accessible name set on it would never be heard. The interface
// installed here gives such a pop-up that name, its current item as its value,
// and otherwise behaves as Qt's own: the item list as its child, opening and
// closing through the press and show-menu actions.

namespace lumetor::ui {

// Installs the interface for every read-only pop-up without a buddy label.
// Call once the QApplication exists (later factories take precedence over
// Qt's own); calling again does nothing.
void installPopUpAccessibility();

}  // namespace lumetor::ui
