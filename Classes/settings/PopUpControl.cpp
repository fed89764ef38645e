/*
 * Fills pop-ups with fixed two-way choices or with a list of codes, emptying each one first so
 * that a repeated fill leaves no duplicates.
 */
#include "PopUpControl.h"

namespace lumetor::settings {

namespace {
constexpr std::int64_t kMillimetreTag = 1, kInchTag = 2, kOffTag = 0, kOnTag = 1;
constexpr std::int64_t kDisableTag = 0, kEnableTag = 1, kManualTag = 0, kAutoTag = 1;
}  // namespace

void fillAsUnitSwitch(PopUpControl& popUp) {
    popUp.removeAllItems();
    popUp.addItem("IDS_INCH", kInchTag);
    popUp.addItem("IDS_MM", kMillimetreTag);
}

void fillAsOnOffSwitch(PopUpControl& popUp) {
    popUp.removeAllItems();
    popUp.addItem("IDS_OFF", kOffTag);
    popUp.addItem("IDS_ON", kOnTag);
}

void fillAsEnableSwitch(PopUpControl& popUp) {
    popUp.removeAllItems();
    popUp.addItem("IDS_DISABLE", kDisableTag);
    popUp.addItem("IDS_ENABLE", kEnableTag);
}

void fillAsDNSMethod(PopUpControl& popUp) {
    popUp.removeAllItems();
    popUp.addItem("IDS_MANUAL", kManualTag);
    popUp.addItem("IDS_AUTO", kAutoTag);
}

void fillFromCodes(PopUpControl& popUp, std::span<const std::int64_t> codes,
                   const std::function<std::optional<std::string>(int code)>& key) {
    popUp.removeAllItems();
    for (const std::int64_t code : codes) {
        // A code without a title still gets its item, so selecting by that tag keeps working. Only
        // the lookup receives the code narrowed to int; the tag keeps all 64 bits.
        popUp.addItem(key(static_cast<int>(code)).value_or(""), code);
    }
}

}  // namespace lumetor::settings
