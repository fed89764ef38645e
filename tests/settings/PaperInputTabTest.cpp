// The paper-input tab: its menus by market area and tray, the record to
// controls and back, the custom sizes in both units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FakeControls.h"
#include "FakeTabContext.h"
#include "PaperInputTab.h"

namespace {

using namespace lumetor::settings;

using lumetor::testing::FakePopUp;

// Titles are built from the codes, so a menu item shows which code it was made for: code 9 becomes
// "size9". A test that compares titles therefore checks the lookup as well as the order.
class FakeTexts final : public PaperInputTexts {
public:
    int marketingArea() const override { return area; }
    std::string paperSizeKey(unsigned code) const override { return "size" + std::to_string(code); }
    std::string paperTypeKey(unsigned code) const override { return "type" + std::to_string(code); }
    // The code is used as the index itself, with a null entry filling place 0. The range check
    // comes before the lookup, so neither that null nor an index past 3 reaches the string
    // constructor, and codes outside 1 to 3 give no title.
    std::optional<std::string> trayPriorityKey(int code) const override {
        static const char* keys[] = {nullptr, "IDS_TRAY1", "IDS_TRAY2", "IDS_TRAYMP"};
        return code >= 1 && code <= 3 ? std::optional<std::string>(keys[code]) : std::nullopt;
    }
    std::optional<std::string> bypassPriorityKey(int code) const override { return "bypass" + std::to_string(code); }
    // Read anew at each call of marketingArea, so a test sets it and then calls prepare to get the
    // menus of another area.
    int area = 1;
};

class PaperInputTabTest : public ::testing::Test {
protected:
    // The controls go in by position, and many neighbours have the same type, so swapping two of
    // them would still compile and tie a control to the wrong field. The log callback captures
    // this and appends to logged.
    PaperInputTabTest()
        : tab({tray1Size, tray2Size, bypassSize, tray1Media, tray2Media, bypassMedia, trayPriority, bypassPriority,
               mismatch, tray1Unit, bypassUnit, tray1Width, tray1Length, bypassWidth, bypassLength},
              texts, context, [this](const std::string& line) { logged.push_back(line); }) {}

    // The menus have to be built before the fill, which selects items in them by the record's
    // codes.
    void open(const Record& record) {
        tab.prepare();
        tab.fill(record);
    }
    // The tab writes into a copy of the printer's record. A field it does not touch keeps its
    // value there, and the caller can compare the copy with the original.
    Record collected(const Record& printer) {
        Record copy = printer;
        tab.collect(copy);
        return copy;
    }

    // A printer with tray 2, custom sizes in both trays and some of everything.
    static Record fixture(std::uint8_t tray1Unit, std::uint8_t bypassUnit) {
        // Starts from zeros, so a field not set below holds 0 rather than a random value.
        Record r{};
        auto& s = r.NormalUse;
        auto& in = r.prnInput;
        s.setTray2Install(1);
        // Tray 1 and the bypass tray both hold the custom size. With another size their unit,
        // width and length controls are disabled and edits to them are not collected.
        s.Tray1PaperSize = kCustomPaperSize;
        s.Tray2PaperSize = 1;
        s.BypassTrayPaperSize = kCustomPaperSize;
        s.Tray1Type = 12;
        s.Tray2Type = 2;
        s.BypassType = 14;
        in.TrayPriority = 2;
        in.BypassSetting = 1;
        in.SizeDetectError = 1;
        // The caller picks the raw unit bytes: 1 shows millimetres and 2 inches, while 0 and 3
        // test bytes outside that pair.
        in.Tray1CustomUnit = tray1Unit;
        in.MPTCustomUnit = bypassUnit;
        // Millimetre fields count thousandths. This one is deliberately no whole number of
        // millimetres: the field shows 216, so writing the shown value back would give 216000 and
        // lose the rest.
        in.Tray1Horizontalmm = 216999;
        in.Tray1Verticalmm = 297000;
        // Inch fields count hundredths, so 850 is 8.50 inches. Both unit pairs are filled, which
        // lets a test see that the pair not shown stays untouched.
        in.Tray1Widthinch = 850;
        in.Tray1Lengthinch = 1100;
        in.MPHorizontalmm = 5000;  // below the range: the field shows 90
        in.MPVerticalmm = 140000;
        // Shown as 4.35, a number whose product with 100 lies just below 435 in double precision.
        // Cutting off instead of rounding would store 434.
        in.BPWidthinch = 435;
        in.BPLengthinch = 583;
        return r;
    }

    FakePopUp tray1Size, tray2Size, bypassSize, tray1Media, tray2Media, bypassMedia, trayPriority, bypassPriority,
        mismatch, tray1Unit, bypassUnit;
    StepperTextWithUnitModel tray1Width, tray1Length, bypassWidth, bypassLength;
    FakeTexts texts;
    lumetor::testing::FakeTabContext context;
    // A reference into context, so it must be declared after it. It counts how often the tab has
    // asked for Apply to be turned on.
    int& applyOn = context.applyOns;
    std::vector<std::string> logged;
    // Declared last, so it is built after the controls, texts, context and log it is given, and
    // destroyed before them.
    PaperInputTab tab;
};

// The same tab is prepared again for each area, so prepare has to replace the items. If it
// appended them, the second case would find two lists in one menu.
TEST_F(PaperInputTabTest, PaperSizeMenusByMarketAreaAndTray) {
    struct Case {
        int area;
        std::vector<std::int64_t> tray1, tray2, bypass;
    };
    // Order counts as well as content. In each case the bypass list starts with the tray 1 codes
    // and puts its extra ones before the closing 255, while the tray 2 list is shorter and has no
    // 255. Areas 3 and 7 expect the same menus.
    const std::vector<Case> cases = {
        {0,
         {9, 1, 13, 88, 78, 11, 70, 5, 14, 6, 43, 69, 82, 255},
         {9, 1, 13, 11, 5, 6},
         {9, 1, 13, 88, 78, 11, 70, 5, 14, 6, 43, 69, 82, 73, 74, 86, 91, 255}},
        {3,
         {9, 1, 13, 88, 78, 11, 70, 5, 14, 124, 126, 93, 127, 6, 255},
         {9, 1, 13, 11, 5, 124, 6},
         {9, 1, 13, 88, 78, 11, 70, 5, 14, 124, 126, 93, 127, 6, 20, 37, 27, 31, 28, 255}},
        {7,
         {9, 1, 13, 88, 78, 11, 70, 5, 14, 124, 126, 93, 127, 6, 255},
         {9, 1, 13, 11, 5, 124, 6},
         {9, 1, 13, 88, 78, 11, 70, 5, 14, 124, 126, 93, 127, 6, 20, 37, 27, 31, 28, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        texts.area = c.area;
        tab.prepare();
        EXPECT_EQ(tray1Size.tags(), c.tray1);
        EXPECT_EQ(tray2Size.tags(), c.tray2);
        EXPECT_EQ(bypassSize.tags(), c.bypass);
    }
    EXPECT_EQ(tray1Size.items.front().first, "size9");
}

// There is no fill here, as these menus depend on neither a record nor the market area set by the
// test. Against tray 1, tray 2 lacks the media codes 13, 7, 8 and 9, and the bypass tray adds 14.
TEST_F(PaperInputTabTest, MediaMenusAndFixedSwitches) {
    tab.prepare();
    EXPECT_EQ(tray1Media.tags(), (std::vector<std::int64_t>{1, 2, 12, 13, 15, 4, 5, 7, 6, 8, 9, 3, 18}));
    EXPECT_EQ(tray2Media.tags(), (std::vector<std::int64_t>{1, 2, 12, 15, 4, 5, 6, 3, 18}));
    EXPECT_EQ(bypassMedia.tags(), (std::vector<std::int64_t>{1, 2, 12, 13, 15, 4, 5, 14, 7, 6, 8, 9, 3, 18}));
    // The tags equal the record's unit bytes, so 2 stands for inches and 1 for millimetres.
    // Comparing whole items checks titles, tags and order together.
    EXPECT_EQ(tray1Unit.items, (decltype(tray1Unit.items){{"IDS_INCH", 2}, {"IDS_MM", 1}}));
    EXPECT_EQ(mismatch.items, (decltype(mismatch.items){{"IDS_OFF", 0}, {"IDS_ON", 1}}));
    EXPECT_EQ(bypassPriority.tags(), (std::vector<std::int64_t>{0, 1, 2}));
}

// The second fill runs without a new prepare, so fill itself must rebuild the tray priority menu
// and set the enabled state of the tray 2 controls from the record.
TEST_F(PaperInputTabTest, TrayPriorityAndTray2ControlsFollowTray2) {
    Record record = fixture(1, 1);
    open(record);
    EXPECT_EQ(trayPriority.items,
              (decltype(trayPriority.items){{"IDS_TRAYMP", 3}, {"IDS_TRAY1", 1}, {"IDS_TRAY2", 2}}));
    EXPECT_EQ(trayPriority.selectedTag(), 2);
    EXPECT_TRUE(tray2Size.enabled && tray2Media.enabled);
    record.NormalUse.setTray2Install(0);
    tab.fill(record);
    EXPECT_EQ(trayPriority.tags(), (std::vector<std::int64_t>{3, 1}));
    // Joined with "or" under EXPECT_FALSE, so both controls must be disabled; one left enabled
    // fails the test.
    EXPECT_FALSE(tray2Size.enabled || tray2Media.enabled);
}

// Collect may write only what the user changed, because the controls cannot show every stored
// value. For example, 216999 shows as 216, and 5000 shows as 90 because it lies below the range;
// both must come back as they were.
TEST_F(PaperInputTabTest, FillThenCollectWithoutEditLeavesTheRecordAsItWas) {
    Record zeros{};
    Record otherSizes = fixture(1, 2);
    otherSizes.NormalUse.Tray1PaperSize = 9;
    // No tray 2 menu offers 7, so the pop-up has no item to take the code from and collect has to
    // leave the record's 7 in place.
    otherSizes.NormalUse.Tray2PaperSize = 7;  // a code with no item
    // Besides plain records, the set has all zeros, unit bytes 0 and 3, and sizes other than the
    // custom one.
    const std::vector<Record> records = {zeros, fixture(1, 1), fixture(2, 2), fixture(0, 3), otherSizes};
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        open(records[i]);
        const Record copy = collected(records[i]);
        // Compares the entire record, so a write to a field that has no control here would fail
        // too.
        EXPECT_EQ(std::memcmp(&copy, &records[i], sizeof(Record)), 0);
    }
    EXPECT_EQ(applyOn, 0);  // a fill is no edit
}

TEST_F(PaperInputTabTest, CustomSizesShowInTheRecordsUnitWithItsRanges) {
    open(fixture(1, 2));
    // The fraction is dropped, not rounded: 216999 / 1000 gives 216, the top of the range, while
    // rounding would give 217 and fall outside it.
    EXPECT_EQ(tray1Width.text(), "216");  // 216999 thousandths
    EXPECT_EQ(tray1Length.text(), "297");
    EXPECT_EQ(tray1Width.rangeLabel(), "100-216");
    EXPECT_EQ(tray1Length.rangeLabel(), "148-356");
    EXPECT_EQ(tray1Unit.selectedTag(), 1);
    EXPECT_EQ(bypassWidth.text(), "4.35");
    EXPECT_EQ(bypassWidth.rangeLabel(), "3.54-8.50");
    EXPECT_EQ(bypassLength.rangeLabel(), "5.51-14.02");
    EXPECT_EQ(bypassUnit.selectedTag(), 2);

    open(fixture(0, 3));  // 0 shows millimetres, above 2 inches
    EXPECT_EQ(tray1Width.displayUnit(), 1);
    EXPECT_EQ(bypassWidth.displayUnit(), 2);
    EXPECT_EQ(bypassWidth.rangeLabel(), "3.54-8.50");
    // The bypass record holds 5000 thousandths. Only the field is raised to the minimum of 90; the
    // record is not corrected by showing it.
    open(fixture(2, 1));
    EXPECT_EQ(bypassWidth.text(), "90");  // 5 mm lies below the range
    EXPECT_EQ(bypassWidth.rangeLabel(), "90-216");
}

// Two forms are checked: collect stores millimetres in thousandths, and recordToSend turns them
// into tenths, so 200 typed is stored as 200000 and sent as 2000. Inches are hundredths in both,
// so 4.35 stays 435.
TEST_F(PaperInputTabTest, EditedCustomSizesAreStoredAndSentInTheRecordsForms) {
    struct Case {
        std::uint8_t unit;
        std::string width, length;
        std::uint32_t storedWidth, storedLength, sentWidth, sentLength;
    };
    const std::vector<Case> cases = {
        {1, "200", "300", 200000, 300000, 2000, 3000},
        {1, "216", "280", 216999, 280000, 2160, 2800},  // 216 as filled: the printer's value stays
        {2, "4.35", "11.69", 435, 1169, 435, 1169},     // not 434
        {2, "8.5", "11", 850, 1100, 850, 1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const Record printer = fixture(c.unit, 1);
        open(printer);
        // Typing and leaving the field are separate calls, as with a real text field: the first
        // passes the text, the second ends the edit.
        tray1Width.textDidChange(c.width);
        tray1Width.textDidEndEditing();
        tray1Length.textDidChange(c.length);
        tray1Length.textDidEndEditing();
        const Record copy = collected(printer);
        // Returns a record of its own, so copy still holds thousandths when the stored values are
        // checked below.
        const Record sent = tab.recordToSend(copy);
        if (c.unit == 1) {
            EXPECT_EQ(copy.prnInput.Tray1Horizontalmm, c.storedWidth);
            EXPECT_EQ(copy.prnInput.Tray1Verticalmm, c.storedLength);
            EXPECT_EQ(sent.prnInput.Tray1Horizontalmm, c.sentWidth);
            EXPECT_EQ(sent.prnInput.Tray1Verticalmm, c.sentLength);
            EXPECT_EQ(copy.prnInput.Tray1Widthinch, printer.prnInput.Tray1Widthinch);  // other unit untouched
        } else {
            EXPECT_EQ(copy.prnInput.Tray1Widthinch, c.storedWidth);
            EXPECT_EQ(copy.prnInput.Tray1Lengthinch, c.storedLength);
            EXPECT_EQ(sent.prnInput.Tray1Widthinch, c.sentWidth);
            EXPECT_EQ(copy.prnInput.Tray1Horizontalmm, printer.prnInput.Tray1Horizontalmm);
        }
    }
}

TEST_F(PaperInputTabTest, AnEditedBypassSizeIsSentInTheSetRecordsFormForEveryUnitByte) {
    // The unit byte shows millimetres below 2 and inches from 2; the sent
    // record carries the unit shown and millimetres in tenths.
    struct Case {
        std::uint8_t unit;
        std::string width, length;
        std::uint8_t sentUnit;
        std::uint32_t sentWidth, sentLength;  // in the sent unit's field pair
    };
    const Case cases[] = {
        {0, "100", "200", 1, 1000, 2000},
        {1, "120", "250", 1, 1200, 2500},
        {2, "4.25", "7.5", 2, 425, 750},
        {3, "5", "9.25", 2, 500, 925},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unit));
        const Record printer = fixture(1, c.unit);
        open(printer);
        bypassWidth.textDidChange(c.width);
        bypassWidth.textDidEndEditing();
        bypassLength.textDidChange(c.length);
        bypassLength.textDidEndEditing();
        // The unit byte is normalised on the way out. With byte 3 the field shows inches, so 5
        // typed is stored as 500 and the sent record carries unit 2.
        const Record sent = tab.recordToSend(collected(printer));
        const auto& in = sent.prnInput;
        EXPECT_EQ(in.MPTCustomUnit, c.sentUnit);
        if (c.sentUnit == 1) {
            EXPECT_EQ(in.MPHorizontalmm, c.sentWidth);
            EXPECT_EQ(in.MPVerticalmm, c.sentLength);
            EXPECT_EQ(in.BPWidthinch, printer.prnInput.BPWidthinch);
        } else {
            EXPECT_EQ(in.BPWidthinch, c.sentWidth);
            EXPECT_EQ(in.BPLengthinch, c.sentLength);
            EXPECT_EQ(in.MPHorizontalmm, printer.prnInput.MPHorizontalmm) << "millimetres as reported";
        }
        // Tray 1 unedited, its millimetres in tenths all the same.
        EXPECT_EQ(in.Tray1Horizontalmm, printer.prnInput.Tray1Horizontalmm / 1000 * 10);
    }
}

// The change to tenths depends on each tray's own paper size. With the bypass tray on code 1 its
// 5000 goes out as 5000, not 50, while tray 1 is still converted.
TEST_F(PaperInputTabTest, ABypassSizeNotCustomIsSentAsThePrinterReportsIt) {
    Record printer = fixture(1, 1);
    printer.NormalUse.BypassTrayPaperSize = 1;
    open(printer);
    const Record sent = tab.recordToSend(collected(printer));
    EXPECT_EQ(sent.prnInput.MPTCustomUnit, printer.prnInput.MPTCustomUnit);
    EXPECT_EQ(sent.prnInput.MPHorizontalmm, printer.prnInput.MPHorizontalmm);
    EXPECT_EQ(sent.prnInput.MPVerticalmm, printer.prnInput.MPVerticalmm);
    EXPECT_EQ(sent.prnInput.Tray1Horizontalmm, printer.prnInput.Tray1Horizontalmm / 1000 * 10) << "tray 1 is custom";
}

TEST_F(PaperInputTabTest, UnitSwitchRemembersEachUnitsValues) {
    const Record printer = fixture(1, 1);
    open(printer);
    tray1Width.textDidChange("150");
    tray1Width.textDidEndEditing();
    // The choice comes first because unitChanged is told only the tray and has to take the unit
    // from the menu.
    tray1Unit.choose(2);
    tab.unitChanged(Tray::Tray1);
    EXPECT_EQ(tray1Width.text(), "8.50");  // the record's inches
    EXPECT_EQ(tray1Width.rangeLabel(), "3.94-8.50");
    // Only the unit change is counted here; the 150 typed into the field model before it does not
    // raise this counter.
    EXPECT_EQ(applyOn, 1);
    // The edit is not ended before the switch, yet 5.5 must be remembered and come back as 5.50
    // below.
    tray1Width.textDidChange("5.5");
    tray1Unit.choose(1);
    tab.unitChanged(Tray::Tray1);
    EXPECT_EQ(tray1Width.text(), "150");  // the millimetres last shown
    tray1Unit.choose(2);
    tab.unitChanged(Tray::Tray1);
    EXPECT_EQ(tray1Width.text(), "5.50");
    // Choosing the unit already shown puts its remembered values back.
    tray1Width.textDidChange("6");
    // The unit is the same as before, so the 6 just typed is dropped rather than remembered. That
    // is why 5.50 is collected below, as 550 hundredths.
    tab.unitChanged(Tray::Tray1);
    EXPECT_EQ(tray1Width.text(), "5.50");

    // Sent in inches, the unit chosen; millimetres keep the printer's values.
    const Record copy = collected(printer);
    EXPECT_EQ(copy.prnInput.Tray1CustomUnit, 2);
    EXPECT_EQ(copy.prnInput.Tray1Widthinch, 550u);
    EXPECT_EQ(copy.prnInput.Tray1Horizontalmm, printer.prnInput.Tray1Horizontalmm);
}

// Each tray has its own custom fields, so leaving the custom size in tray 1 must not disable those
// of the bypass tray. Tray 2 has none, but a change of its size still counts as an edit, which
// makes three in all.
TEST_F(PaperInputTabTest, PaperSizeEnablesTheCustomFieldsOnlyForTheCustomSize) {
    Record printer = fixture(1, 1);
    open(printer);
    EXPECT_TRUE(tray1Unit.enabled && tray1Width.isEnabled() && tray1Length.isEnabled());
    tray1Size.choose(9);
    tab.paperSizeChanged(Tray::Tray1);
    EXPECT_EQ(applyOn, 1);
    EXPECT_FALSE(tray1Unit.enabled || tray1Width.isEnabled() || tray1Length.isEnabled());
    EXPECT_TRUE(bypassWidth.isEnabled());
    bypassSize.choose(1);
    tab.paperSizeChanged(Tray::Bypass);
    EXPECT_FALSE(bypassUnit.enabled || bypassWidth.isEnabled());
    tab.paperSizeChanged(Tray::Tray2);
    EXPECT_EQ(applyOn, 3);

    // Not the custom size: the custom fields stay as the printer reported them.
    tray1Width.textDidChange("120");
    const Record copy = collected(printer);
    EXPECT_EQ(copy.NormalUse.Tray1PaperSize, 9);
    EXPECT_EQ(copy.prnInput.Tray1Horizontalmm, printer.prnInput.Tray1Horizontalmm);
    // With size 9 the millimetres are not turned into tenths either: 216999 is sent, not 2160.
    const Record sent = tab.recordToSend(copy);
    EXPECT_EQ(sent.prnInput.Tray1Horizontalmm, printer.prnInput.Tray1Horizontalmm);
}

// Each choice differs from the fixture's value, so a field that collect failed to write would
// still hold the old number and be noticed.
TEST_F(PaperInputTabTest, PopUpChoicesGoIntoTheirFields) {
    const Record printer = fixture(1, 1);
    open(printer);
    tray2Size.choose(5);
    tray2Media.choose(15);
    trayPriority.choose(3);
    bypassPriority.choose(2);
    mismatch.choose(0);
    bypassMedia.choose(7);
    const Record copy = collected(printer);
    EXPECT_EQ(copy.NormalUse.Tray2PaperSize, 5);
    EXPECT_EQ(copy.NormalUse.Tray2Type, 15);
    EXPECT_EQ(copy.prnInput.TrayPriority, 3);
    EXPECT_EQ(copy.prnInput.BypassSetting, 2);
    EXPECT_EQ(copy.prnInput.SizeDetectError, 0);
    EXPECT_EQ(copy.NormalUse.BypassType, 7);
}

TEST_F(PaperInputTabTest, BadUnitInTheTray1SetterIsLoggedAndShownInInches) {
    // Called without prepare or fill, so the setter must work on its own. The last argument is the
    // unit; 7 is no known unit and falls to inches, as unit bytes above 2 do in a fill. The logged
    // line must match with its trailing space.
    tab.setTray1CustomSize(5, 6, 7);
    EXPECT_EQ(logged, (std::vector<std::string>{"Bad custom paper size unit 7 "}));
    EXPECT_EQ(tray1Width.displayUnit(), 2);
    EXPECT_EQ(tray1Width.rangeLabel(), "3.94-8.50");
}

}  // namespace
