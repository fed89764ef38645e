/*
 * Checks file prefixes and trims folder texts purely as strings, without consulting the file
 * system.
 */
#include "SaveTargetRules.h"

namespace lumetor::scan {

namespace {

constexpr std::string_view kRefusedCharacters = "/\\:*?\"<>|";
constexpr std::string_view kFileScheme = "file://";

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

bool isAcceptablePrefix(std::string_view prefix) {
    size_t characters = 0;
    for (char byte : prefix) {
        // Counting only the bytes that start a character makes a two-byte "é" count once.
        if (!isContinuationByte(byte)) ++characters;
    }
    return characters <= kMaxPrefixCharacters && prefix.find_first_of(kRefusedCharacters) == std::string_view::npos;
}

std::string folderFromFieldText(std::string_view text) {
    if (text.substr(0, kFileScheme.size()) == kFileScheme) text.remove_prefix(kFileScheme.size());
    return std::string(text);
}

}  // namespace lumetor::scan
