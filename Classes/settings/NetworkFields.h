#pragma once
// Moving the network tabs' values between record fields and controls. A
// control that still shows what the record gave it writes nothing back, so a
// tab filled and collected without an edit leaves the record byte for byte
// as it was (bytes after a text's first zero included).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "JoinedText.h"
#include "NetworkControls.h"
#include "PopUpControl.h"
#include "RecordText.h"
#include "SettingsTab.h"
#include "TabFields.h"

namespace lumetor::settings {

using IPv4Bytes = std::array<std::uint8_t, 4>;

// A dotted IPv4 address of exactly four decimal parts of 0 to 255; none for
// any other text, so that "10.1" never writes half an address.
std::optional<IPv4Bytes> parseIPv4(std::string_view text);
// Writes the four bytes of a well-formed address and answers true; any other
// text (the empty one too) writes nothing and answers false.
bool ParseIPv4Bytes(std::string_view text, std::uint8_t (&destination)[4]);
// "%u.%u.%u.%u" of the four bytes in record order.
std::string ipv4Text(const std::uint8_t (&address)[4]);
// A mask whose one bits all come before its zero bits.
bool isContiguousMask(const IPv4Bytes& mask);
// A text that converts to an IPv6 address.
bool isIPv6Address(const std::string& text);

}  // namespace lumetor::settings
