/*
 * Maps a unit name to its index by a linear search.
 */
#include "PreviewUnits.h"

namespace lumetor::scan {

int getMeasureUnitIndex(std::string_view name) {
    for (int i = 0; i < kUnitCount; ++i)
        if (name == kUnitNames[i]) return i;
    return kUnknownUnit;
}

}  // namespace lumetor::scan
