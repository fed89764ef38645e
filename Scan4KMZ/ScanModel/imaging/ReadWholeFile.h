#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumetor::imaging {

// Reads a regular file of at most `maxBytes` bytes; false when it cannot be
// opened or read, or is larger.
bool readWholeFile(const char* path, std::size_t maxBytes, std::vector<uint8_t>& bytes);

}  // namespace lumetor::imaging
