/*
 * Fills a combo box with localized titles and 64-bit tags, and leaves selecting and reading by tag
 * to the shared popup helpers.
 */
#include "ComboPopUp.h"

#include <QSignalBlocker>

#include "PopUpFill.h"
#include "Translations.h"

namespace lumetor::settings {

void ComboPopUp::removeAllItems() {
    const QSignalBlocker quiet(box_);
    box_.clear();
}

void ComboPopUp::addItem(const std::string& titleKey, std::int64_t tag) {
    // The first item added to an empty box becomes current, which would otherwise emit a change
    // signal.
    const QSignalBlocker quiet(box_);
    const QString title = titleKey.empty() ? QString() : platform::localizedString(QString::fromStdString(titleKey));
    box_.addItem(title, QVariant::fromValue<qlonglong>(tag));
}

bool ComboPopUp::selectItemWithTag(std::int64_t tag) { return ui::popup::selectItemWithTag(box_, tag); }

std::optional<std::int64_t> ComboPopUp::selectedTag() const { return ui::popup::selectedTag(box_); }

}  // namespace lumetor::settings
