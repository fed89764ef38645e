#pragma once
// The default presets the store creates for each paper source, in the order the
// scan window shows them; the last of each source is its custom preset.
#include <span>

namespace lumetor::scan {

struct DefaultPreset {
    int source;
    const char* name;  // a localization key
    int color;
    int dpi;
};

// The defaults of one source: the flatbed set for kFlatbedSource, the feeder set
// for any other value.
std::span<const DefaultPreset> defaultPresetsOf(int source);

// The source whose defaults serve `source`: kFlatbedSource or kFeederSource.
int defaultPresetSource(int source);

}  // namespace lumetor::scan
