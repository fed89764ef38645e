#pragma once
// The records of the scan presets store, as the scan window sees them: plain
// values read from and written back to the store. `id` names the stored row;
// 0 means the record is not stored (a built-in default kept in memory).
#include <cstdint>
#include <string>

namespace lumetor::scan {

// Paper sources of the presets: the feeder set lives under kFeederSource.
constexpr int kFlatbedSource = 1;
constexpr int kFeederSource = 2;

// The values a preset and a window state share.
struct PresetValues {
    int16_t color = 2;          // 0 black and white, 1 grey, 2 colour
    int16_t dpi = 100;          // dots per inch
    int16_t papersizetag = -1;  // paper-size tag 0 to 12, -1 for the locale's default
    int16_t unit = -1;          // 0 inches, 1 centimetres, 2 pixels, -1 for the locale's default
    double x = 0;               // origin of the preview box, in the previewer's box coordinates
    double y = 0;
    double width = 0;  // scan size in inches, used with paper size 12
    double height = 0;
};

// One preset: a default one (preSet, name a localization key) or one the user saved.
struct UserConfig : PresetValues {
    int64_t id = 0;
    std::string name;
    bool preSet = false;
    int papersource = 0;  // the paper source's tag
};

// The last state of the scan window's controls for one paper source.
struct UISetting : PresetValues {
    int64_t id = 0;
    int papersource = 0;
    int32_t configIndex = -1;  // the selected preset row, -1 for none
    bool duplex = false;
    int32_t duplexOrientation = 1;  // the duplex pop-up's tag, 1 to 4
};

// The save target.
struct FileSetting {
    int64_t id = 0;
    std::string dir;
    std::string prefix;
    int16_t extTag = 0;  // 0 JPEG, 1 PDF, 2 TIFF
};

// One paper source of the store.
struct PaperSourceTAG {
    int64_t id = 0;
    int16_t tag = 0;
};

}  // namespace lumetor::scan
