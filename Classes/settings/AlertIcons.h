#pragma once
// Which icon a message of the settings window shows: a failed send or command
// an error, a refused entry a warning, anything else information.

#include <QMessageBox>

#include <string>

namespace lumetor::settings {

QMessageBox::Icon alertIconForKey(const std::string& key);

}  // namespace lumetor::settings
