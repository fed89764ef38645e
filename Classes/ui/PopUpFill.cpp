/*
 * Fills combo boxes with localized titles and integer tags, then selects and reads entries by tag.
 * The fixed switches pass through fillLocalized into fillContentWith, which stores each tag as
 * item data. Reading goes through tagAt, for selectItemWithTag and selectedTag alike.
 */
#include "PopUpFill.h"

#include "Translations.h"

#include <QSignalBlocker>

namespace lumetor::ui::popup {
namespace {

void fillLocalized(QComboBox& button, std::initializer_list<std::pair<const char*, std::int64_t>> items) {
    std::vector<PopUpMenuItem> list;
    for (const auto& [key, tag] : items)
        list.push_back(PopUpMenuItem::popUpMenuItemWith(QString::fromLatin1(key), tag));
    fillContentWith(button, list);
}

}  // namespace

void fillContentWith(QComboBox& button, const std::vector<PopUpMenuItem>& items) {
    // Held until return, so clearing, adding and the final index reset are all silent.
    const QSignalBlocker quiet(button);
    button.clear();
    for (const auto& item : items)
        button.addItem(lumetor::platform::localizedString(item.Title), QVariant::fromValue<qlonglong>(item.tag));
    // Qt selects the first item added to an empty box; this undoes it, so selectedTag has no value
    // until something is chosen.
    button.setCurrentIndex(-1);
}

void fillContentAsNormalOnOffSwitch(QComboBox& button) { fillLocalized(button, {{"IDS_OFF", 0}, {"IDS_ON", 1}}); }

void fillContentAsEnableDisableSwitch(QComboBox& button) {
    fillLocalized(button, {{"IDS_DISABLE", 0}, {"IDS_ENABLE", 1}});
}

// Position and tag differ here: inch is index 0 with tag 2, so select by tag, not by index.
void fillContentAsUnitSwitch(QComboBox& button) { fillLocalized(button, {{"IDS_INCH", 2}, {"IDS_MM", 1}}); }

void fillContentAs(QComboBox& button, unsigned kind) {
    switch (kind) {
    case kOnOffSwitch: fillContentAsNormalOnOffSwitch(button); break;
    case kUnitSwitch: fillContentAsUnitSwitch(button); break;
    case kEnableDisableSwitch: fillContentAsEnableDisableSwitch(button); break;
    default: break;
    }
}

std::optional<std::int64_t> tagAt(const QComboBox& button, int index) {
    // Index -1, meaning no selection, ends here too.
    if (index < 0 || index >= button.count()) return std::nullopt;
    bool ok = false;
    const qlonglong tag = button.itemData(index).toLongLong(&ok);
    // Data that is no number gives no value rather than 0, since 0 is a real tag ("IDS_OFF").
    if (!ok) return std::nullopt;
    return tag;
}

bool selectItemWithTag(QComboBox& button, std::int64_t tag) {
    const QSignalBlocker quiet(button);
    for (int i = 0; i < button.count(); ++i) {
        if (tagAt(button, i) == tag) {
            button.setCurrentIndex(i);
            return true;
        }
    }
    // An unknown tag also drops the earlier selection.
    button.setCurrentIndex(-1);
    return false;
}

std::optional<std::int64_t> selectedTag(const QComboBox& button) { return tagAt(button, button.currentIndex()); }

}  // namespace lumetor::ui::popup
