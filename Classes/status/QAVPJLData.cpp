/*
 * Keeps the status model's printer record and answers lookups on it. parseUDPData files a block
 * and, through its callback, loads a new string handler and posts the device notification. It does
 * not rebuild the tables; prepareMainUIData does that from whatever the record holds, and
 * clearExistingData uses the same path to show a printer that has gone silent. The string handler
 * exists only after a callback has found a bundle with an info dictionary, so the lookups that
 * need it carry an answer for the case without one.
 */
#include "QAVPJLData.h"

#include "StatusBlockFiling.h"

#include <array>
#include <cstring>

using lumetor::record::fileStatusBlock;
using namespace lumetor::strings;

namespace lumetor::status {

namespace {

constexpr const char* kPowerOffKey = "IDS_STSPOWEROFF";
constexpr std::uint32_t kPowerOffCounter = 0xFFFFFFFFu;

struct PaperSizeKey {
    unsigned code;
    const char* key;
};
// Searched from the front by paperSizeString. The count has to match the entries: a spare element
// would have code 0 and a null key, and looking up size 0 would then build a string from null. Two
// codes may share a key, as 16 and 126 do.
constexpr std::array<PaperSizeKey, 35> kPaperSizes{{
    {1, "IDS_LETTER"},    {5, "IDS_LEGAL"},    {6, "IDS_HALFLETTER"},  {7, "IDS_EXECUTIVE"}, {8, "IDS_A3"},
    {9, "IDS_A4"},        {11, "IDS_A5"},      {12, "IDS_B4"},         {13, "IDS_B5"},       {14, "IDS_FOOLSCAPE"},
    {15, "IDS_FOLIO"},    {16, "IDS_FS"},      {17, "IDS_LEDGER"},     {20, "IDS_COM10"},    {27, "IDS_DLENV"},
    {28, "IDS_C5ENV"},    {31, "IDS_C6ENV"},   {37, "IDS_MONARCH"},    {43, "IDS_POSTCARD"}, {69, "IDS_REPLYPAIDCARD"},
    {70, "IDS_A6"},       {73, "IDS_JPNENV3"}, {74, "IDS_JPNENV4"},    {78, "IDS_A5L"},      {82, "IDS_REPLYPAIDCARDR"},
    {86, "IDS_YOH3ENV"},  {88, "IDS_B6JIS"},   {91, "IDS_YOH4ENV"},    {92, "IDS_8K"},       {93, "IDS_16K"},
    {124, "IDS_G_LEGAL"}, {126, "IDS_FS"},     {127, "IDS_AFOOLSCAP"}, {254, "ANYSIZE"},     {255, "IDS_CUSTOMPAPER"},
}};

}  // namespace

QAVPJLData::QAVPJLData(StatusModelEnvironment environment) : environment_(std::move(environment)) {
    // A caller may pass an empty localizer; replacing it here lets localized call it without a
    // test.
    if (!environment_.localizer) environment_.localizer = lumetor::platform::keyLocalizer();
}

std::string QAVPJLData::localized(const std::string& key) const {
    // An empty key stands for "no text", as paperSizeString returns for an unknown code, and must
    // give an empty cell.
    return key.empty() ? std::string() : environment_.localizer(key);
}

bool QAVPJLData::parseUDPData(const std::uint8_t* block) {
    return fileStatusBlock(printerData_, nDeviceType_, block, [this](int) {
        // The handler is replaced before the notification goes out, so observers that query the
        // model already get the new tables.
        loadInformationTable();
        if (environment_.notifications) environment_.notifications->post({kDeviceChangedNotification});
    });
}

void QAVPJLData::loadInformationTable() {
    // Leaving early keeps a handler that was loaded before.
    if (!environment_.bundle || !environment_.bundle->infoDictionary()) return;
    const auto& bundle = *environment_.bundle;
    stringHandler_ = std::make_unique<QAVZStringHandler>(statusTableFromPropertyList(bundle.infoValue("StatusTable")),
                                                         paperTypeTableFromPropertyList(bundle.infoValue("PaperType")),
                                                         environment_.localizer);
}

void QAVPJLData::prepareMainUIData() {
    // The order matters: the tables read values derived by the first call, such as tray2Installed_
    // and the addresses.
    arrangeMainUDPData();
    reloadMainUDPTable();
}

void QAVPJLData::clearExistingData() {
    // This is a reference into the record, so the values to keep are copied out before memset
    // wipes it. Keeping the tray 2 flag keeps that tray's row in the table.
    const auto& kept = printerData_.NormalUse;
    const unsigned modelInfo = kept.ModelInfo();
    const unsigned tray2 = kept.Tray2Install();
    const std::uint8_t brand = kept.BrandID;
    std::memset(&printerData_, 0, sizeof printerData_);
    printerData_.NormalUse.setModelInfo(modelInfo);
    printerData_.NormalUse.setTray2Install(tray2);
    printerData_.NormalUse.BrandID = brand;
    // All ones reads as "no value" in the counter table.
    printerData_.prnSystem.TotalPageCounter = kPowerOffCounter;
    printerData_.prnInput.DuplexCounter = kPowerOffCounter;
    printerData_.prnCfg.MonoPageCounter = kPowerOffCounter;
    printerData_.prnSystem.ColorPageCounter = kPowerOffCounter;
    // Rebuilds the main tables from the cleared record. The job log is not among them and keeps
    // its rows until prepareJobLogUIData runs.
    prepareMainUIData();
}

std::optional<std::string> QAVPJLData::trayStatusAtIndex(int index) const {
    const char* tray = nullptr;
    switch (index) {
    case 0: tray = "IDS_TRAYMP"; break;
    case 1: tray = "IDS_TRAY1"; break;
    // Without tray 2, index 2 answers for the bypass tray.
    case 2: tray = tray2Installed_ ? "IDS_TRAY2" : "IDS_TRAYMP"; break;
    default: return std::nullopt;
    }
    // The dictionary is filled by reloadInputTrays, so before the first rebuild there is no
    // answer.
    const auto it = trayStatusDict_.find(tray);
    if (it == trayStatusDict_.end()) return std::nullopt;
    return it->second;
}

int QAVPJLData::PrinterModel() const {
    return stringHandler_ ? stringHandler_->getPrinterMode(marketingArea_, QAVBrandID_, printerAB_) : 0;
}

std::string QAVPJLData::baseImageByCode() const {
    // The two fallbacks differ: no handler gives the default icon, while a handler without a
    // picture for the code gives an empty name.
    if (!stringHandler_) return QAVZStringHandler::getDefaultBaseICON();
    return stringHandler_->baseImageByCode(QAVStatusCode_, printerAB_).value_or(std::string());
}

std::optional<std::string> QAVPJLData::trayImageInstalled() const {
    if (!stringHandler_) return std::nullopt;
    return stringHandler_->trayImageInstalled(tray2Installed_, QAVStatusCode_, printerAB_);
}

std::optional<StatusPicture> QAVPJLData::extraImageByCode() const {
    if (!stringHandler_) return std::nullopt;
    return stringHandler_->extraImageByCode(QAVStatusCode_);
}

std::string QAVPJLData::getLocalizedString(const std::string& key, const std::string&) const { return localized(key); }

std::string QAVPJLData::paperSizeString(unsigned sizeCode) const {
    for (const auto& entry : kPaperSizes) {
        if (entry.code == sizeCode) return entry.key;
    }
    return {};
}

std::string QAVPJLData::paperTypeString(unsigned mediaCode) const {
    return stringHandler_ ? stringHandler_->paperTypeString(mediaCode) : std::string();
}

// These codes are not the indexes of trayStatusAtIndex: the bypass is 3 here and 0 there.
std::optional<std::string> QAVPJLData::trayPriorityString(int priority) const {
    switch (priority) {
    case 1: return "IDS_TRAY1";
    case 2: return "IDS_TRAY2";
    case 3: return "IDS_TRAYMP";
    default: return std::nullopt;
    }
}

std::optional<std::string> QAVPJLData::bypassPriorityString(int priority) const {
    switch (priority) {
    case 0: return "IDD_MACHINE_SETTING";
    case 1: return "IDD_ANY_SIZE_TYPE";
    case 2: return "IDD_CUSTOM_SIZE_TYPE";
    default: return std::nullopt;
    }
}

std::string QAVPJLData::paperTrayString(int tray) const {
    switch (tray) {
    case 1: return "TRAY1";
    case 2: return "TRAY2";
    case 3:
    case 4:
    case 5: return "TRAY4";
    default: return "UNKNOWNTRAY";
    }
}

// Returns the text alone and leaves QAVStatusCode_ as the last rebuild or setStatusCode left it.
std::string QAVPJLData::statusString(unsigned mainStatus, unsigned subStatus1) {
    if (!stringHandler_) return localized(kPowerOffKey);
    return stringHandler_->statusString(mainStatus, subStatus1);
}

std::string QAVPJLData::warningString() {
    return stringHandler_ ? stringHandler_->warningString(printerData_) : std::string();
}

std::string QAVPJLData::getStringForSCCode(int code) const {
    return stringHandler_ ? stringHandler_->getStringForSCCode(code) : localized(kPowerOffKey);
}

}  // namespace lumetor::status
