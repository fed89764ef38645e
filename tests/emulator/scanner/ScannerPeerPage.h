#pragma once

#include <cstdint>
#include <vector>

namespace lumetor::emulator {

// A synthetic page (a gradient with bands) encoded as one JPEG image.
// components: 1 grey, 3 colour. Empty on failure.
std::vector<uint8_t> encodeSyntheticPage(uint32_t width, uint32_t height, int components);

}  // namespace lumetor::emulator
