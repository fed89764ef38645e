/*
 * Builds 64-byte status blocks by hand for tests. A test names the magic and block code in the
 * constructor, chains setters that write numbers, bits or text at given offsets, and hands data()
 * to the code that parses blocks. The constants in the blocks namespace supply the codes and
 * offsets; an offset counts from the start of its own block, so it has meaning only together with
 * that block's code.
 */
#pragma once
// Status blocks for the tests, written at the byte offsets the printer uses,
// without the record's own structs, so that a layout mistake in the record
// cannot hide in the tests.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

class StatusBlock {
public:
    // Bytes 0 to 3 hold the magic and byte 4 the code. The magic needs at least four characters,
    // because four are copied whatever its length.
    StatusBlock(std::string_view magic, std::uint8_t code) {
        std::memcpy(bytes_.data(), magic.data(), 4);
        bytes_[4] = code;
    }
    StatusBlock& u8(std::size_t offset, std::uint8_t value) {
        bytes_.at(offset) = value;
        return *this;
    }
    // Low byte first, whatever the byte order of the machine: 0x1234 is stored as 34 12. A write
    // past byte 63 throws from at().
    StatusBlock& u16(std::size_t offset, std::uint16_t value) {
        for (std::size_t i = 0; i < 2; ++i) bytes_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
        return *this;
    }
    StatusBlock& u32(std::size_t offset, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) bytes_.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
        return *this;
    }
    // Sets one bit and leaves the others, so flags sharing a byte can be chained; bit 3 adds 0x08.
    // A later u8() at the same offset replaces them all.
    StatusBlock& bit(std::size_t offset, unsigned bit) {
        bytes_.at(offset) |= static_cast<std::uint8_t>(1u << bit);
        return *this;
    }
    StatusBlock& bytes(std::size_t offset, std::string_view data) {
        for (std::size_t i = 0; i < data.size(); ++i) bytes_.at(offset + i) = static_cast<std::uint8_t>(data[i]);
        return *this;
    }
    const std::uint8_t* data() const { return bytes_.data(); }

private:
    std::array<std::uint8_t, 64> bytes_{};
};

// Block codes and field offsets used by the tests.
namespace blocks {
inline constexpr std::uint8_t kGeneral = 127, kSystem = 1, kInput = 2, kConfig = 3, kNet1 = 4, kNet12 = 36,
                              kNet13 = 37, kNet14 = 38, kNet18 = 44, kNet19 = 45, kNet25 = 71, kNet27 = 73,
                              kNet28 = 74, kNet30 = 76, kNet40 = 86, kJobFirst = 16, kJobNameFirst = 46;
// General status block.
inline constexpr std::size_t kMarketByte = 9, kModelType = 10, kMainStatus = 36, kSubStatus = 37,
                             kTonerFlags = 42, kTrayFlags = 43, kBypassSize = 44, kTray1Size = 45, kTray2Size = 46,
                             kBypassType = 48, kTray1Type = 49, kTray2Type = 50, kPDLMenu = 51, kTonerK = 52,
                             kTonerEndMode = 53, kRefill = 54, kWarnFlags = 56, kInstallFlags = 57, kBrand = 63;
// System block.
inline constexpr std::size_t kWaste = 5, kFuser = 6, kTransfer = 7, kFeed = 20, kSystemVersion = 24,
                             kColourCounter = 32, kTotalCounter = 44, kMemory = 62;
// The same number in two blocks: the duplex counter is in the input block, the mono counter in the
// configuration block.
inline constexpr std::size_t kDuplexCounter = 60, kMonoCounter = 60;
inline constexpr std::size_t kIP = 48, kMask = 52, kMAC = 56, kVersionText = 32, kNameText = 6,
                             kActiveInterface = 39, kEMLifeDisp = 8, kWifiMAC = 5;
// Job log entries.
inline constexpr std::size_t kFileName = 6, kUserName = 36, kPages = 56, kJobStatus = 58, kJobTime = 60,
                             kJobName = 6;
}  // namespace blocks
