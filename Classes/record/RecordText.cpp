#include "RecordText.h"

#include <cstring>

namespace lumetor::record {

namespace {

constexpr size_t kMaxUtf8ContinuationBytes = 3;

bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Bytes in the UTF-8 sequence that `lead` starts; 1 for ASCII or a stray byte.
size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0u && lead <= 0xF7u) return 4;
    if (lead >= 0xE0u) return lead <= 0xEFu ? 3 : 1;
    if (lead >= 0xC0u) return 2;
    return 1;
}

}  // namespace

std::string recordTextOf(const uint8_t* data, size_t width) {
    const void* nul = std::memchr(data, 0, width);
    const size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : width;
    return std::string(reinterpret_cast<const char*>(data), length);
}

size_t utf8PrefixLength(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    // Find the start of the character that holds the byte at the limit; when that
    // character would not fit, cut before it. Bytes that are not UTF-8 are cut at
    // the limit.
    size_t start = limit;
    for (size_t steps = 0;
         steps < kMaxUtf8ContinuationBytes && start > 0 && isUtf8Continuation(static_cast<unsigned char>(text[start]));
         ++steps)
        --start;
    if (start == limit) return limit;
    const auto lead = static_cast<unsigned char>(text[start]);
    const size_t length = utf8SequenceLength(lead);
    if (length <= 1) return limit;
    return start + length > limit ? start : limit;
}

size_t setRecordTextOf(uint8_t* data, size_t width, std::string_view text) {
    std::memset(data, 0, width);
    const size_t length = utf8PrefixLength(text, width);
    if (length > 0) std::memcpy(data, text.data(), length);
    return length;
}

}  // namespace lumetor::record
