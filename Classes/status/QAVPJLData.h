#pragma once
// The printer monitor's status model: the live printer-data record, the
// device type, and the rows of every status table the main window shows, each
// row a dictionary keyed by the table's column identifiers. Plain C++: it
// hands out picture names, not pictures, and texts through the localizer it
// is given.
//
// No lock: the model belongs to the main thread. The printer link reads its
// blocks on a worker thread, releases the link, and hands the blocks over to
// the main thread, which files them and rebuilds the tables; nothing else
// touches the model.

#include "Bundle.h"
#include "Localizer.h"
#include "NotificationCenter.h"
#include "PrintSettingInfo.h"
#include "QAVZStringHandler.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumetor::status {

// One table row: column identifier to text. A value that does not exist is
// left out of the row.
using StatusTableRowValues = std::map<std::string, std::string>;
using StatusTable = std::vector<StatusTableRowValues>;

inline constexpr const char* kDeviceChangedNotification = "NOTIFY_DEVICE_CHANGED";

struct StatusModelEnvironment {
    // Where "StatusTable" and "PaperType" come from; without a bundle (or
    // without its Info.plist) the model makes no string handler.
    const lumetor::platform::Bundle* bundle = nullptr;
    lumetor::platform::Localizer localizer = lumetor::platform::keyLocalizer();
    // Told when the device type changes; may be null.
    lumetor::platform::NotificationCenter* notifications = nullptr;
};

class QAVPJLData {
public:
    explicit QAVPJLData(StatusModelEnvironment environment = {});

    // Files one 64-byte status block; true when it was filed and counts as an answer.
    bool parseUDPData(const std::uint8_t* block);
    // The derived values, then every main-window table.
    void prepareMainUIData();
    void prepareJobLogUIData();
    // What the window shows once the printer stops answering.
    void clearExistingData();

    record::PrintSettingInfo printerData() const { return printerData_; }
    std::int16_t deviceType() const { return static_cast<std::int16_t>(nDeviceType_); }
    bool isPDLModel() const { return printerData_.NormalUse.PDLMenu != 0; }
    int marketingArea() const { return marketingArea_; }

    const std::string& infoID() const { return infoID_; }
    const std::string& displayText() const { return displayText_; }
    int getRawStatus() const { return RawStatusCode_; }
    int KTonerLevel() const { return KTonerLevel_; }
    int CTonerLevel() const { return 0; }
    int MTonerLevel() const { return 0; }
    int YTonerLevel() const { return 0; }
    int FuserUnitPercent() const { return FuserUnitPercent_; }
    int TransferUnitPercent() const { return TransferUnitPercent_; }
    int PaperFeedUnitPercent() const { return PaperFeedUnitPercent_; }
    int wasteTonerPercent() const { return wasteTonerPercent_; }

    const StatusTable& tonerTableArray() const { return tonerTableArray_; }
    const StatusTable& inputTrayTableArray() const { return inputTrayTableArray_; }
    const StatusTable& suppliesTableArray() const { return suppliesTableArray_; }
    const StatusTable& systemTableArray() const { return systemTableArray_; }
    const StatusTable& pageCounterTableArray() const { return pageCounterTableArray_; }
    const StatusTable& networkTableArray() const { return networkTableArray_; }
    const StatusTable& jobLogTableArray() const { return jobLogTableArray_; }

    // The unlocalized empty / not-empty key of a tray: 0 bypass, 1 tray 1,
    // 2 tray 2 (the bypass when tray 2 is not installed).
    std::optional<std::string> trayStatusAtIndex(int index) const;
    void setStatusCode(int statusCode) { QAVStatusCode_ = statusCode; }

    // Scan capability of the model (1 SN, 2 SF, 3 none; 0 without a handler).
    int PrinterModel() const;
    // Picture names for the current status.
    std::string baseImageByCode() const;
    std::optional<std::string> trayImageInstalled() const;
    std::optional<strings::StatusPicture> extraImageByCode() const;

    std::string getLocalizedString(const std::string& key, const std::string& comment = {}) const;
    // Lookups that answer keys, not texts.
    std::string paperSizeString(unsigned sizeCode) const;
    std::string paperTypeString(unsigned mediaCode) const;
    std::optional<std::string> trayPriorityString(int priority) const;
    std::optional<std::string> bypassPriorityString(int priority) const;
    std::string paperTrayString(int tray) const;

    // Less public state, as the last rebuild left it.
    int QAVStatusCode() const { return QAVStatusCode_; }
    int QAVPrintingCode() const { return QAVPrintingCode_; }
    int QAVBrandID() const { return QAVBrandID_; }
    int printerAB() const { return printerAB_; }
    bool tray2Installed() const { return tray2Installed_; }
    const std::string& engineType() const { return engineType_; }
    int wasteTonerLevel() const { return 0; }
    const std::string& WarnString() const { return WarnString_; }
    const std::string& getModelName() const { return infoID_; }
    std::string statusString(unsigned mainStatus, unsigned subStatus1);
    std::string warningString();
    std::string getStringForSCCode(int code) const;
    void clearInformationTable() {}
    const strings::StringHandler* stringHandler() const { return stringHandler_.get(); }

private:
    void loadInformationTable();
    void arrangeMainUDPData();
    void reloadMainUDPTable();
    void reloadStatus();
    void reloadToner();
    void reloadInputTrays();
    void reloadSupplies();
    void reloadSystem();
    void reloadCounters();
    void reloadNetwork();
    std::string localized(const std::string& key) const;
    StatusTableRowValues labelled(const std::string& key) const;

    StatusModelEnvironment environment_;
    record::PrintSettingInfo printerData_{};
    int nDeviceType_ = 0;
    std::unique_ptr<strings::QAVZStringHandler> stringHandler_;

    int RawStatusCode_ = 0;
    int QAVStatusCode_ = 0;
    int QAVPrintingCode_ = 0;
    int QAVBrandID_ = 0;
    int printerAB_ = 0;
    int marketingArea_ = -1;
    int KTonerLevel_ = 0;
    int FuserUnitPercent_ = 0;
    int TransferUnitPercent_ = 0;
    int PaperFeedUnitPercent_ = 0;
    int wasteTonerPercent_ = 0;
    bool tray2Installed_ = false;
    std::string engineType_;
    std::string infoID_;
    std::string displayText_;
    std::string WarnString_;
    std::optional<std::string> machineComment_, systemVersion_;
    std::string memorySize_, IPAddress_, subnetMask_, MACAddress_;
    std::optional<std::string> DHCPIPv6Address_, StatelessAutoAddress_, LinkLocalAddress_;
    std::map<std::string, std::optional<std::string>> PDLInfo_;
    std::map<std::string, std::string> trayStatusDict_;

    StatusTable tonerTableArray_, inputTrayTableArray_, suppliesTableArray_, systemTableArray_, pageCounterTableArray_,
        networkTableArray_, jobLogTableArray_;
};

}  // namespace lumetor::status
