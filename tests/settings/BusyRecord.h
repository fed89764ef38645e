#pragma once
// A record whose every byte comes from a seeded generator: texts without an
// end where they fill their field, bytes after a text's end, values outside
// the fields' ranges and codes no pop-up offers.

#include <cstddef>
#include <random>

#include "SettingsTab.h"

namespace lumetor::testing {

inline settings::Record busyRecord(unsigned seed) {
    settings::Record record{};
    std::mt19937 random(seed);
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (std::size_t i = 0; i < sizeof(settings::Record); ++i) bytes[i] = static_cast<unsigned char>(random());
    return record;
}

}  // namespace lumetor::testing
