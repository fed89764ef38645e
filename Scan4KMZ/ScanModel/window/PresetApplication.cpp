/*
 * Translates between stored preset records and the scan window's control values, in both
 * directions, without keeping state of its own. On the way in, each choice is checked against the
 * items its control offers, then the size is settled, and last the texts that depend on size, unit
 * and dpi are formatted; restoring a window state adds the table row and the duplex controls. On
 * the way out, the controls are packed into preset values, which are then laid over the stored
 * window state.
 */
#include "PresetApplication.h"

#include <algorithm>

namespace lumetor::scan {

namespace {

constexpr int kDefaultColorMode = kColorModeColour;
constexpr int kDefaultDpi = 100;
constexpr int64_t kPaperSizeLetter = 3;
constexpr int64_t kPaperSizeA4 = 5;
constexpr int kDefaultDuplexOrientation = 1;

bool offers(const std::vector<ScanPopUpItem>& items, int64_t tag) {
    return std::any_of(items.begin(), items.end(), [tag](const ScanPopUpItem& item) { return item.tag == tag; });
}

// The fallback is returned as given, without being looked up in the list itself.
int64_t offeredOr(const std::vector<ScanPopUpItem>& items, int64_t tag, int64_t fallback) {
    return offers(items, tag) ? tag : fallback;
}

}  // namespace

LocaleDefaults localeDefaults(bool metricLocale) {
    return metricLocale ? LocaleDefaults{kPaperSizeA4, kUnitCentimetre} : LocaleDefaults{kPaperSizeLetter, kUnitInch};
}

PresetControls controlsForPreset(const PresetValues& preset, int paperSource, bool metricLocale) {
    const LocaleDefaults defaults = localeDefaults(metricLocale);
    PresetControls controls;
    controls.colorMode = int(offeredOr(colorModeItems(), preset.color, kDefaultColorMode));
    controls.dpi = int(offeredOr(resolutionItems(), preset.dpi, kDefaultDpi));
    // -1 is the locale's default; so is a size or unit this source's lists lack.
    controls.paperSize = offeredOr(paperSizeItems(paperSource), preset.papersizetag, defaults.paperSize);
    controls.unit = int(offeredOr(unitItems(), preset.unit, defaults.unit));
    // Only the user-defined paper size uses the preset's own width and height, clamped to the
    // allowed box. For a fixed paper size they are ignored and the size comes from the paper size
    // alone.
    if (controls.paperSize == kPaperSizeUserDefined)
        controls.size.setInches(clampBoxSize({preset.width, preset.height}));
    else
        controls.size.setInches(paperSizeInInches(controls.paperSize));
    // Size, unit and dpi must be final by here, since both texts are derived from all three.
    controls.widthText = formatSize(controls.size.lastWidth(controls.unit, controls.dpi), controls.unit);
    controls.heightText = formatSize(controls.size.lastHeight(controls.unit, controls.dpi), controls.unit);
    controls.x = preset.x;
    controls.y = preset.y;
    controls.rulerUnitName = rulerUnitName(controls.unit);
    return controls;
}

DuplexControls duplexControlsFor(const UISetting& state, int paperSource, const ScannerSupport& support) {
    DuplexControls duplex;
    duplex.orientation = int(offeredOr(duplexItems(), state.duplexOrientation, kDefaultDuplexOrientation));
    // Without the feeder, or with neither kind of support, only the orientation is carried over: a
    // stored duplex of true still leaves the box hidden and unchecked.
    if (paperSource != kFeederSource || !(support.ardf || support.dadf)) return duplex;
    duplex.shown = true;
    duplex.checked = state.duplex;
    duplex.popUpShown = true;
    duplex.popUpEnabled = state.duplex;
    return duplex;
}

RestoredWindowState restoredWindowState(const UISetting& state, const PresetTable& table, int paperSource,
                                        const ScannerSupport& support, bool metricLocale) {
    // The controls are filled from the values held in the state itself, not from the preset in the
    // highlighted row, so the two may differ after a restore.
    return {table.rowForStoredIndex(state.configIndex), controlsForPreset(state, paperSource, metricLocale),
            duplexControlsFor(state, paperSource, support)};
}

PresetValues presetValuesFrom(const WindowControls& controls) {
    PresetValues values;
    // The casts keep 16 bits, so tags, dpi and unit have to stay within 32767 to come back
    // unchanged.
    values.color = int16_t(controls.colorMode);
    values.dpi = int16_t(controls.dpi);
    values.papersizetag = int16_t(controls.paperSize);
    values.unit = int16_t(controls.unit);
    values.x = controls.boxX;
    values.y = controls.boxY;
    values.width = controls.inches.width;
    values.height = controls.inches.height;
    return values;
}

UISetting windowStateFrom(UISetting stored, const WindowControls& controls) {
    // Assigning through the base class replaces just the preset part; fields of the stored state
    // that are not written here keep their values.
    static_cast<PresetValues&>(stored) = presetValuesFrom(controls);
    // No selection is stored as -1, which rowForStoredIndex turns into the custom row on restore.
    stored.configIndex = controls.selectedRow.value_or(-1);
    stored.duplex = controls.duplex;
    stored.duplexOrientation = controls.duplexOrientation;
    return stored;
}

}  // namespace lumetor::scan
