/*
 * Turns the scanner's records into bytes and back, field by field at fixed offsets, so neither
 * struct padding nor host byte order reaches the wire. Encoders start from a zeroed array, which
 * leaves unnamed bytes at zero. Parsers give nullopt for a null pointer or a short buffer and
 * ignore bytes beyond the record. Nothing is kept between calls, and field values are not checked
 * for range.
 */
#include "ScanRecords.h"

#include "LittleEndian.h"

#include <cstring>
#include <ctime>

namespace lumetor::scan {

using namespace scanner_wire;

uint32_t tagResponseDeviceInfo::networkIdWord() const { return getU32(bytes.data(), 0); }

// The id must point to at least kScanNetworkIdSize readable bytes; no terminator is looked for.
bool tagResponseDeviceInfo::hasNetworkId(const uint8_t* id) const {
    return std::memcmp(bytes.data(), id, kScanNetworkIdSize) == 0;
}

// The same offset at which encodeInfoQuery places the time, so that the two can be compared.
uint32_t tagResponseDeviceInfo::echoedTime() const { return getU32(bytes.data(), 8); }

// The second word depends on the command: the time for a status command, the job id for the others
// sent through here.
std::array<uint8_t, kScanCommandSize> encodeScanCommand(uint32_t command, uint32_t secondWord) {
    std::array<uint8_t, kScanCommandSize> out{};
    putU32(out.data(), 0, command);
    putU32(out.data(), 4, secondWord);
    return out;
}

std::array<uint8_t, kScanGetParameterCommandSize> encodeGetParameterCommand(uint8_t paperSource) {
    std::array<uint8_t, kScanGetParameterCommandSize> out{};
    putU32(out.data(), 0, scan_command::GetParameter);
    putU32(out.data(), 4, kScanGetParameterWord);
    out[8] = paperSource;  // bytes 9-11 stay zero
    return out;
}

std::array<uint8_t, kScanSetParameterSize> encodeSetParameter(const SCAN_SETPARAMETER& p) {
    std::array<uint8_t, kScanSetParameterSize> out{};
    out[0] = p.PaperSource;
    out[1] = p.ScanMode;
    out[2] = p.ColorMode;
    out[3] = p.Reserved1;
    // Low byte first: a resolution of 300 becomes 2C 01 00 00 in bytes 4 to 7.
    putU32(out.data(), 4, p.XResolution);
    putU32(out.data(), 8, p.YResolution);
    putU32(out.data(), 12, p.WidthPixels);
    putU32(out.data(), 16, p.HeightPixels);
    putU32(out.data(), 20, p.XPosition);
    putU32(out.data(), 24, p.YPosition);
    out[28] = p.BitsPerPixel;
    out[29] = p.RGBSequence;
    out[30] = p.DataFormat;
    out[31] = p.Reserved2;
    return out;
}

std::array<uint8_t, kScanSetParameterCommandSize> encodeSetParameterCommand(uint32_t jobId,
                                                                            const SCAN_SETPARAMETER& parameters) {
    std::array<uint8_t, kScanSetParameterCommandSize> out{};
    const auto head = encodeScanCommand(scan_command::SetParameter, jobId);
    const auto body = encodeSetParameter(parameters);
    // The parameter block follows the command head directly. The copies check no bounds, so the
    // array size must cover both parts.
    std::memcpy(out.data(), head.data(), head.size());
    std::memcpy(out.data() + head.size(), body.data(), body.size());
    return out;
}

std::array<uint8_t, kScanInfoQuerySize> encodeInfoQuery(const uint8_t* networkId, uint32_t time) {
    std::array<uint8_t, kScanInfoQuerySize> out{};
    std::memcpy(out.data(), networkId, kScanNetworkIdSize);
    // Bytes 5 to 7 stay zero; the time begins at byte 8.
    out[4] = kScanInfoQueryMarker;
    putU32(out.data(), 8, time);
    return out;
}

// Mirrors encodeSetParameter offset by offset, so a change to one needs the same change in the
// other.
std::optional<SCAN_SETPARAMETER> parseSetParameter(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length < kScanSetParameterSize) return std::nullopt;
    SCAN_SETPARAMETER p;
    p.PaperSource = bytes[0];
    p.ScanMode = bytes[1];
    p.ColorMode = bytes[2];
    p.Reserved1 = bytes[3];
    p.XResolution = getU32(bytes, 4);
    p.YResolution = getU32(bytes, 8);
    p.WidthPixels = getU32(bytes, 12);
    p.HeightPixels = getU32(bytes, 16);
    p.XPosition = getU32(bytes, 20);
    p.YPosition = getU32(bytes, 24);
    p.BitsPerPixel = bytes[28];
    p.RGBSequence = bytes[29];
    p.DataFormat = bytes[30];
    p.Reserved2 = bytes[31];
    return p;
}

std::optional<SCAN_STATUS> parseScanStatus(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length < kScanStatusSize) return std::nullopt;
    SCAN_STATUS s;
    s.Behavior = bytes[3];
    s.ADFPaperStatus = bytes[6];
    s.ADFStatus = bytes[7];
    // The time of the status command being answered, by which ScanDevice skips older answers.
    s.Time = getU32(bytes, 8);
    return s;
}

std::optional<SCAN_GETPARAMETER> parseGetParameter(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length < kScanGetParameterSize) return std::nullopt;
    SCAN_GETPARAMETER g;
    // Only the job id is taken from this record, yet the full length is still required.
    g.JobIdentify = getU32(bytes, 32);
    return g;
}

std::optional<tagResponseDeviceInfo> parseDeviceInfo(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length < kScanDeviceInfoSize) return std::nullopt;
    tagResponseDeviceInfo info;
    std::memcpy(info.bytes.data(), bytes, kScanDeviceInfoSize);
    return info;
}

std::optional<SCAN_JPEGBLOCK> parseJpegBlockHeader(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length < kScanJpegBlockHeaderSize) return std::nullopt;
    // Tested before any field is read, so bytes that are out of step do not pass as a size or an
    // index.
    if (std::memcmp(bytes, kScanJpegBlockMagic, kScanJpegBlockMagicSize) != 0) return std::nullopt;
    SCAN_JPEGBLOCK h;
    h.dataSize = getU32(bytes, 8);
    // Any nonzero byte marks the last block. Byte 13 is skipped, and the index takes two bytes: 05
    // 01 is 261.
    h.lastBlock = bytes[12] != 0;
    h.blockIndex = getU16(bytes, 14);
    return h;
}

// Whole seconds cut to 32 bits, so two calls within the same second give the same value.
uint32_t scanWireTime() { return static_cast<uint32_t>(static_cast<uint64_t>(std::time(nullptr)) & 0xFFFFFFFFu); }

}  // namespace lumetor::scan
