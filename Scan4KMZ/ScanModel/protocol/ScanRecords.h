#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lumetor::scan {

// The scanner's command and reply records. Each is written and read byte by
// byte at its offset, never by laying a struct over the wire.

namespace scan_command {
constexpr uint32_t Status = 1;
constexpr uint32_t GetParameter = 2;
constexpr uint32_t SetParameter = 3;
constexpr uint32_t Start = 4;
constexpr uint32_t Cancel = 12;
constexpr uint32_t JobDone = 13;
constexpr uint32_t PageDone = 30;
}  // namespace scan_command

constexpr size_t kScanCommandSize = 8;  // status, start, cancel, job done, page done
constexpr size_t kScanGetParameterCommandSize = 12;
constexpr size_t kScanSetParameterSize = 32;
constexpr size_t kScanSetParameterCommandSize = 8 + kScanSetParameterSize;
constexpr size_t kScanStatusSize = 12;
constexpr size_t kScanGetParameterSize = 36;
constexpr size_t kScanInfoQuerySize = 12;
constexpr size_t kScanDeviceInfoSize = 80;
constexpr size_t kScanJpegBlockHeaderSize = 20;
constexpr size_t kScanNetworkIdSize = 4;

constexpr uint8_t kScanInfoQueryMarker = 0x10;
constexpr uint8_t kScanDeviceInfoMarker = 0x20;
// The second word of the get-parameters command.
constexpr uint32_t kScanGetParameterWord = 4;
constexpr char kScanJpegBlockMagic[] = "TWAINJPG";  // 8 bytes on the wire, no terminator
constexpr size_t kScanJpegBlockMagicSize = 8;

struct SCAN_SETPARAMETER {
    uint8_t PaperSource = 0;
    uint8_t ScanMode = 0;
    uint8_t ColorMode = 0;
    uint8_t Reserved1 = 0;
    uint32_t XResolution = 0;
    uint32_t YResolution = 0;
    uint32_t WidthPixels = 0;
    uint32_t HeightPixels = 0;
    uint32_t XPosition = 0;
    uint32_t YPosition = 0;
    uint8_t BitsPerPixel = 0;
    uint8_t RGBSequence = 0;
    uint8_t DataFormat = 0;
    uint8_t Reserved2 = 0;

    bool operator==(const SCAN_SETPARAMETER&) const = default;
};

// Answer to the status command.
struct SCAN_STATUS {
    uint8_t Behavior = 0;        // 1 ready, 2 warming up, 3 busy
    uint8_t ADFPaperStatus = 0;  // 0: no paper in the feeder
    uint8_t ADFStatus = 0;       // 4 cover open, 2 and 1 paper jam
    uint32_t Time = 0;           // the command's time, echoed
};

namespace scan_behavior {
constexpr uint8_t Ready = 1;
constexpr uint8_t WarmingUp = 2;
constexpr uint8_t Busy = 3;
}  // namespace scan_behavior

namespace scan_adf_status {
constexpr uint8_t None = 0;
constexpr uint8_t PaperJam = 1;
constexpr uint8_t FeederPaperJam = 2;
constexpr uint8_t CoverOpen = 4;
}  // namespace scan_adf_status

// Answer to the get-parameters command; only the job id is read.
struct SCAN_GETPARAMETER {
    uint32_t JobIdentify = 0;
};

// Answer to the information query, kept whole (the handler gets a copy).
struct tagResponseDeviceInfo {
    std::array<uint8_t, kScanDeviceInfoSize> bytes{};

    uint32_t networkIdWord() const;  // bytes 0-3 as one little-endian word (0: no answer)
    bool hasNetworkId(const uint8_t* id) const;
    uint8_t marker() const { return bytes[4]; }
    uint8_t ScannerStatus() const { return bytes[5]; }
    uint32_t echoedTime() const;
    uint8_t ScannerType() const { return bytes[12]; }
    uint8_t DeviceCurrentStatus() const { return bytes[13]; }
};

namespace scan_device_status_bit {
constexpr uint8_t CoverOpen = 0x01;
constexpr uint8_t FeederPaperJam = 0x02;
constexpr uint8_t PaperJam = 0x04;
}  // namespace scan_device_status_bit

constexpr uint8_t kScannerStatusBusy = 1;

struct SCAN_JPEGBLOCK {
    uint32_t dataSize = 0;
    bool lastBlock = false;
    uint16_t blockIndex = 0;
};

std::array<uint8_t, kScanCommandSize> encodeScanCommand(uint32_t command, uint32_t secondWord);
std::array<uint8_t, kScanGetParameterCommandSize> encodeGetParameterCommand(uint8_t paperSource);
std::array<uint8_t, kScanSetParameterSize> encodeSetParameter(const SCAN_SETPARAMETER& parameters);
std::array<uint8_t, kScanSetParameterCommandSize> encodeSetParameterCommand(uint32_t jobId,
                                                                            const SCAN_SETPARAMETER& parameters);
std::array<uint8_t, kScanInfoQuerySize> encodeInfoQuery(const uint8_t* networkId, uint32_t time);

// The parsers take exactly the record's size; a shorter buffer is no record.
std::optional<SCAN_SETPARAMETER> parseSetParameter(const uint8_t* bytes, size_t length);
std::optional<SCAN_STATUS> parseScanStatus(const uint8_t* bytes, size_t length);
std::optional<SCAN_GETPARAMETER> parseGetParameter(const uint8_t* bytes, size_t length);
std::optional<tagResponseDeviceInfo> parseDeviceInfo(const uint8_t* bytes, size_t length);
// No value when the header is short or does not begin with "TWAINJPG".
std::optional<SCAN_JPEGBLOCK> parseJpegBlockHeader(const uint8_t* bytes, size_t length);

// The current calendar time in seconds, cut to its low 32 bits.
uint32_t scanWireTime();

}  // namespace lumetor::scan
