// The preset table without a window: its rows and the buttons each selection
// allows, the guard against the window's own selections, applying a preset and
// restoring a stored state per paper source with the locale's defaults, the
// state taken back from the controls, and the save-preset sheet's checks.
#include "DefaultPresets.h"
#include "PresetApplication.h"
#include "PresetTable.h"
#include "SavePresetRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumetor::scan {
namespace {

const platform::Localizer kTexts = platform::tableLocalizer({
    {"IDS_EDITINGTEXT", "Editable text"},
    {"IDS_BLACKANDWHITEPHOTO", "Black and white photo"},
    {"IDS_FLATBEDCUSTOM", "Flatbed - custom"},
    {"IDS_ADFCUSTOM", "Document feeder - custom"},
    {"IDS_REPLACECONFIGITEM", "A setting named \"%s\" already exists. Replace it?"},
    {"IDS_DELETEITEMWARNNING", "Delete \"%s\"?"},
});

// Turns the built-in presets of a source into the records the table takes. The id is read from the
// size before the push, so ids start at 1; the name stays a text key, which the table localizes
// when it shows the row.
std::vector<UserConfig> defaultsOf(int source) {
    std::vector<UserConfig> configs;
    for (const DefaultPreset& preset : defaultPresetsOf(source)) {
        UserConfig config;
        config.id = int64_t(configs.size()) + 1;
        config.name = preset.name;
        config.color = int16_t(preset.color);
        config.dpi = int16_t(preset.dpi);
        config.preSet = true;
        config.papersource = preset.source;
        configs.push_back(config);
    }
    return configs;
}

// A saved flatbed preset with an area of 4 by 5 inches. The id comes from the resolution, 400 for
// 300 dpi and 700 for 600, so two presets of the same resolution share an id and differ by name
// alone.
UserConfig saved(const std::string& name, int16_t dpi = 300) {
    UserConfig config;
    config.id = 100 + dpi;
    config.name = name;
    config.color = 1;
    config.dpi = dpi;
    config.papersizetag = 12;
    config.unit = kUnitPixel;
    config.x = 12.5;
    config.y = 40.25;
    config.width = 4;
    config.height = 5;
    config.papersource = kFlatbedSource;
    return config;
}

// The flatbed's six defaults and two saved presets: rows 0 to 7, the custom row 5.
PresetTable flatbedTable() {
    PresetTable table;
    table.setDefaultConfigs(defaultsOf(kFlatbedSource));
    table.setCustomConfigs({saved("Receipts", 300), saved("Photos", 600)});
    return table;
}

TEST(PresetTable, RowsShowTheDefaultsLocalizedThenTheSavedNamesAsTyped) {
    const PresetTable table = flatbedTable();
    EXPECT_EQ(table.numberOfRows(), 8);
    // The custom row is the last of the defaults, and the saved presets follow it: with six
    // defaults it is row 5, and saved preset n stands at row 6 + n.
    EXPECT_EQ(table.customSetIndex(), 5);
    const struct {
        int row;
        std::optional<std::string> text;
    } cases[] = {{0, "Editable text"},    {2, "Black and white photo"},
                 {5, "Flatbed - custom"}, {6, "Receipts"},
                 {7, "Photos"},           {8, std::nullopt},
                 {-1, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(table.rowText(c.row, kTexts), c.text) << c.row;
    // A saved name that happens to be a key is still shown as typed.
    PresetTable keyed;
    keyed.setDefaultConfigs(defaultsOf(kFeederSource));
    keyed.setCustomConfigs({saved("IDS_EDITINGTEXT")});
    // The feeder has four defaults, so its custom row is 3 and the first saved preset is row 4.
    EXPECT_EQ(keyed.customSetIndex(), 3);
    EXPECT_EQ(keyed.rowText(3, kTexts), "Document feeder - custom");
    EXPECT_EQ(keyed.rowText(4, kTexts), "IDS_EDITINGTEXT");
}

TEST(PresetTable, SaveFromTheCustomRowOnDeleteOnlySavedPresets) {
    const PresetTable table = flatbedTable();
    const struct {
        std::optional<int> row;
        PresetButtonStates buttons;
    } cases[] = {{std::nullopt, {false, false}},
                 {0, {false, false}},
                 {4, {false, false}},
                 {5, {true, false}},
                 {6, {true, true}},
                 {7, {true, true}},
                 {8, {false, false}},
                 {-1, {false, false}}};
    // -99 is just the label for no selection in a failure message, chosen apart from the -1 that
    // is a case of its own.
    for (const auto& c : cases) EXPECT_EQ(table.buttonsFor(c.row), c.buttons) << c.row.value_or(-99);
}

TEST(PresetTable, TheWindowsOwnSelectionsNeverApplyAPreset) {
    PresetTable table = flatbedTable();
    {
        PresetTable::ProgrammaticSelection selecting(table);
        {
            // A reload inside a selection keeps the guard up when it ends.
            PresetTable::ProgrammaticSelection reloading(table);
        }
        // The inner guard has already ended here. A plain flag cleared by its destructor would be
        // down by now, and the outer selection would be taken for the user's.
        EXPECT_TRUE(table.isProgrammaticSelection());
        // Qt may report one programmatic selection more than once: none of them applies.
        for (int i = 0; i < 2; ++i) {
            // Row 2 holds a preset that the user could apply, as the choice after the guard shows,
            // so the guard alone holds it back. The buttons are still worked out for the row.
            const SelectionReaction reaction = table.selectionDidChange(2);
            EXPECT_FALSE(reaction.apply);
            EXPECT_FALSE(reaction.storeState);
            EXPECT_EQ(reaction.buttons, (PresetButtonStates{false, false}));
        }
    }
    EXPECT_FALSE(table.isProgrammaticSelection());

    // The user's choice applies the row's preset and stores the state.
    const SelectionReaction chosen = table.selectionDidChange(2);
    ASSERT_TRUE(chosen.apply);
    // The preset handed out carries the text key and not the localized name; localizing is left to
    // rowText and the calls that take a localizer.
    EXPECT_EQ(chosen.apply->name, "IDS_BLACKANDWHITEPHOTO");
    EXPECT_EQ(chosen.apply->color, 1);
    EXPECT_EQ(chosen.apply->dpi, 200);
    EXPECT_TRUE(chosen.storeState);
    // Row 7 less the six defaults is saved preset 1, the second one.
    const SelectionReaction savedRow = table.selectionDidChange(7);
    ASSERT_TRUE(savedRow.apply);
    EXPECT_EQ(savedRow.apply->name, "Photos");
    EXPECT_EQ(savedRow.buttons, (PresetButtonStates{true, true}));
    // A cleared selection applies nothing but is stored.
    const SelectionReaction none = table.selectionDidChange(std::nullopt);
    EXPECT_FALSE(none.apply);
    EXPECT_TRUE(none.storeState);
}

TEST(PresetTable, AStoredRowIsHighlightedWhileItExistsOtherwiseTheCustomRow) {
    const PresetTable table = flatbedTable();
    const struct {
        int32_t configIndex;
        int row;
    } cases[] = {{-1, 5}, {2, 2}, {7, 7}, {8, 5}, {-7, 5}};
    // 7 is the last row and 8 the first that does not exist, as when a preset was deleted after
    // its row was stored. Negative values, with -1 for no selection, also fall back to the custom
    // row.
    for (const auto& c : cases) EXPECT_EQ(table.rowForStoredIndex(c.configIndex), c.row) << c.configIndex;
}

TEST(PresetTable, WhatTheSheetIsToldAndWhenTheTableIsFull) {
    PresetTable table = flatbedTable();
    // The reserved names are the defaults as the user reads them, the custom row's included. They
    // are localized because the sheet compares them with typed text.
    EXPECT_EQ(table.reservedNames(kTexts).size(), 6u);
    EXPECT_EQ(table.reservedNames(kTexts)[2], "Black and white photo");
    EXPECT_EQ(table.existingNames(), (std::vector<std::string>{"Receipts", "Photos"}));
    EXPECT_EQ(table.suggestedName(5, kTexts), "Flatbed - custom");
    EXPECT_EQ(table.suggestedName(7, kTexts), "Photos");
    // With nothing selected the suggestion is the custom row's name.
    EXPECT_EQ(table.suggestedName(std::nullopt, kTexts), "Flatbed - custom");

    // Six defaults and 25 saved presets leave room for a 26th: 32 rows, then full.
    std::vector<UserConfig> many;
    for (int i = 0; i < 25; ++i) many.push_back(saved("preset " + std::to_string(i)));
    table.setCustomConfigs(many);
    EXPECT_EQ(table.numberOfRows(), 31);
    EXPECT_FALSE(table.isFull());
    many.push_back(saved("preset 25"));
    table.setCustomConfigs(many);
    EXPECT_TRUE(table.isFull());
}

TEST(PresetTable, SavingOverwritesTheSameNameInPlaceAndAddsANewNameLast) {
    PresetTable table = flatbedTable();
    PresetValues values;
    values.color = 0;
    values.dpi = 100;
    values.papersizetag = 1;
    values.unit = kUnitCentimetre;
    values.x = 3.75;
    values.y = 8.5;
    values.width = 6;
    values.height = 4;

    // Saving takes two steps: presetSaveFor decides between overwriting and adding and builds the
    // record, and savedPresetStored then puts the stored record into the table and returns its
    // row.
    const PresetSave overwrite = table.presetSaveFor("Receipts", values, kFlatbedSource);
    ASSERT_TRUE(overwrite.overwrite);
    EXPECT_EQ(*overwrite.overwrite, 0u);
    // Overwriting keeps the id of the old record while the values, such as the 100 dpi, come from
    // the controls.
    EXPECT_EQ(overwrite.config.id, table.customConfigs()[0].id);
    EXPECT_EQ(overwrite.config.dpi, 100);
    // The box origin is kept as it is, fractions included.
    EXPECT_DOUBLE_EQ(overwrite.config.x, 3.75);
    // Saved index 0 after six defaults is row 6, and the row count stays at 8.
    EXPECT_EQ(table.savedPresetStored(overwrite, overwrite.config), 6);
    EXPECT_EQ(table.numberOfRows(), 8);
    EXPECT_EQ(table.customConfigs()[0].unit, kUnitCentimetre);

    // Names are compared exactly: another case is another preset.
    const PresetSave added = table.presetSaveFor("receipts", values, kFlatbedSource);
    EXPECT_FALSE(added.overwrite);
    EXPECT_EQ(added.config.name, "receipts");
    EXPECT_EQ(added.config.papersource, kFlatbedSource);
    UserConfig stored = added.config;
    // The record put into the table may carry another id than the proposed one. With two saved
    // presets already there, the new one lands at 6 + 2 = 8.
    stored.id = 900;
    EXPECT_EQ(table.savedPresetStored(added, stored), 8);
    EXPECT_EQ(table.rowText(8, kTexts), "receipts");

    // Row 5 is a default and cannot be removed. Removing row 6 moves the later rows up, so
    // "receipts" goes from row 8 to row 7 and the last call finds no row 8.
    EXPECT_FALSE(table.removeSavedAtRow(5));
    EXPECT_TRUE(table.removeSavedAtRow(6));
    EXPECT_EQ(table.existingNames(), (std::vector<std::string>{"Photos", "receipts"}));
    EXPECT_FALSE(table.removeSavedAtRow(8));
}

TEST(PresetApplication, LocaleDefaults) {
    // Size 5 is the one that measures 21.00 by 29.70 centimetres in the cases below, and size 3
    // the one of 8.50 by 11.00 inches.
    EXPECT_EQ(localeDefaults(true), (LocaleDefaults{5, kUnitCentimetre}));
    EXPECT_EQ(localeDefaults(false), (LocaleDefaults{3, kUnitInch}));
}

TEST(PresetApplication, APresetSetsTheControlsPerSourceAndLocale) {
    const std::vector<UserConfig> flatbed = defaultsOf(kFlatbedSource);
    // Each damaged field is replaced by itself: colour 9 becomes 2, 0 dpi becomes 100, and size 10
    // and unit 7 become the locale's 3 and inches.
    UserConfig damaged = saved("damaged");
    damaged.color = 9;
    damaged.dpi = 0;
    damaged.papersizetag = 10;  // legal, which the flatbed does not offer
    damaged.unit = 7;
    // The same record with colour, resolution and unit made valid, so size 10 is what is left to
    // test. The feeder takes it, and the inches are kept although the locale is metric.
    UserConfig legal = damaged;
    legal.color = 0;
    legal.dpi = 200;
    legal.unit = kUnitInch;
    const struct {
        const char* what;
        UserConfig preset;
        int source;
        bool metric;
        int color, dpi;
        int64_t paperSize;
        int unit;
        const char *width, *height, *ruler;
    } cases[] = {
        {"photo, metric", flatbed[2], 1, true, 1, 200, 5, 1, "21.00", "29.70", "Centimeters"},
        {"photo, inches", flatbed[2], 1, false, 1, 200, 3, 0, "8.50", "11.00", "Inches"},
        {"saved area in pixels", saved("area"), 1, true, 1, 300, 12, 2, "1200", "1500", "Points"},
        {"damaged record", damaged, 1, false, 2, 100, 3, 0, "8.50", "11.00", "Inches"},
        {"legal on the feeder", legal, 2, true, 0, 200, 10, 0, "8.50", "14.00", "Inches"},
    };
    for (const auto& c : cases) {
        // The pixel texts are inches times the resolution: 4 and 5 inches at 300 dpi give 1200 and
        // 1500. The photo preset gets no size or unit from defaultsOf, so both follow the locale.
        const PresetControls controls = controlsForPreset(c.preset, c.source, c.metric);
        EXPECT_EQ(controls.colorMode, c.color) << c.what;
        EXPECT_EQ(controls.dpi, c.dpi) << c.what;
        EXPECT_EQ(controls.paperSize, c.paperSize) << c.what;
        EXPECT_EQ(controls.unit, c.unit) << c.what;
        EXPECT_EQ(controls.widthText, c.width) << c.what;
        EXPECT_EQ(controls.heightText, c.height) << c.what;
        EXPECT_EQ(controls.rulerUnitName, c.ruler) << c.what;
    }
    const PresetControls area = controlsForPreset(saved("area"), kFlatbedSource, true);
    EXPECT_EQ(area.size.inches(), (InchSize{4, 5}));
    // The conversion adds 0.0001 to the product, so 4 inches give 10.1601 centimetres; an exact
    // 10.16 would fail here.
    EXPECT_DOUBLE_EQ(area.size.centimetres().width, 4 * 2.54 + 0.0001);
    EXPECT_DOUBLE_EQ(area.x, 12.5);
    EXPECT_DOUBLE_EQ(area.y, 40.25);
    // A stored area of nothing is held to the smallest the bed allows.
    UserConfig empty = saved("empty");
    empty.width = 0;
    empty.height = 0;
    EXPECT_EQ(controlsForPreset(empty, kFlatbedSource, false).size.inches(), (InchSize{0.3, 0.3}));
}

TEST(PresetApplication, DuplexControlsShowOnlyOnAFeederThatTurnsOrDoublesPages) {
    ScannerSupport ardf;
    ardf.flatbed = ardf.adf = ardf.ardf = true;
    ScannerSupport dadf;
    dadf.flatbed = dadf.adf = dadf.dadf = true;
    ScannerSupport plain;
    plain.flatbed = plain.adf = true;
    // Without a feeder source, or with a feeder that has neither ability, the four flags are false
    // even though the state says duplex. The orientation still passes through, so 3 and 4 survive;
    // 9 is out of range and becomes 1.
    const struct {
        int source;
        ScannerSupport support;
        bool duplex;
        int32_t orientation;
        DuplexControls expected;
    } cases[] = {
        {2, ardf, true, 3, {true, true, true, true, 3}},     {2, dadf, false, 2, {true, false, true, false, 2}},
        {1, ardf, true, 3, {false, false, false, false, 3}}, {2, plain, true, 4, {false, false, false, false, 4}},
        {2, dadf, true, 9, {true, true, true, true, 1}},
    };
    for (const auto& c : cases) {
        UISetting state;
        state.duplex = c.duplex;
        state.duplexOrientation = c.orientation;
        EXPECT_EQ(duplexControlsFor(state, c.source, c.support), c.expected) << c.source << " " << c.orientation;
    }
}

TEST(PresetApplication, AStoredStateComesBackPerSource) {
    PresetTable feeder;
    feeder.setDefaultConfigs(defaultsOf(kFeederSource));
    ScannerSupport support;
    // Duplex needs no flatbed: the feeder and one of the two abilities are enough for the controls
    // to show.
    support.adf = support.dadf = true;
    UISetting fresh;  // as the store makes it: colour, 100 dpi, the locale's size and unit
    const RestoredWindowState first = restoredWindowState(fresh, feeder, kFeederSource, support, false);
    EXPECT_EQ(first.row, 3);
    EXPECT_EQ(first.controls.colorMode, 2);
    EXPECT_EQ(first.controls.dpi, 100);
    EXPECT_EQ(first.controls.paperSize, 3);
    EXPECT_TRUE(first.duplex.shown);
    EXPECT_FALSE(first.duplex.checked);

    UISetting left;
    left.configIndex = 1;
    left.color = 1;
    left.dpi = 300;
    left.papersizetag = 8;
    left.unit = kUnitPixel;
    left.duplex = true;
    left.duplexOrientation = 4;
    const RestoredWindowState again = restoredWindowState(left, feeder, kFeederSource, support, true);
    EXPECT_EQ(again.row, 1);
    EXPECT_EQ(again.controls.paperSize, 8);
    // Size 8 is 7.25 inches wide, and 7.25 x 300 dpi = 2175. The stored pixel unit wins over the
    // metric locale passed in.
    EXPECT_EQ(again.controls.widthText, "2175");
    EXPECT_EQ(again.duplex, (DuplexControls{true, true, true, true, 4}));
}

TEST(PresetApplication, TheControlsGoBackIntoTheStateAndAPreset) {
    WindowControls controls;
    controls.selectedRow = 6;
    controls.colorMode = 0;
    controls.dpi = 600;
    controls.paperSize = 12;
    controls.unit = kUnitCentimetre;
    // The size is held in inches whatever unit is chosen, so it goes into the state unconverted
    // although the unit is centimetres.
    controls.inches = {2.5, 3.25};
    controls.boxX = 17.5;
    controls.boxY = 3.125;
    controls.duplex = true;
    controls.duplexOrientation = 2;
    UISetting stored;
    stored.id = 42;
    stored.papersource = kFeederSource;
    // The id and paper source are taken from the stored state and the rest from the controls, so
    // the result still belongs to the same stored record.
    const UISetting state = windowStateFrom(stored, controls);
    EXPECT_EQ(state.id, 42);
    EXPECT_EQ(state.papersource, kFeederSource);
    EXPECT_EQ(state.configIndex, 6);
    EXPECT_EQ(state.color, 0);
    EXPECT_EQ(state.dpi, 600);
    EXPECT_EQ(state.papersizetag, 12);
    EXPECT_EQ(state.unit, kUnitCentimetre);
    EXPECT_DOUBLE_EQ(state.width, 2.5);
    EXPECT_DOUBLE_EQ(state.height, 3.25);
    EXPECT_DOUBLE_EQ(state.x, 17.5);
    EXPECT_DOUBLE_EQ(state.y, 3.125);
    EXPECT_TRUE(state.duplex);
    EXPECT_EQ(state.duplexOrientation, 2);
    // No selection is stored as -1, which rowForStoredIndex turns into the custom row.
    controls.selectedRow.reset();
    EXPECT_EQ(windowStateFrom(stored, controls).configIndex, -1);
    // Restoring what was stored gives the same controls back.
    PresetTable table = flatbedTable();
    const RestoredWindowState back = restoredWindowState(state, table, kFlatbedSource, {}, false);
    EXPECT_EQ(back.row, 6);
    EXPECT_EQ(back.controls.size.inches(), (InchSize{2.5, 3.25}));
    // 2.5 x 2.54 = 6.35: the stored unit is centimetres, so the text is too, although the locale
    // flag asks for inches.
    EXPECT_EQ(back.controls.widthText, "6.35");
}

TEST(SavePresetRules, NamesAreCheckedInOrder) {
    const std::vector<std::string> reserved{"Editable text", "Flatbed - custom"};
    // "Flatbed - custom" is in both lists on purpose: it must come out as Reserved, which shows
    // that this check runs before the one for Replace.
    const std::vector<std::string> existing{"Receipts", "Flatbed - custom"};
    const struct {
        std::string name;
        bool full;
        SaveNameVerdict verdict;
    } cases[] = {
        {"", false, SaveNameVerdict::Empty},
        {"", true, SaveNameVerdict::Empty},
        {" ", false, SaveNameVerdict::Accept},
        {"Flatbed - custom", false, SaveNameVerdict::Reserved},
        {"flatbed - custom", false, SaveNameVerdict::Accept},
        {"Editable text ", false, SaveNameVerdict::Accept},
        {"Receipts", false, SaveNameVerdict::Replace},
        {"Receipts", true, SaveNameVerdict::Replace},
        {"Invoices", true, SaveNameVerdict::TableFull},
        {"Invoices", false, SaveNameVerdict::Accept},
    };
    // A full table still allows Replace, since overwriting adds no row, and an empty name is
    // reported before a full table. Names are compared untrimmed and by case, so a single space or
    // a trailing one makes a new name.
    for (const auto& c : cases)
        EXPECT_EQ(checkSaveName(c.name, reserved, existing, c.full), c.verdict) << "'" << c.name << "' " << c.full;
    EXPECT_EQ(alertKeyFor(SaveNameVerdict::Empty), "IDS_INVALID_CONFIGNAME");
    EXPECT_EQ(alertKeyFor(SaveNameVerdict::Reserved), "IDS_CANNOTOVERWRITE");
    EXPECT_EQ(alertKeyFor(SaveNameVerdict::TableFull), "IDS_MAXCONFIGITEMS");
    EXPECT_EQ(alertKeyFor(SaveNameVerdict::Replace), "");
    EXPECT_EQ(alertKeyFor(SaveNameVerdict::Accept), "");
}

TEST(SavePresetRules, OnlyTheFirstButtonReplaces) {
    // The code is compared with the first button's 1000 exactly. Taking any nonzero code as a yes
    // would let 1001 or a negative one overwrite a preset.
    EXPECT_TRUE(replaceConfirmed(1000));
    EXPECT_FALSE(replaceConfirmed(1001));
    // Taken down with its window (a sheet ended without a code).
    EXPECT_FALSE(replaceConfirmed(-1000));
}

TEST(SavePresetRules, NamesGoIntoTheQuestionsLiterally) {
    const struct {
        std::string_view text, name;
        std::string expected;
    } cases[] = {
        {"Delete \"%s\"?", "50%s %1 %d %n", "Delete \"50%s %1 %d %n\"?"},
        {"%s", "", ""},
        {"%s and %s", "a", "a and a"},
        {"no placeholder", "x", "no placeholder"},
        {"100%% %s", "y", "100%% y"},
        {"ends with %", "z", "ends with %"},
    };
    // The text is gone through once: each %s becomes the name, %% becomes one percent sign, and a
    // lone % at the end stays. The inserted name is not scanned again, so its own %s, %1 or %n
    // comes out as typed.
    for (const auto& c : cases) EXPECT_EQ(textWithName(c.text, c.name), c.expected) << c.text;
    EXPECT_EQ(replaceQuestion("%s%s", kTexts), "A setting named \"%s%s\" already exists. Replace it?");
    EXPECT_EQ(deleteQuestion("Photos", kTexts), "Delete \"Photos\"?");
    // The key localizer returns the key itself, which has no placeholder, so the name does not
    // appear.
    EXPECT_EQ(deleteQuestion("Photos", platform::keyLocalizer()), "IDS_DELETEITEMWARNNING");
}

}  // namespace
}  // namespace lumetor::scan
