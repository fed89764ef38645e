/*
 * Turns a table row and the current supply levels into picture names and bar fractions. The row
 * picks the supply first, and the level of that supply then picks the icon or the fill. Row 0 of
 * the toner and supplies tables is the scale row: it gets no icon, and a label image in place of a
 * bar. No state is kept between calls, so a row and its levels are all that decide the look.
 */
#include "DisplayHook.h"

#include <array>

namespace lumetor::mainwindow {
namespace {

constexpr int kCyanRow = 2, kMagentaRow = 3, kYellowRow = 4;
constexpr int kTransferRow = 2, kPaperFeedRow = 3, kWasteTonerRow = 4;
constexpr int kNearEndPercent = 10;  // 1 to 10: near its end
constexpr char kScaleImage[] = "label.png";

LevelBarLook scaleBar() { return {kScaleImage, true, 0, kScaleIndicatorWidth, kBarGapWidth}; }

// Empty at 0, near end at 1 to 10, fine above.
const char* byPercent(int percent, const char* empty, const char* nearEnd, const char* fine) {
    if (percent <= 0) return empty;
    return percent <= kNearEndPercent ? nearEnd : fine;
}

}  // namespace

int getTonerLevel(int row, const SupplyLevels& levels) {
    switch (row) {
    case kCyanRow: return levels.cyan;
    case kMagentaRow: return levels.magenta;
    case kYellowRow: return levels.yellow;
    default: return levels.black;
    }
}

int supplyPercentForRow(int row, const SupplyLevels& levels) {
    switch (row) {
    case kTransferRow: return levels.transfer;
    case kPaperFeedRow: return levels.paperFeed;
    case kWasteTonerRow: return levels.wasteToner;
    default: return levels.fuser;
    }
}

// The fractions are not level / 5: level 2 fills a quarter of the bar and level 3 half of it. A
// level outside 0 to 5 draws an empty bar.
float barLevelForTonerLevel(int level) {
    static constexpr std::array<float, 6> fractions = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
    return level >= 0 && std::size_t(level) < fractions.size() ? fractions[std::size_t(level)] : 0.0f;
}

float barLevelForPercent(int percent) {
    // The printer reports these steps only; anything between draws an empty bar.
    static constexpr std::array<int, 5> steps = {10, 25, 50, 75, 100};
    // An exact match without rounding: 50 returns 0.5, while 60 equals no step and falls through
    // to 0.
    for (int step : steps)
        if (percent == step) return float(step) / 100.0f;
    return 0.0f;
}

std::optional<std::string> tonerIconImage(int row, const SupplyLevels& levels) {
    if (row == 0) return std::nullopt;
    switch (getTonerLevel(row, levels)) {
    case 0: return "pend.bmp";
    case 1: return "tnend.bmp";
    default: return "Toner.bmp";
    }
}

LevelBarLook tonerStatusBar(int row, const SupplyLevels& levels) {
    if (row == 0) return scaleBar();
    const char* image = row == kCyanRow      ? "bar_c.bmp"
                        : row == kMagentaRow ? "bar_m.bmp"
                        : row == kYellowRow  ? "bar_y.bmp"
                                             : "bar_k.bmp";
    return {image, false, barLevelForTonerLevel(getTonerLevel(row, levels)), kBarIndicatorWidth, kBarGapWidth};
}

std::string inputTrayStatusImage(const std::optional<std::string>& trayStatusKey) {
    // An absent status compares unequal to the key, so a tray without one gets the same picture as
    // any status other than this key.
    return trayStatusKey == std::optional<std::string>("IDS_COMMON_NOTEMPTY") ? "p100.bmp" : "tend.bmp";
}

std::optional<std::string> suppliesIconImage(int row, const SupplyLevels& levels) {
    if (row == 0) return std::nullopt;
    const int percent = supplyPercentForRow(row, levels);
    if (row == kWasteTonerRow) return byPercent(percent, "dend.bmp", "dnend.bmp", "device.bmp");
    return byPercent(percent, "wtfull.bmp", "wtnfull.bmp", "wtoner.bmp");
}

LevelBarLook suppliesPercentBar(int row, const SupplyLevels& levels) {
    if (row == 0) return scaleBar();
    return {"bar_g.bmp", false, barLevelForPercent(supplyPercentForRow(row, levels)), kBarIndicatorWidth, kBarGapWidth};
}

}  // namespace lumetor::mainwindow
