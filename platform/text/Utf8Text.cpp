/*
 * Walks a text one sequence at a time: the lead byte fixes both the length and the range its
 * second byte may take, and later bytes need only be continuations. validUtf8 hands its text back
 * only when that walk reaches the end, which an empty text does at once.
 */
#include "Utf8Text.h"

namespace lumetor::platform {

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;  // overlong
            else if (lead == 0xED)
                high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;  // overlong
            else if (lead == 0xF4)
                high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // Must precede the reads below: E2 82 at the end needs three bytes but has two.
        if (i + static_cast<std::size_t>(length) > text.size()) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        for (int k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if (next < 0x80 || next > 0xBF) return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::optional<std::string> validUtf8(std::string text) {
    if (!isValidUtf8(text)) return std::nullopt;
    return text;
}

}  // namespace lumetor::platform
