/*
 * Reads and builds fixed-size byte records whose numbers are little-endian and placed byte by
 * byte, so host byte order and struct padding play no part. Each builder starts from a zeroed
 * array and fills in just the fields it takes, so the remaining bytes go out as zero. The readers
 * take bare pointers without a length, so the caller must have received enough bytes first.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The emulator's own reading and writing of the scanner's records, kept apart
// from the client's code so that a mistake made in both cannot hide.
namespace lumetor::emulator::scanner_wire {

// Each byte is widened before its shift, since a promoted int could overflow at << 24. Bytes 01 02
// 00 00 give 513.
inline uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void putLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

constexpr size_t kCommandHead = 8;
constexpr size_t kGetParameterTail = 4;
constexpr size_t kSetParameterBody = 32;
constexpr size_t kStatusReply = 12;
constexpr size_t kGetParameterReply = 36;
constexpr size_t kInfoQuery = 12;
constexpr size_t kInfoReply = 80;
constexpr size_t kBlockHeader = 20;
constexpr uint8_t kInfoQueryMarker = 0x10;
constexpr uint8_t kSearchProbeMarker = 0x20;
constexpr uint8_t kInfoReplyMarker = 0x20;

struct PageParameters {
    uint8_t paperSource = 0;
    uint8_t colorMode = 0;
    uint32_t xResolution = 0;
    uint32_t widthPixels = 0;
    uint32_t heightPixels = 0;
    uint8_t bitsPerPixel = 0;
    uint8_t dataFormat = 0;
};

// Reads as far as p[30]; offsets count from p itself, so p must point at the parameter body and
// not at a command head before it.
inline PageParameters readPageParameters(const uint8_t* p) {
    PageParameters out;
    out.paperSource = p[0];
    out.colorMode = p[2];
    out.xResolution = le32(p + 4);
    out.widthPixels = le32(p + 12);
    out.heightPixels = le32(p + 16);
    out.bitsPerPixel = p[28];
    out.dataFormat = p[30];
    return out;
}

inline std::array<uint8_t, kStatusReply> statusReply(uint8_t behavior, uint8_t feederPaper, uint8_t feederStatus,
                                                     uint32_t time) {
    std::array<uint8_t, kStatusReply> r{};
    r[3] = behavior;
    r[6] = feederPaper;
    r[7] = feederStatus;
    putLe32(r.data() + 8, time);
    return r;
}

inline std::array<uint8_t, kGetParameterReply> getParameterReply(uint32_t jobId) {
    std::array<uint8_t, kGetParameterReply> r{};
    // The id takes bytes 32 to 35, the last four of the 36-byte reply.
    putLe32(r.data() + 32, jobId);
    return r;
}

inline std::array<uint8_t, kBlockHeader> blockHeader(const char magic[8], uint32_t size, bool last, uint16_t index) {
    std::array<uint8_t, kBlockHeader> h{};
    // Copies exactly eight characters and no terminator, so magic must have eight readable bytes.
    std::memcpy(h.data(), magic, 8);
    putLe32(h.data() + 8, size);
    h[12] = last ? 1 : 0;
    // Low byte first: index 300 (0x012C) is stored as 2C 01.
    h[14] = uint8_t(index);
    h[15] = uint8_t(index >> 8);
    return h;
}

}  // namespace lumetor::emulator::scanner_wire
