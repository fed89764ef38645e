#pragma once
// The string handlers turn the printer's codes into what the status tables
// show: status and warning texts with their internal status codes, media-type
// keys, model names and the names of the status pictures. StringHandler holds
// the table lookups and neutral defaults; a printer family overrides what
// depends on it (QAV7MUStringHandler, QAVZStringHandler).

#include "Localizer.h"
#include "PrintSettingInfo.h"
#include "StatusTables.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumetor::strings {

// One row of a family's icon table.
struct IconTableRow {
    std::int32_t statusCode;
    std::int32_t overlayBits;   // kOverlay* below
    std::int32_t extraIcon;     // status icon number
    std::int32_t tray2Picture;  // picture number of the tray-2 picture
};

enum IconTableColumn { kIconColumnCode = 0, kIconColumnOverlays = 1, kIconColumnExtra = 2, kIconColumnTray2 = 3 };

inline constexpr std::int32_t kOverlayBack = 1;
inline constexpr std::int32_t kOverlayFront = 2;
inline constexpr std::int32_t kOverlayTray1 = 4;
inline constexpr std::int32_t kOverlayTray2 = 8;

inline constexpr std::int32_t kPowerOffStatusCode = 90001;
inline constexpr int kNoTray2Picture = 10;
inline constexpr int kDefaultTray2Picture = 11;

// A status picture before it is drawn: the icon, then the overlays laid over
// the whole icon in this order.
struct StatusPicture {
    std::string icon;
    std::vector<std::string> overlays;
    bool operator==(const StatusPicture&) const = default;
};

class StringHandler {
public:
    explicit StringHandler(lumetor::platform::Localizer localizer = lumetor::platform::keyLocalizer());
    StringHandler(std::vector<StatusTableRow> statusTable, std::optional<std::vector<std::string>> paperTypeTable,
                  lumetor::platform::Localizer localizer);
    virtual ~StringHandler() = default;

    void setStatusTable(std::vector<StatusTableRow> rows) { statusTable_ = std::move(rows); }
    void setPaperTypeTable(std::vector<std::string> keys) { paperTypeTable_ = std::move(keys); }
    void clearTable();

    // Status text for the main and first sub-status bytes; sets statusCode()
    // and printingCode().
    std::string statusString(std::uint32_t mainStatus, std::uint32_t subStatus1);
    // Text for a service-call code, or for the power-off code.
    std::string getStringForSCCode(std::int32_t code) const;
    // Warning text for the record; sets statusCode() when a warning holds.
    virtual std::string warningString(const record::PrintSettingInfo& record);
    // Media-type key for a media code (the caller localizes it).
    std::string paperTypeString(std::uint32_t mediaCode) const;

    virtual std::optional<std::string> getPrinterModelName(int marketArea, int brandID, int modelType) const;
    virtual int getPrinterMode(int marketArea, int brandID, int modelType) const;
    virtual std::string getProductNameByPrinterID(int modelType) const;

    virtual std::optional<std::string> baseImageByCode(int statusCode, int modelType) const;
    std::optional<std::string> trayImageInstalled(bool tray2Installed, int statusCode, int modelType) const;
    virtual std::optional<StatusPicture> extraImageByCode(int statusCode) const;

    int getValueOfICONTable(int statusCode, int column, int defaultValue) const;
    int getBaseICONIndexOfStatusCode(int statusCode) const;
    int getExtraICONIndexOfStatusCode(int statusCode) const;
    int getTray2ICONIndexOfStatusCode(int statusCode) const;
    std::string getBaseICONName(int pictureNumber, int modelType) const;
    virtual int getStatusCount() const;

    virtual std::string getLocalizedString(const std::string& key, const std::string& comment = {}) const;

    std::int32_t statusCode() const { return statusCode_; }
    std::int32_t printingCode() const { return printingCode_; }

protected:
    std::string localized(const std::string& key) const;
    std::int32_t statusCode_ = 0;
    std::span<const IconTableRow> iconTable_;

private:
    std::vector<StatusTableRow> statusTable_;
    std::optional<std::vector<std::string>> paperTypeTable_;
    lumetor::platform::Localizer localizer_;
    std::int32_t printingCode_ = 0;
};

}  // namespace lumetor::strings
