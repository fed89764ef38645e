/*
 * Keeps the system tab's fixed menus in constant tables and picks among them by model type, market
 * area or sleep-mode setting. The functions give out views of these tables or, for the energy
 * saver, a variant that bundles such a view with its timer maximum and note. The tables are
 * static, so a span stays valid after the call, and a copied variant still points at the same
 * items.
 */
#include "SystemTables.h"

#include <algorithm>
#include <array>

namespace lumetor::settings {

namespace {

// Kazakh has to stay the last row, because languageItems drops it by cutting off the final
// element. Position and tag differ in places: Brazilian is at index 18 with tag 20, Turkish at
// index 19 with tag 19.
constexpr MenuItem kLanguages[] = {
    {"IDS_ENGLISH", 1},     {"IDS_FRENCH", 2},      {"IDS_GERMAN", 3},     {"IDS_ITALIAN", 4},
    {"IDS_SPANISH", 5},     {"IDS_DUTCH", 6},       {"IDS_DANISH", 7},     {"IDS_SWEDISH", 8},
    {"IDS_NORWEGIAN", 9},   {"IDS_PORTUGUESE", 10}, {"IDS_POLISH", 11},    {"IDS_CZECH", 12},
    {"IDS_HUNGARIAN", 13},  {"IDS_FINNISH", 14},    {"IDS_JAPANESE", 15},  {"IDS_SIMCHINESE", 16},
    {"IDS_TRACHINESE", 17}, {"IDS_RUSSIAN", 18},    {"IDS_BRAZILIAN", 20}, {"IDS_TURKISH", 19},
    {"IDS_ARABIC", 21},     {"IDS_KAZAKHSTAN", 22},
};
// Model types whose panel has no Kazakh.
constexpr int kModelsWithoutKazakh[] = {6, 7, 8, 12, 13};

// The timed item has tag 2 in all five tables, equal to kEnergySaverTimedTag, even where the off
// item is absent and it moves from index 2 to index 1.
constexpr MenuItem kEnergySaverOff[] = {{"IDS_OFF", 0}, {"IDS_30SEC", 1}, {"IDS_SYSTEM_ENERGYSAVE2", 2}};
constexpr MenuItem kEnergySaverOff240[] = {{"IDS_OFF", 0}, {"IDS_30SEC", 1}, {"IDS_SYSTEM_ENERGYSAVE2_240", 2}};
constexpr MenuItem kEnergySaver20[] = {{"IDS_30SEC", 1}, {"IDS_SYSTEM_ENERGYSAVE2", 2}};
constexpr MenuItem kEnergySaver60[] = {{"IDS_30SEC", 1}, {"IDS_SYSTEM_ENERGYSAVE2_60", 2}};
constexpr MenuItem kEnergySaver120[] = {{"IDS_30SEC", 1}, {"IDS_SYSTEM_ENERGYSAVE2_120", 2}};

const EnergySaverVariant kVariantI{kEnergySaverOff, 20, "IDS_SYSTEM_EGERGYSAVE2_TEXT"};
const EnergySaverVariant kVariantII{kEnergySaverOff240, 240, "IDS_SYSTEM_EGERGYSAVE2_TEXT240"};
const EnergySaverVariant kVariantIII{kEnergySaver20, 20, "IDS_SYSTEM_EGERGYSAVE2_TEXT"};
const EnergySaverVariant kVariantIV{kEnergySaver60, 60, "IDS_SYSTEM_EGERGYSAVE2_TEXT60"};
const EnergySaverVariant kVariantV{kEnergySaver120, 120, "IDS_SYSTEM_EGERGYSAVE2_TEXT120"};

// The market area whose printers keep the 20-minute timer with the off item.
constexpr int kShortTimerArea = 2;

constexpr MenuItem kTwoSidedPrint[] = {{"IDS_OFF", 0}, {"IDS_COMBO_SEBIND", 1}, {"IDS_COMBO_LEBIND", 2}};
constexpr MenuItem kBlankPage[] = {{"IDS_COMBO_NOPRINT", 0}, {"IDS_COMBO_PRINT", 1}};
constexpr MenuItem kAccessCode[] = {{"IDS_NOUSE", 0}, {"IDS_USE", 1}};
constexpr MenuItem kTonerEnd[] = {{"IDD_TONER_END_OPTIN_CONT", 0}, {"IDD_TONER_END_OPTIN_STOP", 1}};

}  // namespace

std::span<const MenuItem> languageItems(int modelType) {
    // Model type 7 is listed and gets the first 21 items; 9 is not and gets all 22.
    const bool withoutKazakh = std::ranges::find(kModelsWithoutKazakh, modelType) != std::end(kModelsWithoutKazakh);
    const std::span<const MenuItem> all(kLanguages);
    return withoutKazakh ? all.first(all.size() - 1) : all;
}

const EnergySaverVariant& initialEnergySaverVariant(int marketArea) {
    return marketArea == kShortTimerArea ? kVariantI : kVariantII;
}

// Only setting 0 looks at the market area: area 2 then gives a maximum of 20, others 240. Settings
// 1 to 4 name their variant outright.
std::optional<EnergySaverVariant> energySaverVariant(int sleepModeSetting, int marketArea) {
    switch (sleepModeSetting) {
    case 0: return initialEnergySaverVariant(marketArea);
    case 1: return kVariantII;
    case 2: return kVariantIII;
    case 3: return kVariantIV;
    case 4: return kVariantV;
    default: return std::nullopt;
    }
}

std::span<const MenuItem> twoSidedPrintItems() { return kTwoSidedPrint; }
std::span<const MenuItem> blankPageItems() { return kBlankPage; }
std::span<const MenuItem> accessCodeItems() { return kAccessCode; }
std::span<const MenuItem> tonerEndItems() { return kTonerEnd; }

}  // namespace lumetor::settings
