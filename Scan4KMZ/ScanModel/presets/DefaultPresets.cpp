/*
 * Holds the two fixed preset tables and picks one by paper source. The returned spans point at
 * static storage, so they stay valid for the life of the program.
 */
#include "DefaultPresets.h"

#include "PresetRecords.h"

namespace lumetor::scan {

namespace {

// The last two values are colour mode and dots per inch: 1, 200 is grey at 200 dpi.
constexpr DefaultPreset kFlatbedDefaults[] = {
    {kFlatbedSource, "IDS_EDITINGTEXT", 0, 300},
    {kFlatbedSource, "IDS_FAXINGFILINGORCOPYING", 0, 200},
    {kFlatbedSource, "IDS_BLACKANDWHITEPHOTO", 1, 200},
    {kFlatbedSource, "IDS_COLORDOCUMENTFASTER", 2, 100},
    {kFlatbedSource, "IDS_COLORDOCUMENTBETTERQUALITY", 2, 200},
    {kFlatbedSource, "IDS_FLATBEDCUSTOM", 2, 100},
};

constexpr DefaultPreset kFeederDefaults[] = {
    {kFeederSource, "IDS_ADFFASTER", 2, 100},
    {kFeederSource, "IDS_ADFBETTER", 2, 300},
    {kFeederSource, "IDS_ADFGRAY", 1, 300},
    {kFeederSource, "IDS_ADFCUSTOM", 2, 100},
};

}  // namespace

int defaultPresetSource(int source) { return source == kFlatbedSource ? kFlatbedSource : kFeederSource; }

std::span<const DefaultPreset> defaultPresetsOf(int source) {
    // Goes through defaultPresetSource so that both functions agree on unknown sources.
    if (defaultPresetSource(source) == kFlatbedSource) return kFlatbedDefaults;
    return kFeederDefaults;
}

}  // namespace lumetor::scan
