#pragma once
// Takes a fuzz input apart from the front: small numbers that steer a target
// (sizes, choices) and runs of bytes that stand for what a peer sent. Reads
// past the end give zeros and empty runs, so a target never has to check.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumetor::fuzzing {

class FuzzBytes {
public:
    FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    size_t left() const { return size_ - at_; }

    uint8_t byte() { return empty() ? 0 : data_[at_++]; }
    uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
    uint32_t u32() { return static_cast<uint32_t>(u16()) | static_cast<uint32_t>(u16()) << 16; }
    bool flag() { return (byte() & 1) != 0; }

    // A number in [low, high], from as many bytes as the range needs.
    uint64_t inRange(uint64_t low, uint64_t high) {
        const uint64_t span = high - low;
        uint64_t value = 0;
        for (uint64_t reach = span; reach != 0; reach >>= 8) value = value << 8 | byte();
        return span == UINT64_MAX ? value : low + value % (span + 1);
    }

    // Up to `count` bytes, fewer when the input ends.
    std::vector<uint8_t> take(size_t count) {
        const size_t n = std::min(count, left());
        std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
        at_ += n;
        return out;
    }
    // Copies up to `count` bytes into out; answers how many came.
    size_t takeInto(uint8_t* out, size_t count) {
        const size_t n = std::min(count, left());
        std::copy(data_ + at_, data_ + at_ + n, out);
        at_ += n;
        return n;
    }
    // A text of at most `limit` bytes: a length byte, then the bytes.
    std::string text(size_t limit) {
        const size_t n = std::min<size_t>(byte(), limit);
        const auto bytes = take(n);
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> rest() { return take(left()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace lumetor::fuzzing
