#pragma once
// What applying a preset and restoring a stored window state do to the scan
// window's controls, and the window state and preset values taken back from
// the controls. A value the controls do not offer (from a damaged store) gives
// way to the default of its control, so that the window never works with, say,
// 0 dpi.

#include "PresetRecords.h"
#include "PresetTable.h"
#include "ScanSize.h"
#include "ScanWindowTables.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lumetor::scan {

// Paper size and unit that -1 in a preset stands for.
struct LocaleDefaults {
    int64_t paperSize;
    int unit;
    bool operator==(const LocaleDefaults&) const = default;
};
// A4 in centimetres where the locale measures in metric units, otherwise Letter in inches.
LocaleDefaults localeDefaults(bool metricLocale);

// The controls a preset sets.
struct PresetControls {
    int colorMode = 0;
    int dpi = 0;
    int64_t paperSize = 0;
    int unit = 0;
    ScanSize size;
    std::string widthText;
    std::string heightText;
    // The box origin, where the paper source places the box at one (the flatbed).
    double x = 0;
    double y = 0;
    std::string rulerUnitName;
};
PresetControls controlsForPreset(const PresetValues& preset, int paperSource, bool metricLocale);

// The duplex check box and pop-up as a stored state leaves them.
struct DuplexControls {
    bool shown = false;  // the check box; it is enabled exactly when shown
    bool checked = false;
    bool popUpShown = false;
    bool popUpEnabled = false;
    int orientation = 1;
    bool operator==(const DuplexControls&) const = default;
};
DuplexControls duplexControlsFor(const UISetting& state, int paperSource, const ScannerSupport& support);

struct RestoredWindowState {
    int row = -1;  // highlighted without applying its preset
    PresetControls controls;
    DuplexControls duplex;
};
RestoredWindowState restoredWindowState(const UISetting& state, const PresetTable& table, int paperSource,
                                        const ScannerSupport& support, bool metricLocale);

// The controls as the window state and a saved preset take them.
struct WindowControls {
    std::optional<int> selectedRow;
    int colorMode = 0;
    int dpi = 0;
    int64_t paperSize = 0;
    int unit = 0;
    InchSize inches;  // the accepted size
    double boxX = 0;  // the box origin in the previewer's box coordinates
    double boxY = 0;
    bool duplex = false;
    int duplexOrientation = 1;
};
PresetValues presetValuesFrom(const WindowControls& controls);
// `stored` with the controls written into it.
UISetting windowStateFrom(UISetting stored, const WindowControls& controls);

}  // namespace lumetor::scan
