/*
 * Holds the fixed tables behind the tray menus and reads them. The two offer functions return
 * views of static arrays, so the spans stay valid for the whole run. Each entry can be passed with
 * a tray and a market area to offeredIn, which tests one bit of that tray's mask. The custom-size
 * limits do not use the tables and depend on the group and unit alone.
 */
#include "PaperInputTables.h"

namespace lumetor::settings {

namespace {

// Availability masks: every market area, areas 1 to 7, area 0 alone, none.
constexpr std::uint32_t kAll = 0x0000FFFF;
constexpr std::uint32_t kAbroad = 0xFFFFFFFE;
constexpr std::uint32_t kHome = 0x00000001;
// Within areas 0 to 7 only the low eight bits count, and there this mask reads as all zeros.
constexpr std::uint32_t kNone = 0xFFFF0000;

constexpr TrayOffer kPaperSizes[] = {
    {9, kAll, kAll, kAll},             // A4
    {1, kAll, kAll, kAll},             // Letter
    {13, kAll, kAll, kAll},            // B5
    {88, kAll, kNone, kAll},           // B6 JIS
    {78, kAll, kNone, kAll},           // A5 landscape
    {11, kAll, kAll, kAll},            // A5
    {70, kAll, kNone, kAll},           // A6
    {5, kAll, kAll, kAll},             // Legal
    {14, kAll, kNone, kAll},           // Foolscap
    {124, kAbroad, kAbroad, kAbroad},  // G-Legal
    {126, kAbroad, kNone, kAbroad},    // FS
    {93, kAbroad, kNone, kAbroad},     // 16K
    {127, kAbroad, kNone, kAbroad},    // A-Foolscap
    {6, kAll, kAll, kAll},             // Half letter
    {20, kNone, kNone, kAbroad},       // Com10
    {37, kNone, kNone, kAbroad},       // Monarch
    {27, kNone, kNone, kAbroad},       // DL
    {31, kNone, kNone, kAbroad},       // C6
    {28, kNone, kNone, kAbroad},       // C5
    {43, kHome, kNone, kHome},         // postcard
    {69, kHome, kNone, kHome},         // reply-paid card
    {82, kHome, kNone, kHome},         // reply-paid card, rotated
    {73, kNone, kNone, kHome},         // Japanese envelope 3
    {74, kNone, kNone, kHome},         // Japanese envelope 4
    {86, kNone, kNone, kHome},         // Yoh 3 envelope
    {91, kNone, kNone, kHome},         // Yoh 4 envelope
    {kCustomPaperSize, kAll, kNone, kAll},
};

constexpr TrayOffer kMediaTypes[] = {
    {1, kAll, kAll, kAll},  {2, kAll, kAll, kAll},  {12, kAll, kAll, kAll}, {13, kAll, kNone, kAll},
    {15, kAll, kAll, kAll}, {4, kAll, kAll, kAll},  {5, kAll, kAll, kAll},  {14, kNone, kNone, kAll},
    {7, kAll, kNone, kAll}, {6, kAll, kAll, kAll},  {8, kAll, kNone, kAll}, {9, kAll, kNone, kAll},
    {3, kAll, kAll, kAll},  {18, kAll, kAll, kAll},
};

constexpr int kMarketAreaBits = 32;

}  // namespace

std::span<const TrayOffer> paperSizeOffers() { return kPaperSizes; }
std::span<const TrayOffer> mediaTypeOffers() { return kMediaTypes; }

// Shifting moves the area's bit to the lowest place. For code 43 in tray 1 the mask is kHome, so
// area 0 gives 1 and area 3 gives 0.
bool offeredIn(const TrayOffer& offer, Tray tray, int area) {
    // A shift by a negative count or by 32 and more is undefined for a 32-bit mask, so such areas
    // are answered before the shift.
    if (area < 0 || area >= kMarketAreaBits) {
        return false;
    }
    const std::uint32_t mask = tray == Tray::Tray1 ? offer.tray1 : tray == Tray::Tray2 ? offer.tray2 : offer.bypass;
    return (mask >> area) & 1U;
}

SizeRange customSizeRange(Tray group, int unit) {
    constexpr int kMillimetres = 1;
    if (group == Tray::Bypass) {
        return unit == kMillimetres ? SizeRange{90, 216, 140, 356} : SizeRange{3.54, 8.5, 5.51, 14.02};
    }
    return unit == kMillimetres ? SizeRange{100, 216, 148, 356} : SizeRange{3.94, 8.5, 5.83, 14.02};
}

}  // namespace lumetor::settings
