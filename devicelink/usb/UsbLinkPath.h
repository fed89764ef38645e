// The USB path of the link calls: status block reads and setting-record writes
// over the printer's vendor requests.
#pragma once

#include <cstdint>

namespace lumetor::zentrel::usb {

// Reads the status block whose code the caller put in block[4]. True when a
// block of that code came; gotLength is then the bytes received.
bool readStatusBlock(uint8_t* block, int64_t length, int64_t* gotLength);

// Writes a setting record in chunks. True when every chunk got through (or
// there was nothing to write); outLength is the record bytes delivered.
bool writeRecord(const uint8_t* record, int64_t length, int64_t* outLength);

}  // namespace lumetor::zentrel::usb
