#pragma once
// The write buffers of DeviceController: a record is built into a buffer of a
// first size; when the builder answers a longer length the buffer grows to
// exactly that length and the record is built again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lumetor::link {

using BufferBuilder = std::function<std::int64_t(std::uint8_t*, std::int64_t)>;

// Builds at most `builds` times. Answers the record's length, or 0 when the
// builder refused or the record never fitted (nothing is then to be written).
std::int64_t buildRecord(std::vector<std::uint8_t>& buffer, std::size_t firstSize, int builds,
                         const BufferBuilder& build);

}  // namespace lumetor::link
