#pragma once
// The settings pages laid out as forms. Within a page every group's labels
// take one column and its values the next, and the value columns of all the
// groups at one nesting depth start at one place. A value is as wide as its
// content calls for (a pop-up as its longest item, a field as the number of
// characters its "valueChars" property or its length limit gives, or a
// default), and the spare width stays empty at the right.

class QWidget;

namespace lumetor::settings {

// Name of the field property giving how many characters its value takes.
inline constexpr char kValueCharsProperty[] = "valueChars";

// Call once the page's texts are final (localized).
void layOutForm(QWidget* page);

}  // namespace lumetor::settings
