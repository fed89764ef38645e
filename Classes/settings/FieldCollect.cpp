#include "FieldCollect.h"

#include <algorithm>
#include <cstring>

#include "TabControls.h"

namespace lumetor::settings {

namespace {

constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationByte = 0x80;

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & kContinuationMask) == kContinuationByte; }

}  // namespace

void storeSelection(const PopUpControl& popUp, std::uint8_t& field) {
    if (const std::optional<std::int64_t> tag = popUp.selectedTag()) {
        field = static_cast<std::uint8_t>(*tag & 0xFF);
    }
}

std::string fieldText(const std::uint8_t* field, std::size_t width) {
    const std::uint8_t* end = std::find(field, field + width, std::uint8_t{0});
    return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(end - field));
}

void storeFieldText(const std::string& text, std::uint8_t* field, std::size_t width) {
    std::memset(field, 0, width);
    std::size_t length = std::min(text.size(), width);
    // A cut inside a character would leave a broken byte sequence at the end.
    if (length < text.size()) {
        while (length > 0 && isContinuation(text[length])) {
            --length;
        }
    }
    std::memcpy(field, text.data(), length);
}

void wipeSecret(std::string& text) {
    volatile char* bytes = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
    text.clear();
}

}  // namespace lumetor::settings
