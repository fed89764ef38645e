// Fixed numbers of the printer link shared by the link calls and the transports.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumetor::zentrel {

// UDP and TCP port of the printer, whatever port a device URI names.
constexpr uint16_t kLinkPort = 49999;
// A status block; byte 4 carries its block code.
constexpr size_t kStatusBlockSize = 64;
constexpr size_t kBlockCodeOffset = 4;
// Block code 0 asks nothing; the printer's answer only shows that it is there.
constexpr uint8_t kProbeBlockCode = 0;

}  // namespace lumetor::zentrel
