/*
 * Treats a builder's answer longer than the buffer as a request to grow and build again, up to the
 * allowed number of builds.
 */
#include "RecordBuffer.h"

namespace lumetor::link {

std::int64_t buildRecord(std::vector<std::uint8_t>& buffer, std::size_t firstSize, int builds,
                         const BufferBuilder& build) {
    buffer.assign(firstSize, 0);
    std::int64_t length = build(buffer.data(), static_cast<std::int64_t>(buffer.size()));
    // With a first size of 100, two builds and an answer of 150, the second build gets 150 zeroed
    // bytes; if it then answers 160, the result is 0.
    for (int done = 1; done < builds && length > static_cast<std::int64_t>(buffer.size()); ++done) {
        buffer.assign(static_cast<std::size_t>(length), 0);
        length = build(buffer.data(), static_cast<std::int64_t>(buffer.size()));
    }
    if (length < 0 || length > static_cast<std::int64_t>(buffer.size())) {
        return 0;
    }
    return length;
}

}  // namespace lumetor::link
