// The main window's decisions as tables: category rows, table rows, the
// display hook, the title, the print list, the scan button, status-code
// changes, the report gate and the refresh interval.
#include <gtest/gtest.h>

#include <limits>

#include "DisplayHook.h"
#include "MainWindowTitle.h"
#include "RefreshInterval.h"
#include "ReportGate.h"
#include "StatusCategories.h"
#include "StatusCodeChange.h"
#include "StatusTableRows.h"
#include "UserTool.h"

using lumetor::status::StatusTable;

namespace {

using namespace lumetor::mainwindow;

// Ties the row order to everything derived from it. Pages count from one and refresh codes from
// zero, so row 4 is page "5" with code 4; moving a category changes both.
TEST(StatusCategoriesTest, RowGivesPageAndRefreshCode) {
    struct Case {
        int row;
        const char* page;
        std::int32_t code;
        StatusTableId table;
        const char* key;
    };
    const Case cases[] = {
        {0, "1", 0, StatusTableId::Toner, "IDS_TV_TONER"},
        {1, "2", 1, StatusTableId::InputTray, "IDS_TV_INPUTTRAY"},
        {2, "3", 2, StatusTableId::Supplies, "IDS_TV_SUPPLY"},
        {3, "4", 3, StatusTableId::System, "IDS_TV_SYSTEM"},
        {4, "5", 4, StatusTableId::Counter, "IDS_TV_COUNTER"},
        {5, "6", 5, StatusTableId::Network, "IDS_TV_NETWORK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(pageIdentifierForRow(c.row), c.page);
        EXPECT_EQ(statusCategories()[std::size_t(c.row)].refreshCode, c.code);
        EXPECT_EQ(tableForRow(c.row), c.table);
        EXPECT_STREQ(statusCategories()[std::size_t(c.row)].nameKey, c.key);
    }
    // Rows outside 0 to 5, including the -1 of an empty selection, fall back to the first page.
    for (int outside : {-1, 6, 99}) EXPECT_EQ(pageIdentifierForRow(outside), "1") << outside;
    // Must stay outside the categories' codes 0 to 5, so that a timer pass cannot be taken for a
    // category's own.
    EXPECT_EQ(kTimerRefreshCode, -1);
}

TEST(StatusTableRowsTest, ScaleRowTablesShowEntriesAfterRowZero) {
    const StatusTable one = {{{"item", "Black"}, {"statusString", "OK"}, {"icon", "x"}}};
    // One entry makes two rows, the scale row and the entry. An empty table makes none, so the
    // scale never stands alone. The system table has no scale row and keeps its count of one.
    EXPECT_EQ(statusRowCount(StatusTableId::Toner, one), 2);
    EXPECT_EQ(statusRowCount(StatusTableId::Toner, {}), 0);
    EXPECT_EQ(statusRowCount(StatusTableId::Supplies, {}), 0);
    EXPECT_EQ(statusRowCount(StatusTableId::System, one), 1);

    // Row 0 is the scale and has no text, row 1 is entry 0, and row 2 lies past the only entry.
    EXPECT_EQ(statusCellText(StatusTableId::Toner, one, 0, "item"), std::nullopt);
    EXPECT_EQ(statusCellText(StatusTableId::Toner, one, 1, "item"), "Black");
    EXPECT_EQ(statusCellText(StatusTableId::Toner, one, 1, "statusString"), "OK");
    // Drawn columns carry no text, even when the row has a value under their name.
    EXPECT_EQ(statusCellText(StatusTableId::Toner, one, 1, "icon"), std::nullopt);
    EXPECT_EQ(statusCellText(StatusTableId::Toner, one, 2, "item"), std::nullopt);

    // The same data is read through two tables: PERCENT is drawn for supplies and gives no text,
    // but is plain text "10" for the system table. The table decides, not the value.
    const StatusTable supplies = {{{"item", "Fuser"}, {"status", "Near end"}, {"PERCENT", "10"}}};
    EXPECT_EQ(statusCellText(StatusTableId::Supplies, supplies, 1, "status"), "Near end");
    EXPECT_EQ(statusCellText(StatusTableId::Supplies, supplies, 1, "PERCENT"), std::nullopt);
    // Other tables show every column from row 0.
    EXPECT_EQ(statusCellText(StatusTableId::System, supplies, 0, "PERCENT"), "10");
    EXPECT_EQ(statusCellText(StatusTableId::System, supplies, 0, "missing"), std::nullopt);
}

// Selecting and editing are separate rules: the category list and the job log can be selected but
// not edited, while status tables such as the network one allow editing.
TEST(StatusTableRowsTest, SelectionAndEditing) {
    EXPECT_TRUE(isStatusRowSelectable(StatusTableId::Categories));
    EXPECT_TRUE(isStatusRowSelectable(StatusTableId::JobLog));
    EXPECT_FALSE(isStatusRowSelectable(StatusTableId::Toner));
    EXPECT_FALSE(isStatusCellEditable(StatusTableId::Categories));
    EXPECT_FALSE(isStatusCellEditable(StatusTableId::JobLog));
    EXPECT_TRUE(isStatusCellEditable(StatusTableId::Network));
}

TEST(DisplayHookTest, TonerRows) {
    // Each colour gets a different level, so a row that read the wrong colour would show the wrong
    // picture. Rows 1 to 4 are black, cyan, magenta and yellow.
    SupplyLevels levels;
    levels.black = 5;
    levels.cyan = 1;
    levels.magenta = 0;
    levels.yellow = 2;
    EXPECT_EQ(tonerIconImage(0, levels), std::nullopt);
    EXPECT_EQ(tonerIconImage(1, levels), "Toner.bmp");
    // Level 1 is the near-end picture and level 0 the end picture; 2 and 5 both show the normal
    // one.
    EXPECT_EQ(tonerIconImage(2, levels), "tnend.bmp");
    EXPECT_EQ(tonerIconImage(3, levels), "pend.bmp");
    EXPECT_EQ(tonerIconImage(4, levels), "Toner.bmp");

    const LevelBarLook scale = tonerStatusBar(0, levels);
    EXPECT_EQ(scale.image, "label.png");
    EXPECT_TRUE(scale.label);
    EXPECT_EQ(scale.indicatorWidth, 140);
    EXPECT_EQ(scale.gapWidth, 10);

    struct Bar {
        int row;
        const char* image;
        float level;
    };
    // Cyan's level 1 fills a tenth and yellow's level 2 a quarter. Row 7 is beyond the four
    // colours and falls back to black's bar.
    for (const Bar& bar : {Bar{1, "bar_k.bmp", 1.0f}, Bar{2, "bar_c.bmp", 0.1f}, Bar{3, "bar_m.bmp", 0.0f},
                           Bar{4, "bar_y.bmp", 0.25f}, Bar{7, "bar_k.bmp", 1.0f}}) {
        SCOPED_TRACE(bar.row);
        const LevelBarLook look = tonerStatusBar(bar.row, levels);
        EXPECT_EQ(look.image, bar.image);
        EXPECT_FALSE(look.label);
        EXPECT_FLOAT_EQ(look.level, bar.level);
        EXPECT_EQ(look.indicatorWidth, 120);
    }
    const float expected[] = {0, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (int level = 0; level <= 5; ++level) EXPECT_FLOAT_EQ(barLevelForTonerLevel(level), expected[level]);
    // Levels outside 0 to 5 give an empty bar instead of reading past the table.
    EXPECT_EQ(barLevelForTonerLevel(6), 0);
    EXPECT_EQ(barLevelForTonerLevel(-1), 0);
}

// Icons and bars treat the same percentages differently. Icons use thresholds: 0 is the end, 10
// still near the end, 11 normal. Bars accept only exact steps, so 11 would leave a bar empty.
TEST(DisplayHookTest, SuppliesRowsAndPercentSteps) {
    SupplyLevels levels;
    levels.fuser = 30;      // rows 1 and 5+
    levels.transfer = 25;   // row 2
    levels.paperFeed = 10;  // row 3
    levels.wasteToner = 0;  // row 4
    EXPECT_EQ(suppliesIconImage(0, levels), std::nullopt);
    EXPECT_EQ(suppliesIconImage(1, levels), "wtoner.bmp");
    EXPECT_EQ(suppliesIconImage(3, levels), "wtnfull.bmp");
    EXPECT_EQ(suppliesIconImage(4, levels), "dend.bmp");
    levels.wasteToner = 10;
    EXPECT_EQ(suppliesIconImage(4, levels), "dnend.bmp");
    levels.wasteToner = 11;
    EXPECT_EQ(suppliesIconImage(4, levels), "device.bmp");
    levels.transfer = 0;
    EXPECT_EQ(suppliesIconImage(2, levels), "wtfull.bmp");
    // Put back to 25 after the end picture was checked, because the quarter bar below depends on
    // it.
    levels.transfer = 25;

    EXPECT_TRUE(suppliesPercentBar(0, levels).label);
    EXPECT_EQ(suppliesPercentBar(0, levels).image, "label.png");
    // 30 percent is no step the printer reports: an empty bar; 25 a quarter.
    EXPECT_FLOAT_EQ(suppliesPercentBar(1, levels).level, 0.0f);
    EXPECT_FLOAT_EQ(suppliesPercentBar(2, levels).level, 0.25f);
    EXPECT_FLOAT_EQ(suppliesPercentBar(3, levels).level, 0.1f);
    EXPECT_EQ(suppliesPercentBar(2, levels).image, "bar_g.bmp");
    // Only 10, 25, 50, 75 and 100 fill the bar. 99 is not rounded to 100, and values in between or
    // below zero give an empty bar.
    for (auto [percent, level] : {std::pair{10, 0.1f},
                                  {25, 0.25f},
                                  {50, 0.5f},
                                  {75, 0.75f},
                                  {100, 1.0f},
                                  {0, 0.0f},
                                  {30, 0.0f},
                                  {99, 0.0f},
                                  {-10, 0.0f}})
        EXPECT_FLOAT_EQ(barLevelForPercent(percent), level) << percent;
}

TEST(DisplayHookTest, InputTrayPicture) {
    EXPECT_EQ(inputTrayStatusImage(std::string("IDS_COMMON_NOTEMPTY")), "p100.bmp");
    EXPECT_EQ(inputTrayStatusImage(std::string("IDS_COMMON_EMPTY")), "tend.bmp");
    // A tray without a status is drawn as empty.
    EXPECT_EQ(inputTrayStatusImage(std::nullopt), "tend.bmp");
}

// The title is the model, " - " and the printer's name, or the name alone when the model is
// missing. A network printer goes by its address, unless isNetworkDriver is set; then the stored
// name is used.
TEST(MainWindowTitleTest, Titles) {
    PrinterIdentity network;
    network.isNetwork = true;
    network.address = "fe80::1%eth0";
    network.nameOfLastPrinter = "stored";
    EXPECT_EQ(mainWindowTitle(network, std::string("ORVAN LM 530SN")), "ORVAN LM 530SN - fe80::1%eth0");
    EXPECT_EQ(mainWindowTitle(network, std::nullopt), "fe80::1%eth0");
    EXPECT_EQ(noAnswerTitle(network), "fe80::1%eth0");
    EXPECT_EQ(scanDeviceAddress(network), "fe80::1%eth0");
    network.isNetworkDriver = true;
    EXPECT_EQ(mainWindowTitle(network, std::string("M")), "M - stored");

    PrinterIdentity usb;
    usb.uri = "usb:1234,5678,SER";
    usb.listNames = {"First", "Second"};
    usb.nameOfLastPrinter = "Stored";
    // Index 1 picks "Second" from the list. The loop below tries -1, 2 (one past the end) and 50,
    // where the stored name has to step in.
    usb.selectedIndex = 1;
    EXPECT_EQ(mainWindowTitle(usb, std::string("M")), "M - Second");
    EXPECT_EQ(noAnswerTitle(usb), "Second");
    // The scan address of a USB printer is its full URI, not the name shown in the title.
    EXPECT_EQ(scanDeviceAddress(usb), "usb:1234,5678,SER");
    for (std::int64_t outside : {-1, 2, 50}) {
        usb.selectedIndex = outside;
        EXPECT_EQ(printerName(usb), "Stored") << outside;
    }
}

TEST(UserToolTest, PrintListByPDLMenu) {
    struct Case {
        int pdl;
        std::vector<int> commands;
    };
    // Menus 1 and 3 both give three entries, so a larger number does not mean a longer list; only
    // 2 adds the fourth.
    for (const Case& c : {Case{0, {0, 1}}, Case{1, {0, 1, 2}}, Case{2, {0, 1, 2, 3}}, Case{3, {0, 1, 2}}}) {
        std::vector<int> commands;
        for (const auto& item : printListItems(c.pdl)) commands.push_back(item.command);
        EXPECT_EQ(commands, c.commands) << c.pdl;
    }
    const auto four = printListItems(2);
    EXPECT_STREQ(four[0].key, "IDS_COMBO_CONFIGPAGE");
    EXPECT_STREQ(four[1].key, "IDS_COMBO_TESTPAGE");
    EXPECT_STREQ(four[2].key, "IDS_COMBO_PCLCONFIGPAGE");
    EXPECT_STREQ(four[3].key, "IDS_COMBO_PSCONFIGPAGE");
}

// The button needs both conditions: the preference switched on and model 1 or 2. Model 3 never
// shows it.
TEST(UserToolTest, ScanButtonMatrix) {
    struct Case {
        bool preference;
        int model;
        bool shown;
    };
    for (const Case& c : {Case{true, 1, true}, Case{true, 2, true}, Case{true, 3, false}, Case{false, 1, false},
                          Case{false, 2, false}, Case{false, 3, false}})
        EXPECT_EQ(isScanButtonShown(c.preference, c.model), c.shown) << c.preference << " " << c.model;
}

TEST(StatusCodeChangeTest, ClearsOnceAndRestoresForSeriousStates) {
    struct Case {
        std::int32_t previous, code;
        bool minimized, changed, clear, restore;
    };
    // Clearing needs a change to the no-answer code. Restoring needs a change, a minimized window
    // and a serious code: from 0 to 0x0B00 while minimized restores, 0x0A00 does not, and neither
    // does 0x0B00 when the window is already up. The last row leaves the no-answer state, which
    // clears nothing.
    const Case cases[] = {
        {0, kNoAnswerStatusCode, true, true, true, true},
        {kNoAnswerStatusCode, kNoAnswerStatusCode, true, false, false, false},  // repeated: not again
        {0, 0x0B00, true, true, false, true},
        {0, 0x0A00, true, true, false, false},
        {0, 0x0B00, false, true, false, false},
        {0x0B00, 0x0B00, true, false, false, false},
        {kNoAnswerStatusCode, 0x0100, false, true, false, false},
    };
    for (const Case& c : cases) {
        const StatusCodeChange change = statusCodeChange(c.previous, c.code, c.minimized);
        EXPECT_EQ(change.changed, c.changed) << c.code;
        EXPECT_EQ(change.clearRecord, c.clear) << c.code;
        EXPECT_EQ(change.restoreWindow, c.restore) << c.code;
    }
}

TEST(ReportGateTest, ReportsBetweenAConnectAndItsAnswerAreDropped) {
    ReportGate gate;
    EXPECT_TRUE(gate.accepts());
    gate.beginConnect();
    EXPECT_FALSE(gate.accepts());
    gate.beginConnect();  // another connect before the first answered
    // One answer opens the gate although two connects were begun, so pending connects are not
    // counted. The generation does count them and is 2, which lets an answer from before a connect
    // be told apart.
    gate.linkAnswered();
    EXPECT_TRUE(gate.accepts());
    EXPECT_EQ(gate.generation(), 2u);
}

// Choices are held between 2 and 5 seconds. 4294967.297 seconds is about 2^32 + 1 milliseconds,
// which a 32-bit count would wrap to 1. Infinity, NaN and 1e300 have no valid integer conversion,
// so the limits must be applied to the double first; NaN compares false with everything and has to
// end at the lower limit.
TEST(RefreshIntervalTest, NeverUnderTwoSecondsNorOverTheLongestChoice) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::pair<double, long long> cases[] = {
        {0.0, 2000},
        {1.0, 2000},
        {2.0, 2000},
        {3.0, 3000},
        {5.0, 5000},
        {4294967.297, 5000},
        {1e300, 5000},
        {kInfinity, 5000},
        {-kInfinity, 2000},
        {-2147483648.0, 2000},
        {std::numeric_limits<double>::quiet_NaN(), 2000},
    };
    for (auto [chosen, ms] : cases) EXPECT_EQ(refreshInterval(chosen).count(), ms) << chosen;
}

}  // namespace
