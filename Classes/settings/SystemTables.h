#pragma once
// The system tab's fixed menus: the panel languages by model type, and the
// energy-saver variants by sleep-mode setting and market area, each with its
// items, its timer maximum and its note.

#include <cstdint>
#include <optional>
#include <span>

namespace lumetor::settings {

struct MenuItem {
    const char* key;
    std::int64_t tag;
};

// The panel languages the printer offers: 22, or 21 (no Kazakh) for some
// model types. Brazilian is listed before Turkish, with the tags swapped.
std::span<const MenuItem> languageItems(int modelType);

struct EnergySaverVariant {
    std::span<const MenuItem> items;
    int timerMaximum;
    const char* noteKey;
};

inline constexpr int kEnergySaverTimerMinimum = 1;
// The tag of the item that uses the timer.
inline constexpr std::int64_t kEnergySaverTimedTag = 2;

// The variant before any read: by market area alone.
const EnergySaverVariant& initialEnergySaverVariant(int marketArea);
// The variant a sleep-mode setting asks for; none for a setting that asks
// for none (the variant shown stays).
std::optional<EnergySaverVariant> energySaverVariant(int sleepModeSetting, int marketArea);

// The fixed pop-ups.
std::span<const MenuItem> twoSidedPrintItems();
std::span<const MenuItem> blankPageItems();
std::span<const MenuItem> accessCodeItems();
std::span<const MenuItem> tonerEndItems();

}  // namespace lumetor::settings
