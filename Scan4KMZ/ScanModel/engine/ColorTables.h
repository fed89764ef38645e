#pragma once
// The colour corrections the engine holds for its whole life: the flatbed and
// feeder colour lattices and the tone table for grey rows, loaded once from the
// bundle and only read afterwards (by every job's decoding thread).

#include "Bundle.h"
#include "ColorMatch.h"

#include <cstdint>

namespace lumetor::scan {

constexpr char kFlatbedLatticeResource[] = "orvan32_fb";
constexpr char kFeederLatticeResource[] = "orvan32_adf";
constexpr char kLatticeResourceType[] = "bmp";
constexpr char kToneTableResource[] = "GAMATbl_orvan";
constexpr char kToneTableResourceType[] = "txt";

class ColorTables {
public:
    explicit ColorTables(const platform::Bundle& bundle);
    ~ColorTables();
    ColorTables(const ColorTables&) = delete;
    ColorTables& operator=(const ColorTables&) = delete;

    const imaging::COLORMATCH_LUT& flatbed() const { return flatbed_; }
    const imaging::COLORMATCH_LUT& feeder() const { return feeder_; }
    const uint8_t* toneTable() const { return toneTable_; }

private:
    imaging::COLORMATCH_LUT flatbed_;
    imaging::COLORMATCH_LUT feeder_;
    uint8_t toneTable_[imaging::kToneTableEntries];
};

}  // namespace lumetor::scan
