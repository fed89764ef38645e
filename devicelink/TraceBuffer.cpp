// Hex dump of a buffer through the debug log.

#include "DebugLog.h"

namespace {
constexpr unsigned kBytesPerLine = 10;
}

extern "C" void TraceBuffer(const uint8_t* data, uint16_t length) {
    if (data == nullptr) return;
    unsigned fullLines = length / kBytesPerLine;
    for (unsigned line = 0; line < fullLines; ++line) {
        const uint8_t* b = data + line * kBytesPerLine;
        writeDebugLog("%02x,%02x,%02x,%02x,%02x,%02x,%02x,%02x,%02x,%02x", b[0], b[1], b[2], b[3], b[4], b[5], b[6],
                      b[7], b[8], b[9]);
    }
    // Bytes left after the full lines: with length 23, fullLines is 2, so bytes 20, 21 and 22 each
    // get a log line of their own with a leading comma.
    for (unsigned i = fullLines * kBytesPerLine; i < length; ++i) writeDebugLog(",%02x", data[i]);
}
