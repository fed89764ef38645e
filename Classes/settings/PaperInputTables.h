#pragma once
// The paper-input tab's fixed lists: which paper sizes and media types each
// tray offers in each market area, and the ranges of the custom sizes.

#include <cstdint>
#include <span>

namespace lumetor::settings {

// Trays of the paper-input tab, in the order of their pop-ups.
enum class Tray { Tray1, Tray2, Bypass };

struct TrayOffer {
    std::uint8_t code;
    // Bit n set: the tray offers the code in market area n.
    std::uint32_t tray1;
    std::uint32_t tray2;
    std::uint32_t bypass;
};

std::span<const TrayOffer> paperSizeOffers();
std::span<const TrayOffer> mediaTypeOffers();
// Whether `offer` is in the tray's menu in market area `area` (0 to 7).
bool offeredIn(const TrayOffer& offer, Tray tray, int area);

inline constexpr std::uint8_t kCustomPaperSize = 255;

struct SizeRange {
    double minWidth, maxWidth, minLength, maxLength;
};

// The ranges of a custom-size group (tray 1 or bypass) in a unit (1 mm, 2 inches).
SizeRange customSizeRange(Tray group, int unit);

}  // namespace lumetor::settings
