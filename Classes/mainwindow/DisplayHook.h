#pragma once
// How the pictures and level bars of the toner, input-tray and supplies
// tables look for each row: picture names and bar fractions, no drawing.

#include <optional>
#include <string>

namespace lumetor::mainwindow {

// The levels the status model derived from the last pass.
struct SupplyLevels {
    int black = 0, cyan = 0, magenta = 0, yellow = 0;            // toner levels, 0 to 5
    int fuser = 0, transfer = 0, paperFeed = 0, wasteToner = 0;  // percent, 0 to 100
};

struct LevelBarLook {
    std::string image;
    bool label = false;  // the scale row: the image alone, no box
    float level = 0;     // fraction of the bar that is filled
    float indicatorWidth = 0;
    float gapWidth = 0;
};

inline constexpr float kScaleIndicatorWidth = 140;
inline constexpr float kBarIndicatorWidth = 120;
// Kept for every row: the bars line up under the scale.
inline constexpr float kBarGapWidth = 10;

// Toner level (0 to 5) of a toner-table row: 2 cyan, 3 magenta, 4 yellow, else black.
int getTonerLevel(int row, const SupplyLevels& levels);
// The percent of the unit a supplies-table row shows: 2 transfer, 3 paper feed,
// 4 waste toner, any other row the fuser.
int supplyPercentForRow(int row, const SupplyLevels& levels);

// Bar fractions: toner levels 1..5 and supply percents 10/25/50/75/100; 0 otherwise.
float barLevelForTonerLevel(int level);
float barLevelForPercent(int percent);

// None: the row shows no picture.
std::optional<std::string> tonerIconImage(int row, const SupplyLevels& levels);
LevelBarLook tonerStatusBar(int row, const SupplyLevels& levels);
std::string inputTrayStatusImage(const std::optional<std::string>& trayStatusKey);
std::optional<std::string> suppliesIconImage(int row, const SupplyLevels& levels);
LevelBarLook suppliesPercentBar(int row, const SupplyLevels& levels);

}  // namespace lumetor::mainwindow
