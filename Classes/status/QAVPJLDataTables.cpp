// QAVPJLData, its derived values and the main window's tables, rebuilt from the record.
#include "QAVPJLData.h"

#include "Utf8Text.h"
#include "StatusColumnKeys.h"

#include <array>
#include <cstdio>

using lumetor::record::recordText;

namespace lumetor::status {

namespace {

constexpr const char* kEngineType = "QAVP";
constexpr std::uint32_t kPowerOffCounter = 0xFFFFFFFFu;
constexpr int kDeviceTypeWithWasteToner = 2;
constexpr int kPostScriptMenu = 2;

// A warning is looked for only in these main states (and while printing the
// first two sub states).
bool warningsApply(unsigned mainStatus, unsigned subStatus1) {
    switch (mainStatus) {
    case 1:
    case 3:
    case 4:
    case 6:
    case 7:
    case 9:
    case 10: return true;
    case 2: return subStatus1 < 2;
    default: return false;
    }
}

// Level codes the printer reports for supplies; anything else counts as 0.
int supplyLevel(std::uint8_t code) {
    switch (code) {
    case 10:
    case 25:
    case 50:
    case 75:
    case 100: return code;
    default: return 0;
    }
}

std::string dotted(const std::uint8_t (&bytes)[4]) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

std::string macText(const std::uint8_t (&bytes)[6]) {
    char text[18];
    std::snprintf(text, sizeof text, "%2.2X-%2.2X-%2.2X-%2.2X-%2.2X-%2.2X", bytes[0], bytes[1], bytes[2], bytes[3],
                  bytes[4], bytes[5]);
    return text;
}

template <std::size_t N>
std::optional<std::string> printerText(const std::uint8_t (&field)[N]) {
    return lumetor::platform::validUtf8(recordText(field));
}

std::string counterText(std::uint32_t counter) {
    return counter == kPowerOffCounter ? std::string() : std::to_string(counter);
}

void put(StatusTableRowValues& row, const char* column, const std::optional<std::string>& value) {
    if (value) row[column] = *value;
}

}  // namespace

StatusTableRowValues QAVPJLData::labelled(const std::string& key) const { return {{kColumnItem, localized(key)}}; }

void QAVPJLData::arrangeMainUDPData() {
    const auto& status = printerData_.NormalUse;
    QAVBrandID_ = status.BrandID;
    printerAB_ = status.ModelType;
    marketingArea_ = status.MarketInfo();
    infoID_ = stringHandler_ ? stringHandler_->getPrinterModelName(marketingArea_, QAVBrandID_, printerAB_).value_or("")
                             : std::string();
    machineComment_ = printerText(printerData_.prnNet19.MachineComment);
    systemVersion_ = printerText(printerData_.prnSystem.SystemVersion);
    PDLInfo_["PCLVERSION"] = printerText(printerData_.prnNet12.PCL5CVersion);
    PDLInfo_["PCLXLVERSION"] = printerText(printerData_.prnNet13.PCLXLVersion);
    PDLInfo_["POSTSCRIPTVERSION"] = printerText(printerData_.prnNet14.PS3Version);
    memorySize_ = std::to_string(printerData_.prnSystem.MemorySize) + " " + localized("IDS_MB");
    IPAddress_ = dotted(printerData_.prnNet1.IPAddress);
    subnetMask_ = dotted(printerData_.prnNet1.SubnetMask);
    MACAddress_ = printerData_.prnNet19.ActiveInterface != 0 ? macText(printerData_.prnNet40.WIFIMacAddress)
                                                             : macText(printerData_.prnNet1.MACAddress);
    tray2Installed_ = status.Tray2Install() != 0;
    DHCPIPv6Address_ = printerText(printerData_.prnNet27.AddressFromDHCP);
    StatelessAutoAddress_ = printerText(printerData_.prnNet28.StatelessAutoAddress);
    LinkLocalAddress_ = printerText(printerData_.prnNet30.LinkLocalAddress);
}

void QAVPJLData::reloadMainUDPTable() {
    engineType_ = kEngineType;
    reloadStatus();
    reloadToner();
    reloadInputTrays();
    reloadSupplies();
    reloadSystem();
    reloadCounters();
    reloadNetwork();
}

void QAVPJLData::reloadStatus() {
    const unsigned mainStatus = printerData_.NormalUse.bPrinterStatus;
    const unsigned subStatus = printerData_.NormalUse.bSubStatus1;
    RawStatusCode_ = static_cast<int>(mainStatus * 256 + subStatus);
    std::string statusText;
    if (stringHandler_) {
        statusText = stringHandler_->statusString(mainStatus, subStatus);
        QAVStatusCode_ = stringHandler_->statusCode();
        QAVPrintingCode_ = stringHandler_->printingCode();
    } else {
        statusText = localized("IDS_STSPOWEROFF");
        QAVStatusCode_ = 0;
        QAVPrintingCode_ = 0;
    }
    WarnString_.clear();
    if (stringHandler_ && warningsApply(mainStatus, subStatus)) {
        WarnString_ = stringHandler_->warningString(printerData_);
        QAVStatusCode_ = stringHandler_->statusCode();  // a warning may bring its own code
    }
    displayText_ = statusText + "\n\n" + WarnString_;
}

void QAVPJLData::reloadToner() {
    const auto& status = printerData_.NormalUse;
    std::string text;
    int level = 0;
    if (status.TonerEndSettingMode == 0 && status.RefillModeSetting == 1) {
        text = "***";
    } else {
        switch (status.TonerKStatus) {
        case 10:
            text = localized("IDS_NEAREND");
            level = 1;
            break;
        case 25: level = 2; break;
        case 50: level = 3; break;
        case 75: level = 4; break;
        case 100: level = 5; break;
        default: text = localized("IDS_END"); break;
        }
        if (level >= 2) text = localized("IDS_NLEVEL") + " " + std::to_string(level);
    }
    if (status.K_Irregular()) {
        text.clear();
        level = 0;
    }
    KTonerLevel_ = level;
    auto row = labelled("IDS_LV_BLACK");
    row[kColumnStatusString] = text;
    tonerTableArray_ = {row};
}

void QAVPJLData::reloadInputTrays() {
    const auto& status = printerData_.NormalUse;
    struct Tray {
        const char* key;
        bool empty;
        unsigned size;
        unsigned media;
    };
    std::vector<Tray> trays = {{"IDS_TRAYMP", status.BypassEmpty() != 0, status.BypassTrayPaperSize, status.BypassType},
                               {"IDS_TRAY1", status.Tray1Empty() != 0, status.Tray1PaperSize, status.Tray1Type}};
    if (tray2Installed_)
        trays.push_back({"IDS_TRAY2", status.Tray2Empty() != 0, status.Tray2PaperSize, status.Tray2Type});

    inputTrayTableArray_.clear();
    trayStatusDict_.clear();
    for (const auto& tray : trays) {
        const char* statusKey = tray.empty ? "IDS_COMMON_EMPTY" : "IDS_COMMON_NOTEMPTY";
        auto row = labelled(tray.key);
        row[kColumnStatus] = localized(statusKey);
        row[kColumnSize] = localized(paperSizeString(tray.size));
        row[kColumnMediaType] = localized(paperTypeString(tray.media));
        inputTrayTableArray_.push_back(std::move(row));
        trayStatusDict_[tray.key] = statusKey;
    }
}

void QAVPJLData::reloadSupplies() {
    const auto& system = printerData_.prnSystem;
    FuserUnitPercent_ = supplyLevel(system.FuserUnit);
    TransferUnitPercent_ = supplyLevel(system.TransferBelt);
    PaperFeedUnitPercent_ = supplyLevel(system.PaperFeedRollerUnit);
    wasteTonerPercent_ = supplyLevel(system.WasteToner);

    suppliesTableArray_.clear();
    if (printerData_.prnNet25.EMLifeDisp == 0) return;
    const auto addRow = [this](const char* key, int level, const char* endKey) {
        auto row = labelled(key);
        row[kColumnStatus] = localized(level == 0 ? endKey : level == 10 ? "IDS_DEVICENEAREND" : "IDS_WTEMPTY");
        suppliesTableArray_.push_back(std::move(row));
    };
    addRow("IDS_LV_FUSERUNIT", FuserUnitPercent_, "IDS_DEVICEEND");
    addRow("IDS_LV_TRANSFERUNIT", TransferUnitPercent_, "IDS_DEVICEEND");
    addRow("IDS_LV_PAPERFEEDUNIT", PaperFeedUnitPercent_, "IDS_DEVICEEND");
    if (nDeviceType_ == kDeviceTypeWithWasteToner) addRow("IDS_LV_WASTETONER", wasteTonerPercent_, "IDS_FULL");
}

void QAVPJLData::reloadSystem() {
    systemTableArray_.clear();
    const auto addRow = [this](const char* key, const std::optional<std::string>& value) {
        auto row = labelled(key);
        put(row, kColumnInformation, value);
        systemTableArray_.push_back(std::move(row));
    };
    addRow("IDS_COMMON_MODELNAME", printerText(printerData_.prnNet18.MachineName));
    addRow("IDS_COMMON_SYSTEMVER", systemVersion_);
    addRow("IDS_COMMON_MEMORYSIZE", memorySize_);
    if (isPDLModel() && nDeviceType_ != kDeviceTypeWithWasteToner) {
        addRow("IDS_COMMON_PCL5E", PDLInfo_["PCLVERSION"]);
        addRow("IDS_COMMON_PCLXL", PDLInfo_["PCLXLVERSION"]);
        if (printerData_.NormalUse.PDLMenu == kPostScriptMenu) addRow("IDS_COMMON_PS3", PDLInfo_["POSTSCRIPTVERSION"]);
    }
}

void QAVPJLData::reloadCounters() {
    pageCounterTableArray_.clear();
    const auto addRow = [this](const char* key, std::uint32_t counter) {
        auto row = labelled(key);
        row[kColumnInformation] = counterText(counter);
        pageCounterTableArray_.push_back(std::move(row));
    };
    addRow("IDS_COUNTER_TOTAL", printerData_.prnSystem.TotalPageCounter);
    addRow("IDS_COUNTER_DUPLEX", printerData_.prnInput.DuplexCounter);
    if (nDeviceType_ == kDeviceTypeWithWasteToner) {
        addRow("IDS_LV_BLACKANDWHITE", printerData_.prnCfg.MonoPageCounter);
        addRow("IDS_COMMON_FULLCOLOR", printerData_.prnSystem.ColorPageCounter);
    }
}

void QAVPJLData::reloadNetwork() {
    IPAddress_ = dotted(printerData_.prnNet1.IPAddress);
    subnetMask_ = dotted(printerData_.prnNet1.SubnetMask);
    networkTableArray_.clear();
    const std::array<std::pair<const char*, std::optional<std::string>>, 8> rows{{
        {"IDS_COMMON_MACHINENAME", printerText(printerData_.prnNet18.MachineName)},
        {"IDS_COMMON_MACHINECOMMENT", machineComment_},
        {"IDS_COMMON_IPADDRESS", IPAddress_},
        {"IDS_COMMON_SUBNETMASK", subnetMask_},
        {"IDS_COMMON_MACADDRESS", MACAddress_},
        {"IDS_IPV6_ ADDRESSDHCP", DHCPIPv6Address_},
        {"IDS_IPV6_STATELESSADDRESS", StatelessAutoAddress_},
        {"IDS_IPV6_LINKLOCALADDRESS", LinkLocalAddress_},
    }};
    for (const auto& [key, value] : rows) {
        auto row = labelled(key);
        put(row, kColumnInformation, value);
        networkTableArray_.push_back(std::move(row));
    }
}

}  // namespace lumetor::status
