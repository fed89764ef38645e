// Feeds arbitrary bytes to the "TWAINJPG" block reader as the scanner's stream.
#include "JpegBlockStream.h"

#include <cstring>

using namespace lumetor::scan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t position = 0;
    JpegBlockStream stream([&](uint8_t* out, uint32_t length) {
        if (size - position < length) return false;
        std::memcpy(out, data + position, length);
        position += length;
        return true;
    });
    const std::atomic<bool> stop{false};
    uint64_t total = 0;
    // A few passes, as the data wait retries after a failed read.
    for (int pass = 0; pass < 4; ++pass) {
        const auto result = stream.readPage(
            [&](uint16_t index, const uint8_t* block, uint64_t length, bool) {
                if (index >= kMaxJpegBlocksPerPage || length > kMaxJpegBlockDataSize) __builtin_trap();
                if (length > 0) total += block[0] + block[length - 1];
            },
            stop);
        if (result != JpegBlockStream::Result::ReadFailed) break;
    }
    return total == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}
