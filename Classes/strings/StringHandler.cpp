/*
 * Turns printer status into texts, codes and picture names. statusString searches statusTable_ and
 * leaves its findings in statusCode_ and printingCode_ beside the returned text; the picture
 * methods instead take a status code, look it up in iconTable_ and turn the number found into a
 * file name. Derived handlers change those pictures by overriding the product name and the row
 * count. Without tables the answers are neutral: the power-off text, the plain-paper key, and a
 * default picture or none.
 */
#include "StringHandler.h"

#include <cstdio>

using lumetor::record::PrintSettingInfo;

namespace lumetor::strings {

namespace {

constexpr const char* kPowerOffKey = "IDS_STSPOWEROFF";
constexpr const char* kServiceCallKey = "IDS_FUNCTIONPROBLEM";
constexpr const char* kPlainMediaKey = "IDS_PLAIN";

// Picture numbers of the family-neutral image names.
constexpr int kFirstModePicture = 1;
constexpr int kLastModePicture = 9;
constexpr int kTray2RedLinePicture = 12;
constexpr int kTray2PartRedLinePicture = 13;
constexpr int kTray2CentreRedLinePicture = 14;
constexpr int kDuplexPicture = 15;
constexpr int kExtraServiceCall = 2;
constexpr int kExtraExclamation = 1;

}  // namespace

StringHandler::StringHandler(lumetor::platform::Localizer localizer) : localizer_(std::move(localizer)) {}

StringHandler::StringHandler(std::vector<StatusTableRow> statusTable,
                             std::optional<std::vector<std::string>> paperTypeTable,
                             lumetor::platform::Localizer localizer)
    : statusTable_(std::move(statusTable)),
      paperTypeTable_(std::move(paperTypeTable)),
      localizer_(std::move(localizer)) {}

// Afterwards every status reads as power-off and every media code as plain paper; iconTable_ and
// the localizer stay.
void StringHandler::clearTable() {
    statusTable_.clear();
    paperTypeTable_.reset();
}

// Without a localizer the key itself serves as the text.
std::string StringHandler::localized(const std::string& key) const {
    if (key.empty()) return {};
    return localizer_ ? localizer_(key) : key;
}

std::string StringHandler::statusString(std::uint32_t mainStatus, std::uint32_t subStatus1) {
    // Cleared first so that nothing from the previous call survives when the matching row sets no
    // code.
    statusCode_ = 0;
    printingCode_ = 0;
    // Both bytes 0 is what a printer that is off leaves behind; no row may claim it.
    if (mainStatus != 0 || subStatus1 != 0) {
        // The first match ends the search, so a row for one sub status has to stand before a
        // kAnySubStatus row of the same main status, or it is never reached.
        for (const auto& row : statusTable_) {
            if (row.mainStatus != mainStatus) continue;
            if (row.subStatus != subStatus1 && row.subStatus != kAnySubStatus) continue;
            const std::string text =
                row.scCode >= 1 ? getStringForSCCode(static_cast<std::int32_t>(row.scCode)) : localized(row.stringID);
            // A row without a positive code still gives its text, with statusCode_ left at 0.
            if (row.statusCode > 0) {
                statusCode_ = static_cast<std::int32_t>(row.statusCode);
                if (row.setPrintingStatus) printingCode_ = statusCode_;
            }
            return text;
        }
    }
    // Reached for both bytes 0 and for a status no row matches, so an unknown status looks like a
    // printer that is off.
    statusCode_ = kPowerOffStatusCode;
    return getStringForSCCode(kPowerOffStatusCode);
}

// The cast shows a negative code as its unsigned 32-bit value, -1 becoming 4294967295.
std::string StringHandler::getStringForSCCode(std::int32_t code) const {
    if (code == kPowerOffStatusCode) return localized(kPowerOffKey);
    // The code goes into the text's placeholder; the text itself is never a format.
    return lumetor::platform::substitutePlaceholders(localized(kServiceCallKey),
                                                     {std::to_string(static_cast<std::uint32_t>(code))});
}

std::string StringHandler::warningString(const PrintSettingInfo&) { return {}; }

std::string StringHandler::paperTypeString(std::uint32_t mediaCode) const {
    // Without a list, or outside it, the plain-paper key: always a key, never a text.
    if (!paperTypeTable_ || mediaCode >= paperTypeTable_->size()) return kPlainMediaKey;
    return (*paperTypeTable_)[mediaCode];
}

std::optional<std::string> StringHandler::getPrinterModelName(int, int, int) const { return std::nullopt; }

int StringHandler::getPrinterMode(int, int, int) const { return 0; }

std::string StringHandler::getProductNameByPrinterID(int) const { return {}; }

// A code without a row gets number 0, which lies outside the mode pictures 1 to 9.
std::optional<std::string> StringHandler::baseImageByCode(int statusCode, int modelType) const {
    return getBaseICONName(getBaseICONIndexOfStatusCode(statusCode), modelType);
}

std::optional<std::string> StringHandler::trayImageInstalled(bool tray2Installed, int statusCode, int modelType) const {
    if (!tray2Installed) return std::nullopt;
    const int picture = getTray2ICONIndexOfStatusCode(statusCode);
    // A row can suppress the tray picture with kNoTray2Picture, while a code with no row gets the
    // default one.
    if (picture == kNoTray2Picture) return std::nullopt;
    return getBaseICONName(picture, modelType);
}

std::optional<StatusPicture> StringHandler::extraImageByCode(int statusCode) const {
    // Only numbers 1 and 2 have a picture here; 0, the value for a code without a row, gives none.
    switch (getExtraICONIndexOfStatusCode(statusCode)) {
    case kExtraServiceCall: return StatusPicture{"servicecall.png", {}};
    case kExtraExclamation: return StatusPicture{"exclamation.png", {}};
    default: return std::nullopt;
    }
}

int StringHandler::getValueOfICONTable(int statusCode, int column, int defaultValue) const {
    const int count = getStatusCount();
    if (iconTable_.empty() || count <= 0) return defaultValue;
    // Cut to the smaller of the table size and getStatusCount, so a count larger than the table
    // cannot run past its end.
    const auto rows = iconTable_.first(std::min<std::size_t>(iconTable_.size(), static_cast<std::size_t>(count)));
    for (const auto& row : rows) {
        if (row.statusCode != statusCode) continue;
        switch (column) {
        case kIconColumnCode: return row.statusCode;
        case kIconColumnOverlays: return row.overlayBits;
        case kIconColumnExtra: return row.extraIcon;
        case kIconColumnTray2: return row.tray2Picture;
        default: return defaultValue;
        }
    }
    return defaultValue;
}

int StringHandler::getBaseICONIndexOfStatusCode(int statusCode) const {
    return getValueOfICONTable(statusCode, kIconColumnOverlays, 0);
}

int StringHandler::getExtraICONIndexOfStatusCode(int statusCode) const {
    return getValueOfICONTable(statusCode, kIconColumnExtra, 0);
}

int StringHandler::getTray2ICONIndexOfStatusCode(int statusCode) const {
    return getValueOfICONTable(statusCode, kIconColumnTray2, kDefaultTray2Picture);
}

// With product "qavz_p", 3 gives "base_mode3_qavz_p.png" and 12 gives "tray2_redline_qavz_p.png";
// a number with no case of its own falls back to "base_qavz_p.png".
std::string StringHandler::getBaseICONName(int pictureNumber, int modelType) const {
    const std::string product = getProductNameByPrinterID(modelType);
    if (pictureNumber >= kFirstModePicture && pictureNumber <= kLastModePicture)
        return "base_mode" + std::to_string(pictureNumber) + "_" + product + ".png";
    switch (pictureNumber) {
    case kDefaultTray2Picture: return "tray2_" + product + ".png";
    case kTray2RedLinePicture: return "tray2_redline_" + product + ".png";
    case kTray2PartRedLinePicture: return "tray2_part_redline_" + product + ".png";
    case kTray2CentreRedLinePicture: return "tray2_cen_redline_" + product + ".png";
    case kDuplexPicture: return "M_Duplex_Vorlis_" + product + ".png";
    default: return "base_" + product + ".png";
    }
}

// The neutral handler has no icon table, so it has no rows to count.
int StringHandler::getStatusCount() const { return 0; }

// Hands back the key untranslated even when a localizer is set; QAV7MUStringHandler overrides this
// with a lookup.
std::string StringHandler::getLocalizedString(const std::string& key, const std::string&) const { return key; }

}  // namespace lumetor::strings
