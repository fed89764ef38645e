/*
 * Holds the scan window's fixed choices and turns them into pop-up lists, page sizes and
 * capability flags. One paper-size table feeds both the flatbed and the feeder list through its
 * two flag columns, and the same rows answer size lookups by tag. Lists are built on first use and
 * then shared by reference, except the paper sources, which depend on the scanner and are built
 * anew for each call.
 */
#include "ScanWindowTables.h"

#include "ImageScanInfo.h"

#include <array>

namespace lumetor::scan {

namespace {

struct PaperSizeRow {
    int64_t tag;
    const char* titleKey;
    InchSize inches;
    bool flatbed;
    bool feeder;
};

// The row index must equal the tag, because paperSizeInInches indexes the array with it. The row
// order is also the order of the resulting lists.
constexpr std::array<PaperSizeRow, 13> kPaperSizes{{
    {0, "IDS_SCAN_3X5", {5, 3}, true, false},
    {1, "IDS_SCAN_4X6", {6, 4}, true, false},
    {2, "IDS_SCAN_5X7", {7, 5}, true, false},
    {3, "IDS_SCAN_LETTER", {8.5, 11}, true, true},
    {4, "IDS_SCAN_STATEMENT", {8.5, 5.5}, true, true},
    {5, "IDS_SCAN_A4", {8.268, 11.693}, true, true},
    {6, "IDS_SCAN_A5", {8.268, 5.827}, true, true},
    {7, "IDS_SCAN_B5_JIS", {7.165, 10.118}, true, true},
    {8, "IDS_SCAN_EXECUTIVE", {7.25, 10.5}, true, true},
    {9, "IDS_SCAN_BUSINESSCARD", {3.5, 2}, true, false},
    {10, "IDS_SCAN_LEGAL", {8.5, 14}, false, true},
    {11, "IDS_SCAN_16K", {7.68, 10.51}, true, true},
    {12, "IDS_SCAN_USERDEFINED", {0, 0}, true, false},
}};

// The argument points to one of the two flag columns, so a single loop serves both lists.
std::vector<ScanPopUpItem> paperSizesWhere(bool PaperSizeRow::*offered) {
    std::vector<ScanPopUpItem> items;
    for (const PaperSizeRow& row : kPaperSizes) {
        if (row.*offered) items.push_back({row.tag, row.titleKey});
    }
    return items;
}

constexpr int kTypeFlatbedBit = 0;
constexpr int kTypeADFBit = 1;
constexpr int kTypeARDFBit = 2;
constexpr int kTypeDADFBit = 3;
constexpr int kTypeFlagBit = 7;

bool bit(int value, int number) { return ((value >> number) & 1) != 0; }

}  // namespace

std::vector<ScanPopUpItem> paperSourceItems(bool supportADF) {
    std::vector<ScanPopUpItem> items{{scan_paper_source::Flatbed, "IDS_GENERAL_REFLECT"}};
    if (supportADF) items.push_back({scan_paper_source::Feeder, "IDS_GENERAL_ADF"});
    return items;
}

const std::vector<ScanPopUpItem>& colorModeItems() {
    static const std::vector<ScanPopUpItem> items{
        {0, "IDS_GENERAL_BLACKWHITE"}, {1, "IDS_GENERAL_GRAYSCALE"}, {2, "IDS_GENERAL_TRUECOLOR"}};
    return items;
}

const std::vector<ScanPopUpItem>& resolutionItems() {
    static const std::vector<ScanPopUpItem> items{
        {100, "IDS_100DPI"}, {200, "IDS_200DPI"}, {300, "IDS_300DPI"}, {600, "IDS_600DPI"}};
    return items;
}

const std::vector<ScanPopUpItem>& unitItems() {
    static const std::vector<ScanPopUpItem> items{
        {kUnitInch, "IDS_SCAN_INCH"}, {kUnitCentimetre, "IDS_SCAN_CM"}, {kUnitPixel, "IDS_SCAN_PIXEL"}};
    return items;
}

const std::vector<ScanPopUpItem>& duplexItems() {
    static const std::vector<ScanPopUpItem> items{{1, "IDS_DUPLEXMODE_TOP"},
                                                  {2, "IDS_DUPLEXMODE_BOTTOM"},
                                                  {3, "IDS_DUPLEXMODE_TOP_LAND"},
                                                  {4, "IDS_DUPLEXMODE_BOTTOM_LAND"}};
    return items;
}

// The items are not in tag order (0, 2, 1), so a choice has to be read by its tag and not by its
// position.
const std::vector<ScanPopUpItem>& fileTypeItems() {
    static const std::vector<ScanPopUpItem> items{
        {0, "IDS_IMAGE_TYPE_JPEG"}, {2, "IDS_IMAGE_TYPE_TIFF"}, {1, "IDS_IMAGE_TYPE_PDF"}};
    return items;
}

bool usesFeederPaperList(int paperSource) {
    return paperSource >= scan_paper_source::Feeder && paperSource <= scan_paper_source::DuplexFeederDADF;
}

const std::vector<ScanPopUpItem>& paperSizeItems(int paperSource) {
    static const std::vector<ScanPopUpItem> flatbed = paperSizesWhere(&PaperSizeRow::flatbed);
    static const std::vector<ScanPopUpItem> feeder = paperSizesWhere(&PaperSizeRow::feeder);
    return usesFeederPaperList(paperSource) ? feeder : flatbed;
}

InchSize paperSizeInInches(int64_t tag) {
    // Tested before indexing: negative tags would wrap in the cast, and the user-defined row has
    // no size of its own.
    if (tag < 0 || tag >= kPaperSizeUserDefined) return {};
    return kPaperSizes[static_cast<size_t>(tag)].inches;
}

bool isLandscapePaperSize(int64_t tag) { return tag == kPaperSizeStatement || tag == kPaperSizeA5; }

InchSize centimetresFromInches(InchSize inches) {
    // 8.5 inches give 21.59 + 0.0001 = 21.5901 cm. The nudge is far below the two decimals the
    // fields show.
    return {inches.width * kCentimetresPerInch + kInchToCentimetreNudge,
            inches.height * kCentimetresPerInch + kInchToCentimetreNudge};
}

ScannerSupport scannerSupportFromType(int scannerType) {
    // The initializers must follow the field order of ScannerSupport. A type of 11 has bits 0, 1
    // and 3 set and gives flatbed, adf and dadf; a type of 0 gives no capability.
    return {bit(scannerType, kTypeFlatbedBit), bit(scannerType, kTypeADFBit), bit(scannerType, kTypeARDFBit),
            bit(scannerType, kTypeDADFBit), bit(scannerType, kTypeFlagBit)};
}

std::string rulerUnitName(int unit) {
    switch (unit) {
    case kUnitInch: return "Inches";
    case kUnitCentimetre: return "Centimeters";
    case kUnitPixel: return "Points";
    default: return {};
    }
}

}  // namespace lumetor::scan
