#pragma once
// A pop-up button as the tab classes drive it: items are a title key and a
// tag (a device code); selecting by code never counts as the user's choice.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace lumetor::settings {

class PopUpControl {
public:
    virtual ~PopUpControl() = default;
    virtual void removeAllItems() = 0;
    // The title is a localization key; the widget shows its text.
    virtual void addItem(const std::string& titleKey, std::int64_t tag) = 0;
    // Selects the first item with the tag; false, with nothing selected, when none has it.
    virtual bool selectItemWithTag(std::int64_t tag) = 0;
    // None when nothing is selected.
    virtual std::optional<std::int64_t> selectedTag() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

// The shared fills of pop-ups.
void fillAsUnitSwitch(PopUpControl& popUp);    // "IDS_INCH" 2, "IDS_MM" 1
void fillAsOnOffSwitch(PopUpControl& popUp);   // "IDS_OFF" 0, "IDS_ON" 1
void fillAsEnableSwitch(PopUpControl& popUp);  // "IDS_DISABLE" 0, "IDS_ENABLE" 1
void fillAsDNSMethod(PopUpControl& popUp);     // "IDS_MANUAL" 0, "IDS_AUTO" 1
// One item per code, in order, titled with the key the status model's lookup
// answers for it (no title where it answers none), tagged with the code.
void fillFromCodes(PopUpControl& popUp, std::span<const std::int64_t> codes,
                   const std::function<std::optional<std::string>(int code)>& key);

}  // namespace lumetor::settings
