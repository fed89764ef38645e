/*
 * Reads a file into memory in 64 KiB steps until a short read ends it, leaving the vector empty on
 * failure.
 */
#include "ReadWholeFile.h"

#include <cstdio>

namespace lumetor::imaging {

bool readWholeFile(const char* path, std::size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    constexpr std::size_t kChunk = 64 * 1024;
    bool ok = true;
    for (;;) {
        const std::size_t have = bytes.size();
        // Checked before growing, so the buffer exceeds maxBytes by at most one chunk; a file of
        // exactly maxBytes still passes.
        if (have > maxBytes) {
            ok = false;
            break;
        }
        bytes.resize(have + kChunk);
        const std::size_t got = std::fread(bytes.data() + have, 1, kChunk, file);
        bytes.resize(have + got);
        if (got < kChunk) {
            ok = !std::ferror(file) && bytes.size() <= maxBytes;
            break;
        }
    }
    std::fclose(file);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace lumetor::imaging
