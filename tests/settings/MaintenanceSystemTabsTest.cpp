// The maintenance and system tabs: the registration bytes as signed values,
// the system tab's menus by model type, sleep mode and market area, the
// controls hidden without a page-description-language menu, the texts, and
// fill then collect leaving an unedited record byte for byte as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "FakeControls.h"
#include "FakeTabContext.h"
#include "MaintenanceTab.h"
#include "SystemTab.h"
#include "SystemTables.h"

namespace {

using namespace lumetor::settings;
using lumetor::testing::FakeNote;
using lumetor::testing::FakePopUp;
using lumetor::testing::FakeText;
using lumetor::testing::FakeWidget;

// The comparison covers the whole object, so a change to a field that no control shows, or to
// padding, fails it too.
bool sameRecord(const Record& a, const Record& b) { return std::memcmp(&a, &b, sizeof(Record)) == 0; }

// Records whose every byte is random: what a fill and collect must keep.
std::vector<Record> noisyRecords() {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(19);
    std::vector<Record> records(4);
    for (Record& record : records) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
        for (std::size_t i = 0; i < sizeof(Record); ++i) bytes[i] = static_cast<std::uint8_t>(random());
    }
    // A zeroed record joins the four random ones, so empty texts and zero settings go through the
    // same checks.
    records.push_back(Record{});
    return records;
}

// ---- maintenance ----

class MaintenanceTabTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so `fields` and `tray2Button` must stay
    // above `tab`, whose constructor receives them through controls().
    MaintenanceTabTest() : tab(controls()) {}
    MaintenanceControls controls() {
        MaintenanceControls c{{}, tray2Button};
        // Slot i belongs to the Registration whose value is i. field() uses the same mapping, so a
        // test types into the control that the tab reads.
        for (std::size_t i = 0; i < kRegistrationCount; ++i) c.registration[i] = &fields[i];
        return c;
    }
    void open(const Record& record) {
        tab.prepare();
        tab.fill(record);
    }
    StepperFieldModel& field(Registration which) { return fields[static_cast<std::size_t>(which)]; }

    std::array<StepperFieldModel, kRegistrationCount> fields;
    FakeWidget tray2Button;
    MaintenanceTab tab;
};

TEST_F(MaintenanceTabTest, RegistrationBytesAreSignedBothWays) {
    struct Case {
        Registration which;
        // Bytes hold two's complement: 0xF1 is 241, shown as 241 - 256 = -15, and a typed -7 is
        // written as 256 - 7 = 249, which is 0xF9.
        std::uint8_t stored;
        int shown;
        int typed;
        std::uint8_t written;
    };
    // No two rows share a stored or a written byte, so two registrations swapped in the tab would
    // show up as wrong values.
    const Case cases[] = {
        {Registration::Tray1Horizontal, 0xF1, -15, 15, 0x0F}, {Registration::Tray1Vertical, 0x0F, 15, -15, 0xF1},
        {Registration::Tray2Horizontal, 0xFF, -1, 0, 0x00},   {Registration::Tray2Vertical, 0x00, 0, -1, 0xFF},
        {Registration::BypassHorizontal, 0x05, 5, -7, 0xF9},  {Registration::BypassVertical, 0xF6, -10, 10, 0x0A},
        {Registration::DuplexHorizontal, 0x01, 1, -2, 0xFE},  {Registration::DuplexVertical, 0xFE, -2, 3, 0x03},
    };
    Record printer{};
    for (const Case& c : cases) registrationField(printer, c.which) = c.stored;
    open(printer);
    for (const Case& c : cases) {
        EXPECT_EQ(field(c.which).intValue(), c.shown) << static_cast<int>(c.which);
        EXPECT_EQ(field(c.which).minValue(), kRegistrationMin);
        EXPECT_EQ(field(c.which).maxValue(), kRegistrationMax);
        field(c.which).textDidChange(std::to_string(c.typed));
        field(c.which).textDidEndEditing();
    }
    Record copy = printer;
    tab.collect(copy);
    // This loop reads through the helper that also stored the bytes, so a wrong mapping inside it
    // could cancel out. The checks by member name after the loop catch that for the first and the
    // last case.
    for (const Case& c : cases) EXPECT_EQ(registrationField(copy, c.which), c.written) << static_cast<int>(c.which);
    // The fields are the record's registration bytes of block 2 and nothing else.
    EXPECT_EQ(copy.prnInput.Tray1HorizonReg, 0x0F);
    EXPECT_EQ(copy.prnInput.duplexVerticalReg, 0x03);
}

TEST_F(MaintenanceTabTest, UneditedTabKeepsEveryByteEvenOutOfRange) {
    for (const Record& printer : noisyRecords()) {
        open(printer);
        // Collecting starts from the printer's own record, so whatever the tab leaves alone keeps
        // its value, and a difference can only come from something collect wrote.
        Record copy = printer;
        tab.collect(copy);
        EXPECT_TRUE(sameRecord(copy, printer));
    }
    // 32 is beyond the range: shown as 15 and, untouched, kept as 32.
    Record printer{};
    printer.prnInput.BypassHorizonReg = 32;
    open(printer);
    EXPECT_EQ(field(Registration::BypassHorizontal).intValue(), 15);
    Record copy = printer;
    tab.collect(copy);
    // Writing back the shown 15 would change a setting that nobody edited. The field's clamped
    // display must therefore stay apart from the byte it came from.
    EXPECT_EQ(copy.prnInput.BypassHorizonReg, 32);
}

TEST_F(MaintenanceTabTest, TrayTwoControlsFollowTheTray) {
    Record printer{};
    open(printer);
    EXPECT_FALSE(field(Registration::Tray2Horizontal).isEnabled());
    EXPECT_FALSE(field(Registration::Tray2Vertical).isEnabled());
    EXPECT_FALSE(tray2Button.enabled);
    EXPECT_TRUE(field(Registration::Tray1Horizontal).isEnabled());
    printer.NormalUse.setTray2Install(1);
    // Filling again without prepare() must be enough to update the enabled states, so a newly
    // reported tray does not need the tab to be built anew.
    tab.fill(printer);
    EXPECT_TRUE(field(Registration::Tray2Horizontal).isEnabled());
    EXPECT_TRUE(tray2Button.enabled);
}

// ---- system tables ----

TEST(SystemTables, LanguageListByModelType) {
    // Models on both sides of each boundary are listed: 5 and 9 around 6 to 8, 11 and 14 around 12
    // and 13.
    const std::pair<int, std::size_t> cases[] = {{6, 21}, {7, 21}, {8, 21}, {12, 21}, {13, 21},
                                                 {0, 22}, {5, 22}, {9, 22}, {11, 22}, {14, 22}};
    for (const auto& [model, rows] : cases) EXPECT_EQ(languageItems(model).size(), rows) << model;
    const auto all = languageItems(9);
    // Row and tag differ here: row 18 carries tag 20 while row 19 carries tag 19. A language must
    // be looked up by its tag, because using the stored value as a row would pick another one.
    EXPECT_STREQ(all[18].key, "IDS_BRAZILIAN");
    EXPECT_EQ(all[18].tag, 20);
    EXPECT_STREQ(all[19].key, "IDS_TURKISH");
    EXPECT_EQ(all[19].tag, 19);
    EXPECT_STREQ(all[21].key, "IDS_KAZAKHSTAN");
    EXPECT_STREQ(languageItems(7).back().key, "IDS_ARABIC");
}

// Keeps the items' order, so comparing the result checks the order of the menu as well as its
// contents.
std::vector<std::int64_t> tagsOf(std::span<const MenuItem> items) {
    std::vector<std::int64_t> tags;
    for (const MenuItem& item : items) tags.push_back(item.tag);
    return tags;
}

TEST(SystemTables, EnergySaverVariantsBySleepModeAndArea) {
    struct Case {
        int sleepMode, area;
        std::vector<std::int64_t> tags;
        std::string lastKey;
        int maximum;
        std::string note;
    };
    // Under sleep mode 0 the area decides: area 2 gives a maximum of 20, area 1 gives 240. Modes 2
    // to 4 drop the item with tag 0.
    const Case cases[] = {
        {0, 2, {0, 1, 2}, "IDS_SYSTEM_ENERGYSAVE2", 20, "IDS_SYSTEM_EGERGYSAVE2_TEXT"},
        {0, 1, {0, 1, 2}, "IDS_SYSTEM_ENERGYSAVE2_240", 240, "IDS_SYSTEM_EGERGYSAVE2_TEXT240"},
        {1, 2, {0, 1, 2}, "IDS_SYSTEM_ENERGYSAVE2_240", 240, "IDS_SYSTEM_EGERGYSAVE2_TEXT240"},
        {2, 0, {1, 2}, "IDS_SYSTEM_ENERGYSAVE2", 20, "IDS_SYSTEM_EGERGYSAVE2_TEXT"},
        {3, 0, {1, 2}, "IDS_SYSTEM_ENERGYSAVE2_60", 60, "IDS_SYSTEM_EGERGYSAVE2_TEXT60"},
        {4, 2, {1, 2}, "IDS_SYSTEM_ENERGYSAVE2_120", 120, "IDS_SYSTEM_EGERGYSAVE2_TEXT120"},
    };
    for (const Case& c : cases) {
        const auto variant = energySaverVariant(c.sleepMode, c.area);
        // This has to be an ASSERT, since the checks below dereference the optional.
        ASSERT_TRUE(variant) << c.sleepMode;
        EXPECT_EQ(tagsOf(variant->items), c.tags) << c.sleepMode << "/" << c.area;
        EXPECT_EQ(variant->items.back().key, c.lastKey);
        EXPECT_EQ(variant->timerMaximum, c.maximum);
        EXPECT_EQ(variant->noteKey, c.note);
    }
    EXPECT_FALSE(energySaverVariant(5, 0));
    EXPECT_FALSE(energySaverVariant(255, 2));
    // The initial variant depends on the area alone and is there for a tab that has no usable
    // sleep mode yet. Its maxima match those of sleep mode 0 above.
    EXPECT_EQ(initialEnergySaverVariant(2).timerMaximum, 20);
    EXPECT_EQ(initialEnergySaverVariant(0).timerMaximum, 240);
}

// ---- system tab ----

class SystemTabTest : public ::testing::Test {
protected:
    // The controls are passed by position and many share one fake type, so two swapped names would
    // still compile. The callbacks read the fixture's members at each call, which lets a test
    // change `area` before it opens the tab again.
    SystemTabTest()
        : tab({autoContinue,     copies,     subPaperSize, twoSidedPrint, blankPage,   energySaverMode1,
               energySaverMode2, timer,      note,         comment,       lowHumidity, density,
               printErrorPage,   accessCode, changeButton, language,      tonerEnd,    webAddress,
               webAddressLabel,  pdl},
              context,
              {[this] { return area; }, [this] { return storedAddress; },
               [this](const std::string& address) {
                   storedAddress = address;
                   ++stores;
               },
               [this] { ++prompts; }}) {}

    void open(const Record& record) {
        // The context's printerData() must already answer with this record when prepare() and
        // fill() run, so it is stored first.
        latest = record;
        tab.prepare();
        tab.fill(record);
    }
    Record collected(const Record& printer) {
        Record copy = printer;
        tab.collect(copy);
        return copy;
    }

    FakePopUp autoContinue, subPaperSize, twoSidedPrint, blankPage, energySaverMode1, energySaverMode2, lowHumidity,
        printErrorPage, accessCode, language, tonerEnd;
    StepperFieldModel copies, timer, density;
    FakeNote note;
    FakeText comment, webAddress;
    FakeWidget changeButton, webAddressLabel, pdl;
    int area = 1;
    lumetor::testing::FakeTabContext context;
    // Both references alias members of `context`, which must therefore be declared above them.
    // `applyOns` counts each call that turns Apply on, even when it was on already.
    Record& latest = context.printer;
    int& applyOn = context.applyOns;
    std::string storedAddress = "https://example.test/";
    int stores = 0, prompts = 0;
    SystemTab tab;
};

TEST_F(SystemTabTest, UneditedTabKeepsEveryByte) {
    // The two areas start from different energy saver variants, with maxima of 240 and 20. Random
    // sleep modes outside the table leave that starting variant in place, so both are tried.
    for (int marketArea : {0, 2}) {
        area = marketArea;
        for (const Record& printer : noisyRecords()) {
            open(printer);
            EXPECT_TRUE(sameRecord(collected(printer), printer)) << marketArea;
        }
    }
}

TEST_F(SystemTabTest, LanguagesFromTheLatestModelType) {
    Record printer{};
    printer.NormalUse.ModelType = 7;
    printer.prnSystem.LanguageSetting = 20;
    open(printer);
    EXPECT_EQ(language.items.size(), 21u);
    EXPECT_EQ(language.selectedTag(), 20);
    EXPECT_EQ(language.items[static_cast<std::size_t>(language.selected)].first, "IDS_BRAZILIAN");
    printer.NormalUse.ModelType = 9;
    open(printer);
    // The second opening replaces the rows; adding to the 21 already there would give 43.
    EXPECT_EQ(language.items.size(), 22u);
}

TEST_F(SystemTabTest, EnergySaverFollowsSleepModeAndTimerFollowsTheChoice) {
    Record printer{};
    printer.prnSystem.SleepModeSetting = 3;
    printer.prnSystem.bEnergySaveSetting = 2;
    printer.prnSystem.EnergySaveTime = 45;
    open(printer);
    EXPECT_EQ(energySaverMode2.tags(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(timer.maxValue(), 60);
    EXPECT_EQ(timer.minValue(), 1);
    EXPECT_EQ(note.key, "IDS_SYSTEM_EGERGYSAVE2_TEXT60");
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_EQ(timer.intValue(), 45);
    energySaverMode2.choose(1);
    // The fake's choice is followed by the tab's handler, called by hand. Choice 1 disables the
    // timer, which choice 2 had enabled.
    tab.energySaverChanged();
    EXPECT_FALSE(timer.isEnabled());
    // A count of exactly one also shows that opening the tab did not turn Apply on.
    EXPECT_EQ(applyOn, 1);

    // Without the off item, a record asking for it matches none and is kept.
    printer.prnSystem.SleepModeSetting = 2;
    printer.prnSystem.bEnergySaveSetting = 0;
    open(printer);
    EXPECT_FALSE(energySaverMode2.has(0));
    EXPECT_EQ(energySaverMode2.selectedTag(), std::nullopt);
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(collected(printer).prnSystem.bEnergySaveSetting, 0);

    // A sleep mode with no variant keeps the one prepared for the area.
    area = 2;
    printer.prnSystem.SleepModeSetting = 9;
    open(printer);
    // The tags tell the variants apart: the opening before left {1, 2}, while the maximum of 20 is
    // the same in both.
    EXPECT_EQ(energySaverMode2.tags(), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(timer.maxValue(), 20);
}

TEST_F(SystemTabTest, PageDescriptionControlsHiddenWithoutMenuButStillWrittenBack) {
    Record printer{};
    printer.prnSystem.bAutoContinue = 1;
    printer.prnSystem.wCopies = 3;
    printer.prnSystem.bTwoSidedPrint = 2;
    open(printer);
    EXPECT_FALSE(pdl.visible);
    // The copy already holds these values, so the checks fail if hidden controls are left unfilled
    // and collect then writes their empty state over the record.
    const Record copy = collected(printer);
    EXPECT_EQ(copy.prnSystem.bAutoContinue, 1);
    EXPECT_EQ(copy.prnSystem.wCopies, 3);
    EXPECT_EQ(copy.prnSystem.bTwoSidedPrint, 2);
    printer.NormalUse.PDLMenu = 1;
    open(printer);
    EXPECT_TRUE(pdl.visible);
}

TEST_F(SystemTabTest, TonerEndAndWebAddressByRecordAndArea) {
    Record printer{};
    open(printer);
    EXPECT_FALSE(tonerEnd.enabled);
    EXPECT_FALSE(webAddress.visible);
    EXPECT_FALSE(webAddressLabel.visible);
    printer.NormalUse.RefillModeSetting = 1;
    area = 0;
    open(printer);
    EXPECT_TRUE(tonerEnd.enabled);
    EXPECT_TRUE(webAddress.visible);
    EXPECT_TRUE(webAddressLabel.visible);
    EXPECT_EQ(webAddress.value, storedAddress);

    // An edit of the address alone turns Apply on; sending stores it.
    webAddress.value = "https://example.test/new";
    // The address lives outside the record, so the tab compares the text with the stored address.
    // The answer has three states: true or false for a field the tab judges itself, and no value
    // for one it leaves to its caller, as with "copies" below.
    EXPECT_EQ(tab.applyStateForTextEdit("netORVANURLEditText", printer), true);
    EXPECT_EQ(stores, 0);
    // Sending is the step that stores the address, after which the same text no longer counts as
    // an edit.
    tab.recordToSend(collected(printer));
    EXPECT_EQ(storedAddress, "https://example.test/new");
    EXPECT_EQ(tab.applyStateForTextEdit("netORVANURLEditText", printer), false);
    EXPECT_EQ(tab.applyStateForTextEdit("copies", printer), std::nullopt);
}

TEST_F(SystemTabTest, MachineCommentFillsItsThirtyTwoBytes) {
    Record printer{};
    const std::string full(32, 'C');
    // All 32 bytes are letters with no terminating zero, so reading the comment must stop at the
    // field's width.
    std::memcpy(printer.prnNet19.MachineComment, full.data(), 32);
    open(printer);
    EXPECT_EQ(comment.value, full);
    EXPECT_TRUE(sameRecord(collected(printer), printer));

    comment.value = "Office 2";
    Record copy = collected(printer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.prnNet19.MachineComment), 8), "Office 2");
    // The shorter text must clear the rest of the field, or letters of the old comment would
    // follow it.
    for (std::size_t i = 8; i < 32; ++i) EXPECT_EQ(copy.prnNet19.MachineComment[i], 0) << i;

    comment.value = full;
    copy = collected(printer);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.prnNet19.MachineComment), 32), full);

    // 31 letters and a two-byte letter: the letter that does not fit is left out whole.
    comment.value = std::string(31, 'a') + "\xC3\xA9";
    // The text is 31 + 2 = 33 bytes long. Cutting it at 32 would leave half of a UTF-8 letter in
    // the last byte, which stays 0 instead.
    copy = collected(printer);
    EXPECT_EQ(copy.prnNet19.MachineComment[30], 'a');
    EXPECT_EQ(copy.prnNet19.MachineComment[31], 0);
}

TEST_F(SystemTabTest, SignedDensityCopiesAndChoicesIntoTheRecord) {
    Record printer{};
    printer.NormalUse.PDLMenu = 1;
    printer.prnNet19.ImageDensity = 0xFD;
    printer.prnSystem.wCopies = 1;
    open(printer);
    EXPECT_EQ(density.intValue(), -3);
    // No end of editing follows, so collect must take text that is still being typed. The stored
    // 0xFD is 253 - 256 = -3.
    density.textDidChange("2");
    copies.textDidChange("999");
    twoSidedPrint.choose(1);
    tonerEnd.choose(1);
    language.choose(22);
    lowHumidity.choose(1);
    const Record copy = collected(printer);
    EXPECT_EQ(copy.prnNet19.ImageDensity, 2);
    EXPECT_EQ(copy.prnSystem.wCopies, 999);
    EXPECT_EQ(copy.prnSystem.bTwoSidedPrint, 1);
    EXPECT_EQ(copy.NormalUse.TonerEndSettingMode, 1);
    EXPECT_EQ(copy.prnSystem.LanguageSetting, 22);
    EXPECT_EQ(copy.prnNet19.LowHumidity, 1);
    density.textDidChange("-3");
    EXPECT_EQ(collected(printer).prnNet19.ImageDensity, 0xFD);
}

TEST_F(SystemTabTest, AccessCodeSwitchAsksBeforeTurningOn) {
    Record printer{};
    printer.prnSystem.bAccessCode = 1;
    open(printer);
    EXPECT_TRUE(changeButton.enabled);
    printer.prnSystem.bAccessCode = 0;
    // Only fill() gets the changed record while the context still holds the old one, so the button
    // must follow the record passed in.
    tab.fill(printer);
    EXPECT_FALSE(changeButton.enabled);

    accessCode.choose(1);
    tab.useOrNotAccessCode();
    EXPECT_EQ(prompts, 1);
    // The button is enabled as soon as the choice is made, before the prompt is answered; a
    // cancelled prompt has to undo both.
    EXPECT_TRUE(changeButton.enabled);
    EXPECT_EQ(applyOn, 1);
    tab.setUseAccessCode(false);  // the prompt was cancelled
    EXPECT_EQ(accessCode.selectedTag(), 0);
    EXPECT_FALSE(changeButton.enabled);

    accessCode.choose(0);
    tab.useOrNotAccessCode();
    // Switching off asks for no code, so the prompt count stays at 1 while Apply is turned on a
    // second time.
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(applyOn, 2);
    tab.setUseAccessCode(true);
    // The record passed in holds 0, so the 1 can only come from the pop-up that
    // setUseAccessCode(true) switched back.
    EXPECT_EQ(collected(printer).prnSystem.bAccessCode, 1);
}

}  // namespace
