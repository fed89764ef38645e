#include "PopUpControl.h"

namespace lumetor::settings {

namespace {
constexpr std::int64_t kMillimetreTag = 1, kInchTag = 2, kOffTag = 0, kOnTag = 1;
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

}  // namespace lumetor::settings
