/*
 * Supplies the family-specific answers behind the StringHandler interface: a model's name, its
 * scan mode, its product picture and a composed status picture. The brand and model codes index
 * word lists, and the scan mode is read back out of the name built from them. Status codes are
 * looked up by the base class's getValueOfICONTable, which works on the iconTable_ set in both
 * constructors and the row count from getStatusCount. The printer picture depends on the model
 * alone, so the status shows only in the icon and its overlays.
 */
#include "QAVZStringHandler.h"

#include "KMZString.h"

#include <array>

namespace lumetor::strings {

namespace {

constexpr std::array<const char*, 2> kBrandWords{"ORVAN LM", "LM"};
// Indexed by modelType, so the order carries meaning: positions 4 to 8 are the multifunction
// models, and the two bounds below must move with any insertion before them. The letters matter
// too, since getPrinterMode searches the finished name for them.
constexpr std::array<const char*, 9> kModelWords{"415L",  "530DN",  "6450",   "6460DN", "415SFL",
                                                 "530SN", "530SFN", "6450SF", "6460SF"};
constexpr int kFirstMultifunctionModel = 4;
constexpr int kLastMultifunctionModel = 8;

constexpr int kScanModeSN = 1;
constexpr int kScanModeSF = 2;
constexpr int kScanModeNone = 3;

// By extra-icon number.
constexpr std::array<const char*, 18> kStatusIcons{"Caution.png",
                                                   "CoverOpen.png",
                                                   "Error.png",
                                                   "Info.png",
                                                   "Jam.png",
                                                   "N_Deted_Jam.png",
                                                   "No Delected.png",
                                                   "Paper End.png",
                                                   "Print.png",
                                                   "Ready.png",
                                                   "Save Mode1.png",
                                                   "Save Mode2.png",
                                                   "Service.png",
                                                   "Toner_NearEnd.png",
                                                   "TonerEnd.png",
                                                   "Warmingup.png",
                                                   "Waste Toner full.png",
                                                   "Waste Toner Near full.png"};

// Overlays in drawing order.
constexpr std::array<std::pair<std::int32_t, const char*>, 4> kOverlays{{{kOverlayBack, "back.png"},
                                                                         {kOverlayFront, "front.png"},
                                                                         {kOverlayTray1, "tray1.png"},
                                                                         {kOverlayTray2, "tray2.png"}}};

// Status code, overlay bits, status icon, tray-2 picture. 40409 stands twice
// with the same values, so the first match is always the right one.
constexpr IconTableRow kIconTable[] = {
    {10001, 0, 9, 11},  {10002, 0, 2, 11},  {10003, 0, 15, 11}, {10007, 0, 3, 11},  {10014, 0, 8, 11},
    {10023, 0, 3, 11},  {10024, 0, 15, 11}, {10112, 0, 3, 11},  {10113, 0, 3, 11},  {10501, 0, 3, 11},
    {10502, 0, 3, 11},  {10503, 0, 0, 11},  {10504, 0, 2, 11},  {10505, 0, 3, 11},  {10506, 0, 3, 11},
    {10507, 0, 0, 11},  {10508, 0, 2, 11},  {10509, 0, 11, 11}, {10510, 0, 10, 11}, {10604, 0, 17, 11},
    {10606, 0, 3, 11},  {10607, 0, 0, 11},  {10608, 0, 0, 11},  {10609, 0, 0, 11},  {10610, 0, 3, 11},
    {10612, 0, 3, 11},  {10687, 0, 13, 11}, {10688, 0, 12, 11}, {10691, 2, 0, 11},  {10693, 0, 6, 11},
    {10694, 0, 6, 11},  {10695, 0, 6, 11},  {10696, 0, 0, 11},  {10697, 0, 0, 11},  {10698, 0, 0, 11},
    {10699, 0, 12, 11}, {10700, 0, 3, 11},  {10701, 0, 14, 11}, {30016, 0, 0, 11},  {36000, 4, 0, 11},
    {36100, 8, 0, 11},  {36200, 2, 0, 11},  {36300, 4, 0, 11},  {36400, 8, 0, 11},  {36500, 2, 0, 11},
    {37300, 8, 4, 11},  {40314, 2, 14, 11}, {40317, 3, 1, 11},  {40319, 4, 4, 11},  {40321, 0, 0, 11},
    {40409, 2, 6, 11},  {40409, 2, 6, 11},  {41002, 2, 16, 11}, {41003, 4, 6, 11},  {41100, 2, 7, 11},
    {41200, 4, 5, 11},  {41300, 8, 5, 11},  {42001, 6, 4, 11},  {42009, 2, 4, 11},  {42050, 8, 4, 11},
    {44103, 3, 4, 11},  {50002, 0, 12, 11}, {50006, 0, 12, 11}, {50007, 0, 12, 11}, {50110, 0, 12, 11},
    {50601, 0, 12, 11}, {50603, 0, 12, 11}, {50604, 0, 12, 11}, {50605, 0, 12, 11}, {50617, 0, 12, 11},
    {50640, 0, 12, 11}, {50641, 0, 12, 11}, {50642, 0, 12, 11}, {50643, 0, 12, 11}, {50644, 0, 12, 11},
    {50645, 0, 12, 11}, {50660, 0, 12, 11}, {90001, 0, 2, 11},
};
static_assert(std::size(kIconTable) == 78);

}  // namespace

QAVZStringHandler::QAVZStringHandler(lumetor::platform::Localizer localizer)
    : QAV7MUStringHandler(std::move(localizer)) {
    // iconTable_ belongs to a base class, so it cannot stand in the initialiser list. While it is
    // empty, the lookup returns its default for every code.
    iconTable_ = kIconTable;
}

QAVZStringHandler::QAVZStringHandler(std::vector<StatusTableRow> statusTable,
                                     std::optional<std::vector<std::string>> paperTypeTable,
                                     lumetor::platform::Localizer localizer)
    : QAV7MUStringHandler(std::move(statusTable), std::move(paperTypeTable), std::move(localizer)) {
    iconTable_ = kIconTable;
}

// brandID 1 with modelType 5 gives "LM 530SN"; brandID 2 or modelType 9 gives nullopt.
std::optional<std::string> QAVZStringHandler::getPrinterModelName(int, int brandID, int modelType) const {
    // Negative codes are ruled out before the cast to size_t, which would turn them into huge
    // indexes.
    if (brandID < 0 || brandID >= static_cast<int>(kBrandWords.size())) return std::nullopt;
    if (modelType < 0 || modelType >= static_cast<int>(kModelWords.size())) return std::nullopt;
    return std::string(kBrandWords[static_cast<std::size_t>(brandID)]) + " " +
           kModelWords[static_cast<std::size_t>(modelType)];
}

int QAVZStringHandler::getPrinterMode(int marketArea, int brandID, int modelType) const {
    const auto name = getPrinterModelName(marketArea, brandID, modelType);
    if (!name) return kScanModeNone;
    // No model word holds both pairs of letters: "530SFN" has an S and an N but not side by side,
    // so it falls through to the SF test and gives 2.
    if (containsString(*name, "SN")) return kScanModeSN;
    if (containsString(*name, "SF")) return kScanModeSF;
    return kScanModeNone;
}

// Any code outside 4 to 8, even one with no model word such as -1 or 9, counts as a plain printer,
// so a picture name can be formed for every code. The base class's getBaseICONName builds on this
// result too.
std::string QAVZStringHandler::getProductNameByPrinterID(int modelType) const {
    const bool multifunction = modelType >= kFirstMultifunctionModel && modelType <= kLastMultifunctionModel;
    return multifunction ? "qavz_mf" : "qavz_p";
}

std::optional<std::string> QAVZStringHandler::baseImageByCode(int, int modelType) const {
    return "base_" + getProductNameByPrinterID(modelType) + ".png";
}

// Code 40319 has overlay value 4 and icon 4, so it gives "Jam.png" plus each overlay whose bit is
// set in 4.
std::optional<StatusPicture> QAVZStringHandler::extraImageByCode(int statusCode) const {
    const int icon = getExtraICONIndexOfStatusCode(statusCode);
    // The check keeps a table entry beyond the 18 icon names from indexing past the array; it
    // falls back to entry 0, which a code without a row also gets.
    const bool known = icon >= 0 && icon < static_cast<int>(kStatusIcons.size());
    StatusPicture picture{kStatusIcons[known ? static_cast<std::size_t>(icon) : 0], {}};
    const int bits = getErrorImagesWithStatusCode(statusCode);
    for (const auto& [bit, name] : kOverlays) {
        if (bits & bit) picture.overlays.emplace_back(name);
    }
    return picture;
}

// The base class reads this same column as a picture number for its own baseImageByCode; here that
// method is overridden and the column holds bits, 0 meaning no overlay.
int QAVZStringHandler::getErrorImagesWithStatusCode(int statusCode) const {
    return getValueOfICONTable(statusCode, kIconColumnOverlays, 0);
}

// The base class's count is 0, which makes its lookup give the default for every code, so this
// override is what opens the table.
int QAVZStringHandler::getStatusCount() const { return static_cast<int>(std::size(kIconTable)); }

std::string QAVZStringHandler::getDefaultBaseICON() { return "base_qavz.png"; }

}  // namespace lumetor::strings
