#pragma once
// Filling pop-up buttons (QComboBox) from item lists. A fill never looks like
// a user's choice: signals are blocked while it runs, and it selects nothing.
// Bind user actions to QComboBox::activated, which only the user triggers.

#include "PopUpMenuItem.h"

#include <QComboBox>

#include <optional>
#include <vector>

namespace lumetor::ui::popup {

enum FillKind : unsigned { kOnOffSwitch = 0, kUnitSwitch = 1, kEnableDisableSwitch = 2 };

// Removes every item, then adds one per element in order, titled with the
// localized text of its Title (the key itself when there is none), its tag
// kept as the item's data.
void fillContentWith(QComboBox& button, const std::vector<PopUpMenuItem>& items);
void fillContentAsNormalOnOffSwitch(QComboBox& button);    // "IDS_OFF" 0, "IDS_ON" 1
void fillContentAsEnableDisableSwitch(QComboBox& button);  // "IDS_DISABLE" 0, "IDS_ENABLE" 1
void fillContentAsUnitSwitch(QComboBox& button);           // "IDS_INCH" 2, "IDS_MM" 1
// 0 on/off, 1 unit, 2 enable/disable; any other kind leaves the button as it is.
void fillContentAs(QComboBox& button, unsigned kind);

// Selects the first item with the tag, without signals; false (and nothing
// selected) when no item has it.
bool selectItemWithTag(QComboBox& button, std::int64_t tag);
std::optional<std::int64_t> selectedTag(const QComboBox& button);
std::optional<std::int64_t> tagAt(const QComboBox& button, int index);

}  // namespace lumetor::ui::popup
