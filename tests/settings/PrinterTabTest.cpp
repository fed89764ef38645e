// The printer tab: record to controls and back in the printer's units, the
// symbol-set menu, the point-size rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeControls.h"
#include "FakeTabContext.h"
#include "PrinterTab.h"

namespace {

using namespace lumetor::settings;
using lumetor::testing::FakePopUp;

class PrinterTabTest : public ::testing::Test {
protected:
    // Prepare and fill run here, in that order, so each test starts with menus built and the
    // record shown. A test that changes printer afterwards has to fill again.
    PrinterTabTest()
        : tab({orientation, lines, fontNumber, pointSize, pitch, symbolSet, courier, extA4, crToLf}, context) {
        // Sets the padding bytes to zero as well, so that the memcmp checks compare known bytes.
        std::memset(&printer, 0, sizeof printer);
        auto& pcl = printer.prnNet7;
        pcl.Orientation = 1;
        pcl.FormLines = 60;
        pcl.FontNumber = 12;
        // Point sizes are stored in quarter points: 41 / 4 is 10.25. The pitch below is in
        // hundredths, so 1000 is 10.00 characters per inch.
        pcl.FontSize = 41;
        pcl.FontPitch = 1000;
        pcl.SymbolSet = 20;
        pcl.CourierFont = 2;
        pcl.bExtA4width = 1;
        pcl.bAppendCR2LF = 0;
        tab.prepare();
        tab.fill(printer);
    }

    Record collected() {
        Record copy = printer;
        tab.collect(copy);
        return copy;
    }

    FakePopUp orientation, symbolSet, courier, extA4, crToLf;
    StepperFieldModel lines, fontNumber, pointSize, pitch;
    lumetor::testing::FakeTabContext context;
    // Refers into context and so has to follow it in the class.
    std::vector<std::string>& alerts = context.alerts;
    Record printer{};
    PrinterTab tab;
};

TEST_F(PrinterTabTest, ShowsTheRecordInPointsAndCharactersPerInch) {
    EXPECT_EQ(orientation.selectedTag(), 1);
    EXPECT_EQ(lines.text(), "60");
    EXPECT_EQ(fontNumber.text(), "12");
    EXPECT_EQ(pointSize.text(), "10.25");
    EXPECT_EQ(pitch.text(), "10.00");
    EXPECT_EQ(courier.selectedTag(), 2);
    EXPECT_EQ(extA4.selectedTag(), 1);
    EXPECT_EQ(crToLf.selectedTag(), 0);
}

// The record stores the tag, and the tag must equal the position. An item inserted in the middle
// would shift the meaning of later codes; the record's 20 has to select IDS_PSMATH.
TEST_F(PrinterTabTest, EverySymbolSetTagIsItsMenuPosition) {
    ASSERT_EQ(symbolSet.items.size(), 39u);
    for (std::size_t i = 0; i < symbolSet.items.size(); ++i) {
        EXPECT_EQ(symbolSet.items[i].second, static_cast<std::int64_t>(i));
    }
    EXPECT_EQ(symbolSet.items[symbolSet.selected].first, "IDS_PSMATH");
    EXPECT_EQ(symbolSet.items.front().first, "IDS_ROMAN8");
    EXPECT_EQ(symbolSet.items.back().first, "IDS_WINBALT");
}

TEST_F(PrinterTabTest, AnUneditedTabCollectsThePrinterRecordUnchanged) {
    const Record copy = collected();
    EXPECT_EQ(std::memcmp(&copy, &printer, sizeof copy), 0);
}

// The fields raise 0 to their minimum for display, 5 lines and 4.00 points. Collect must not take
// that for an edit and write 5 or 16 into the record.
TEST_F(PrinterTabTest, ARecordOfZerosCollectsUnchangedThoughTheFieldsShowTheirMinimum) {
    std::memset(&printer, 0, sizeof printer);
    tab.fill(printer);
    EXPECT_EQ(lines.text(), "5");
    EXPECT_EQ(pointSize.text(), "4.00");
    EXPECT_FALSE(courier.selectedTag().has_value());  // a Courier font of 0 matches no item
    const Record copy = collected();
    EXPECT_EQ(std::memcmp(&copy, &printer, sizeof copy), 0);
}

// Values are scaled and rounded, not cut off: 10.25 x 4 is 41, and 4.35 x 4 is 17.4, stored as 17.
// Collect does not apply the quarter rule; that is left to check.
TEST_F(PrinterTabTest, EditedValuesAreStoredInTheRecordsUnitsRoundedToTheNearest) {
    struct Case {
        const char* pointSize;
        const char* pitch;
        std::uint32_t fontSize;
        std::uint16_t fontPitch;
    };
    const Case cases[] = {
        {"10.25", "10.01", 41, 1001},    {"12.00", "1.13", 48, 113},  // 1.13 x 100 lies just below 113 in binary
        {"999.75", "99.99", 3999, 9999}, {"4.00", "0.44", 16, 44},
        {"4.35", "4.35", 17, 435},  // refused by the check; collected as the nearest quarter
    };
    for (const Case& c : cases) {
        pointSize.textDidChange(c.pointSize);
        pitch.textDidChange(c.pitch);
        const Record copy = collected();
        EXPECT_EQ(copy.prnNet7.FontSize, c.fontSize) << c.pointSize;
        EXPECT_EQ(copy.prnNet7.FontPitch, c.fontPitch) << c.pitch;
    }
}

TEST_F(PrinterTabTest, ChoicesAndWholeNumbersGoToTheirFields) {
    orientation.choose(0);
    symbolSet.choose(38);
    courier.choose(1);
    crToLf.choose(1);
    lines.textDidChange("128");
    fontNumber.textDidChange("89");
    const Record copy = collected();
    EXPECT_EQ(copy.prnNet7.Orientation, 0);
    EXPECT_EQ(copy.prnNet7.SymbolSet, 38u);
    EXPECT_EQ(copy.prnNet7.CourierFont, 1);
    EXPECT_EQ(copy.prnNet7.bAppendCR2LF, 1);
    // Not chosen in this test, so it must keep the fixture's 1 while its neighbours change.
    EXPECT_EQ(copy.prnNet7.bExtA4width, 1);
    EXPECT_EQ(copy.prnNet7.FormLines, 128);
    EXPECT_EQ(copy.prnNet7.FontNumber, 89);
}

// A size passes when four times its value is whole: 10.5 gives 42, 10.3 gives 41.2. The pair
// 999.75 and 999.74 differs by only 0.04 quarter points, so a loose tolerance would let the second
// through.
TEST_F(PrinterTabTest, APointSizeOffTheQuarterGridIsRefusedWithTheTabsOwnWarning) {
    struct Case {
        const char* text;
        bool sent;
    };
    const Case cases[] = {{"10.25", true}, {"10.5", true},   {"10.75", true}, {"11", true},
                          {"10.3", false}, {"10.01", false}, {"4.35", false}, {"999.74", false}};
    for (const Case& c : cases) {
        // The context gathers alerts over the whole test, so they are cleared for each case;
        // otherwise an earlier warning would count against a valid size.
        alerts.clear();
        pointSize.textDidChange(c.text);
        EXPECT_EQ(tab.check(), c.sent ? CheckResult::Send : CheckResult::Refused) << c.text;
        EXPECT_EQ(alerts, c.sent ? std::vector<std::string>{} : std::vector<std::string>{kFontSizeWarningKey})
            << c.text;
    }
    pointSize.textDidChange("10.3");
    tab.check();
    // Only the format changes, to two decimals. The value is not moved to the nearest quarter,
    // 10.25, so the user sees what was refused.
    EXPECT_EQ(pointSize.text(), "10.30");  // the refused value stays in the field
}

}  // namespace
