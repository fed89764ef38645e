// From the printer's record to what the user sees: fuzzed status blocks are
// filed by the status model over the bundle's own tables, which then builds
// the main window's tables and the job log; every cell is read as the table
// views read it, the status and warning texts and pictures are asked for, and
// the access-code gate decides on a fuzzed entry against the record's codes.
// Every text that reaches a view must be valid UTF-8.
#include "AccessCodeGate.h"
#include "Bundle.h"
#include "DisplayHook.h"
#include "FuzzBytes.h"
#include "QAVPJLData.h"
#include "StatusBlockFiling.h"
#include "StatusCategories.h"
#include "StatusCodeChange.h"
#include "StatusColumnKeys.h"
#include "StatusTableRows.h"
#include "Utf8Text.h"

#include <array>
#include <cstring>

namespace {

using lumetor::fuzzing::FuzzBytes;
using namespace lumetor;
using mainwindow::StatusTableId;

constexpr std::array<const char*, 5> kMagics = {"GDIZ", "PCLF", "GDIF", "PCLR", "\xFF\xFF\xFF\xFF"};
constexpr std::array<const char*, 13> kColumns = {
    status::kColumnItem,      status::kColumnStatus,      status::kColumnStatusString, status::kColumnSize,
    status::kColumnMediaType, status::kColumnInformation, status::kColumnIcon,         status::kColumnPercent,
    status::kColumnUserName,  status::kColumnFileName,    status::kColumnStartDate,    status::kColumnPageNumber,
    status::kColumnJobStatus};

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void checkText(const std::string& text) { check(platform::isValidUtf8(text)); }

void readTable(StatusTableId id, const status::StatusTable& table) {
    const int rows = mainwindow::statusRowCount(id, table);
    check(rows >= 0 && rows <= static_cast<int>(table.size()) + 1);
    for (int row = 0; row < rows; ++row) {
        for (const char* column : kColumns) {
            if (const auto text = mainwindow::statusCellText(id, table, row, column)) checkText(*text);
        }
    }
    for (const auto& entry : table) {
        for (const auto& [key, value] : entry) checkText(value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const platform::Bundle bundle(LUMETOR_FUZZ_SHARE_DIR);
    FuzzBytes input(data, size);
    status::QAVPJLData model(status::StatusModelEnvironment{&bundle, platform::keyLocalizer(), nullptr});
    model.setStatusCode(static_cast<int>(input.u32()));
    // Each block: a choice of magic, then the block's bytes (a short one padded with zeros).
    while (!input.empty()) {
        std::array<uint8_t, record::kStatusBlockSize> block{};
        const uint8_t magic = input.byte();
        input.takeInto(block.data(), block.size());
        if (magic < kMagics.size()) std::memcpy(block.data(), kMagics[magic], 4);
        model.parseUDPData(block.data());
    }
    model.prepareMainUIData();
    model.prepareJobLogUIData();
    readTable(StatusTableId::Toner, model.tonerTableArray());
    readTable(StatusTableId::InputTray, model.inputTrayTableArray());
    readTable(StatusTableId::Supplies, model.suppliesTableArray());
    readTable(StatusTableId::System, model.systemTableArray());
    readTable(StatusTableId::Counter, model.pageCounterTableArray());
    readTable(StatusTableId::Network, model.networkTableArray());
    readTable(StatusTableId::JobLog, model.jobLogTableArray());

    checkText(model.displayText());
    checkText(model.infoID());
    checkText(model.warningString());
    const auto record = model.printerData();
    checkText(model.statusString(record.NormalUse.bPrinterStatus, record.NormalUse.bSubStatus1));
    checkText(model.getStringForSCCode(model.QAVStatusCode()));
    (void)model.baseImageByCode();
    (void)model.trayImageInstalled();
    (void)model.extraImageByCode();
    for (int tray = -1; tray < 8; ++tray) {
        if (const auto text = model.trayStatusAtIndex(tray)) checkText(*text);
        checkText(model.paperTrayString(tray));
    }
    const mainwindow::SupplyLevels levels{model.KTonerLevel(),
                                          0,
                                          0,
                                          0,
                                          model.FuserUnitPercent(),
                                          model.TransferUnitPercent(),
                                          model.PaperFeedUnitPercent(),
                                          model.wasteTonerPercent()};
    for (int row = 0; row < 6; ++row) {
        (void)mainwindow::tonerStatusBar(row, levels);
        (void)mainwindow::suppliesPercentBar(row, levels);
    }
    (void)mainwindow::statusCodeChange(model.getRawStatus(), model.QAVStatusCode(), false);

    // The access code the record holds against the record's own bytes as an entry.
    const mainwindow::AccessCodeSnapshot codes(record);
    const std::string_view entry(reinterpret_cast<const char*>(data), std::min<size_t>(size, 12));
    const auto decision = mainwindow::decideAccessCode(codes, entry);
    if (entry.empty())
        check(decision == (codes.codeInUse() ? mainwindow::GateDecision::OpenPaperInputOnly
                                             : mainwindow::GateDecision::OpenAllTabs));
    // The administrator's code as the record holds it (text up to its first zero) opens every tab.
    const auto& admin = record.prnNet2.AdminAccessCode;
    const std::string adminText(reinterpret_cast<const char*>(admin),
                                strnlen(reinterpret_cast<const char*>(admin), sizeof admin));
    if (!adminText.empty())
        check(mainwindow::decideAccessCode(codes, adminText) == mainwindow::GateDecision::OpenAllTabs);
    check(mainwindow::decideAccessCode(codes, adminText + '\0') != mainwindow::GateDecision::OpenAllTabs ||
          adminText.empty());
    return 0;
}
