#pragma once
// One entry of a pop-up menu before it is shown: a title (a text key or plain
// text) and the tag the entry stands for, such as a device code.

#include <QString>

#include <cstdint>

namespace lumetor::ui {

struct PopUpMenuItem {
    QString Title;
    std::int64_t tag = 0;

    static PopUpMenuItem popUpMenuItemWith(const QString& title, std::int64_t tag) { return {title, tag}; }
};

}  // namespace lumetor::ui
