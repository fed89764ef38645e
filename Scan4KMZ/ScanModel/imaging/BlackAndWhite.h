#pragma once
// Black and white, for the page files and for the preview alike: a byte of the
// threshold or more is white, a smaller one black.

#include <cstdint>

namespace lumetor::imaging {

constexpr uint8_t kBlackAndWhiteThreshold = 128;

constexpr uint8_t cutToBlackAndWhite(uint8_t value) { return value >= kBlackAndWhiteThreshold ? 0xFF : 0; }

}  // namespace lumetor::imaging
