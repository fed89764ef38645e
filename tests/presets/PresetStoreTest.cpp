// The presets store's operations on a store file of its own: default presets,
// saved presets, window states and the save target.
#include "PresetTestSupport.h"
#include "ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lumetor::scan {
namespace {

using lumetor::testing::ScratchFolder;
using presets_test::LoggedStore;
using presets_test::RawDatabase;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Holds only what differs between default presets; expectDefaults checks the fields they have in
// common.
struct ExpectedDefault {
    const char* name;
    int color;
    int dpi;
};

// The order counts as much as the values, since expectDefaults compares position by position.
const std::vector<ExpectedDefault> kFlatbed = {
    {"IDS_EDITINGTEXT", 0, 300},         {"IDS_FAXINGFILINGORCOPYING", 0, 200},      {"IDS_BLACKANDWHITEPHOTO", 1, 200},
    {"IDS_COLORDOCUMENTFASTER", 2, 100}, {"IDS_COLORDOCUMENTBETTERQUALITY", 2, 200}, {"IDS_FLATBEDCUSTOM", 2, 100},
};
const std::vector<ExpectedDefault> kFeeder = {
    {"IDS_ADFFASTER", 2, 100}, {"IDS_ADFBETTER", 2, 300}, {"IDS_ADFGRAY", 1, 300}, {"IDS_ADFCUSTOM", 2, 100}};

std::vector<std::string> namesOf(const std::vector<UserConfig>& configs) {
    std::vector<std::string> names;
    for (const UserConfig& config : configs) names.push_back(config.name);
    return names;
}

// Ids tell whether the same records came back or equal ones were made anew, which names and values
// cannot show.
std::vector<int64_t> idsOf(const std::vector<UserConfig>& configs) {
    std::vector<int64_t> ids;
    for (const UserConfig& config : configs) ids.push_back(config.id);
    return ids;
}

// ASSERT_EQ leaves only this helper when the sizes differ, which keeps the loop from reading past
// the shorter list; the calling test goes on. An id of 0 would mean a preset that was not stored.
void expectDefaults(const std::vector<UserConfig>& configs, const std::vector<ExpectedDefault>& expected, int source) {
    ASSERT_EQ(configs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(configs[i].name, expected[i].name);
        EXPECT_EQ(configs[i].color, expected[i].color);
        EXPECT_EQ(configs[i].dpi, expected[i].dpi);
        EXPECT_EQ(configs[i].papersizetag, -1);
        EXPECT_EQ(configs[i].unit, -1);
        EXPECT_TRUE(configs[i].preSet);
        EXPECT_EQ(configs[i].papersource, source);
        EXPECT_NE(configs[i].id, 0);
    }
}

class PresetStoreTest : public ::testing::Test {
protected:
    // Stays the same for the whole test, so every store from open() works on one file.
    std::filesystem::path file() const { return scratch_.path() / "UserConfigCoreData.sqlite"; }
    std::filesystem::path documents() const { return scratch_.path() / "Documents"; }
    LoggedStore open() const { return LoggedStore(file(), documents()); }

    ScratchFolder scratch_;
};

TEST_F(PresetStoreTest, DefaultPresetsAreCreatedOnceInTheirOrder) {
    LoggedStore first = open();
    std::vector<UserConfig> flatbed = first.store->preSetConfigInPaperSource(kFlatbedSource);
    expectDefaults(flatbed, kFlatbed, kFlatbedSource);
    expectDefaults(first.store->preSetConfigInPaperSource(kFeederSource), kFeeder, kFeederSource);
    EXPECT_EQ(idsOf(first.store->preSetConfigInPaperSource(kFlatbedSource)), idsOf(flatbed));
    // Any source other than the flatbed means the feeder's defaults, and never makes them again.
    for (int other : {0, 3, 4, -1})
        expectDefaults(first.store->preSetConfigInPaperSource(other), kFeeder, kFeederSource);

    // Opened while the first store is still open, so both look at the same file through
    // connections of their own.
    LoggedStore reopened = open();
    EXPECT_EQ(idsOf(reopened.store->preSetConfigInPaperSource(kFlatbedSource)), idsOf(flatbed));
    RawDatabase raw(file());
    // Six for the flatbed and four for the feeder. The fetches with other sources and the second
    // store must not have added any.
    EXPECT_EQ(raw.count("SELECT count(*) FROM UserConfig WHERE preSet = 1"), 10);
    EXPECT_THAT(*first.lines, IsEmpty());
}

TEST_F(PresetStoreTest, SavedPresetsComeBackPerSourceInTheOrderTheyWereSaved) {
    {
        LoggedStore writer = open();
        // Makes the defaults first, so that saved and default presets of one source lie in the
        // same table and the fetches have to tell them apart.
        writer.store->preSetConfigInPaperSource(kFlatbedSource);
        // Neither alphabetical nor reverse order, with or without regard to case, so any sorting
        // by name would change the result.
        for (const char* name : {"zeta", "alpha", "Mid"})
            ASSERT_TRUE(writer.store->createUserConfigInPaperSource(kFlatbedSource, name, 1, 150, 3, 0, 1, 2, 8.5, 11));
        ASSERT_TRUE(
            writer.store->createUserConfigInPaperSource(kFeederSource, "feeder one", 2, 300, 12, 2, 0, 0, 4, 6));
        // A default preset made later does not join the saved ones.
        ASSERT_TRUE(writer.store->createPreConfigInPaperSource(kFlatbedSource, "IDS_LATER", 2, 100));
    }
    // The writer is gone by now, so everything read here comes from the file.
    LoggedStore reader = open();
    EXPECT_THAT(namesOf(reader.store->getConfigurationInPaperSource(kFlatbedSource)),
                ElementsAre("zeta", "alpha", "Mid"));
    std::vector<UserConfig> feeder = reader.store->getConfigurationInPaperSource(kFeederSource);
    ASSERT_EQ(feeder.size(), 1u);
    EXPECT_EQ(feeder[0].name, "feeder one");
    EXPECT_FALSE(feeder[0].preSet);
    EXPECT_EQ(feeder[0].papersource, kFeederSource);
    EXPECT_EQ(feeder[0].papersizetag, 12);
    EXPECT_EQ(feeder[0].unit, 2);
    EXPECT_DOUBLE_EQ(feeder[0].width, 4);
    EXPECT_DOUBLE_EQ(feeder[0].height, 6);
    // A default made later joins the end of the default list, after the six built-in ones.
    EXPECT_EQ(namesOf(reader.store->preSetConfigInPaperSource(kFlatbedSource)).back(), "IDS_LATER");
    // An unknown source has no saved presets. Only the default presets fall back to the feeder's.
    EXPECT_THAT(reader.store->getConfigurationInPaperSource(3), IsEmpty());
}

TEST_F(PresetStoreTest, BoxOriginIsKeptAsDoublesWhenCreatedAndWhenOverwritten) {
    LoggedStore logged = open();
    // Fractions reveal a value cut to a whole number on its way: 10.75 would come back as 10. All
    // of them are exact in binary.
    std::optional<UserConfig> made =
        logged.store->createUserConfigInPaperSource(kFlatbedSource, "box", 2, 200, 12, 1, 10.75, 3.25, 5.5, 7.125);
    ASSERT_TRUE(made);
    std::vector<UserConfig> saved = logged.store->getConfigurationInPaperSource(kFlatbedSource);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_DOUBLE_EQ(saved[0].x, 10.75);
    EXPECT_DOUBLE_EQ(saved[0].y, 3.25);
    EXPECT_DOUBLE_EQ(saved[0].width, 5.5);
    EXPECT_DOUBLE_EQ(saved[0].height, 7.125);

    // A copy of the stored preset keeps its id, which is how the update finds the record to
    // overwrite.
    UserConfig changed = saved[0];
    changed.color = 0;
    changed.dpi = 600;
    changed.papersizetag = 5;
    changed.unit = 0;
    changed.x = 0.5;
    changed.y = 99.875;
    changed.width = 8.25;
    changed.height = 11.5;
    ASSERT_TRUE(logged.store->updateConfiguration(changed, kFlatbedSource));
    // Read through another store, so the values come from the file and not from the object that
    // wrote them.
    std::vector<UserConfig> overwritten = open().store->getConfigurationInPaperSource(kFlatbedSource);
    ASSERT_EQ(overwritten.size(), 1u);
    // The record was overwritten in place, not removed and made again.
    EXPECT_EQ(overwritten[0].id, made->id);
    EXPECT_EQ(overwritten[0].color, 0);
    EXPECT_EQ(overwritten[0].dpi, 600);
    EXPECT_EQ(overwritten[0].papersizetag, 5);
    EXPECT_EQ(overwritten[0].unit, 0);
    EXPECT_DOUBLE_EQ(overwritten[0].x, 0.5);
    EXPECT_DOUBLE_EQ(overwritten[0].y, 99.875);
    EXPECT_DOUBLE_EQ(overwritten[0].width, 8.25);
    EXPECT_DOUBLE_EQ(overwritten[0].height, 11.5);
}

TEST_F(PresetStoreTest, OverwritingAPresetThatIsGoneOrOfAnotherSourceFailsAndIsLogged) {
    LoggedStore logged = open();
    std::optional<UserConfig> made =
        logged.store->createUserConfigInPaperSource(kFlatbedSource, "gone", 2, 100, 3, 0, 0, 0, 1, 1);
    ASSERT_TRUE(made);
    // The preset exists at this point, but under the flatbed. Id and source both have to match, or
    // nothing is changed.
    EXPECT_FALSE(logged.store->updateConfiguration(*made, kFeederSource));
    ASSERT_TRUE(logged.store->removeConfiguration("gone", kFlatbedSource));
    EXPECT_FALSE(logged.store->updateConfiguration(*made, kFlatbedSource));
    // One line for each refused update; the removal between them worked and logged nothing.
    ASSERT_EQ(logged.lines->size(), 2u);
    EXPECT_EQ((*logged.lines)[0],
              "CoreData Ergodic Data Error : no preset " + std::to_string(made->id) + " in paper source 2");
    EXPECT_EQ((*logged.lines)[1],
              "CoreData Ergodic Data Error : no preset " + std::to_string(made->id) + " in paper source 1");
    // The last update failed and did not bring the removed preset back.
    EXPECT_THAT(logged.store->getConfigurationInPaperSource(kFlatbedSource), IsEmpty());
}

TEST_F(PresetStoreTest, RemovingMatchesTheWholeNameExactly) {
    struct Case {
        std::string removed;
        std::vector<std::string> kept;  // neighbours a pattern match or a quoting slip would also take
    };
    // Taken as a LIKE pattern, "50%" would also remove "50% more" and "5000%", and "a_b" would
    // remove "aXb" and even "A_B", since LIKE ignores ASCII case. Pasted into the SQL text, "x' OR
    // '1'='1" would turn into a condition that is true for every row.
    const std::vector<Case> cases = {
        {"50%", {"50", "50% more", "5000%", "x50%"}}, {"a_b", {"aXb", "a_bc", "A_B", "ab"}},
        {"it's", {"its", "it''s", "it's ", "It's"}},  {"x' OR '1'='1", {"x", "1"}},
        {"IDS_EDITINGTEXT", {"IDS_EDITINGTEXT2"}},  // a saved preset may carry a default's key as its name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        ScratchFolder folder;
        LoggedStore logged(folder.path() / "store.sqlite", documents());
        UserConfigCoreData& store = *logged.store;
        store.preSetConfigInPaperSource(kFlatbedSource);
        std::vector<std::string> flatbedNames = c.kept;
        // Goes in after the first neighbour, so there are rows before it and in most cases after
        // it too. This needs at least one name in kept.
        flatbedNames.insert(flatbedNames.begin() + 1, c.removed);
        for (const std::string& name : flatbedNames)
            ASSERT_TRUE(store.createUserConfigInPaperSource(kFlatbedSource, name, 2, 100, 3, 0, 0, 0, 1, 1));
        // A second preset of the same name: removing by name has to take both.
        ASSERT_TRUE(store.createUserConfigInPaperSource(kFlatbedSource, c.removed, 1, 200, 3, 0, 0, 0, 1, 1));
        // The same name under the other source, which the removal must leave alone.
        ASSERT_TRUE(store.createUserConfigInPaperSource(kFeederSource, c.removed, 2, 100, 3, 0, 0, 0, 1, 1));

        ASSERT_TRUE(store.removeConfiguration(c.removed, kFlatbedSource));
        // Compares order as well as names, so the neighbours have to stay where they were.
        EXPECT_THAT(namesOf(store.getConfigurationInPaperSource(kFlatbedSource)), ElementsAreArray(c.kept));
        EXPECT_THAT(namesOf(store.getConfigurationInPaperSource(kFeederSource)), ElementsAre(c.removed));
        // Matters most for the case named IDS_EDITINGTEXT, where a default preset of the same
        // source carries the removed name.
        expectDefaults(store.preSetConfigInPaperSource(kFlatbedSource), kFlatbed, kFlatbedSource);
        EXPECT_THAT(*logged.lines, IsEmpty());
    }
}

TEST_F(PresetStoreTest, RemovingNeverTakesADefaultPreset) {
    LoggedStore logged = open();
    // Only saved presets are matched, so nothing is found here, and removing nothing still counts
    // as success.
    ASSERT_TRUE(logged.store->removeConfiguration("IDS_FLATBEDCUSTOM", kFlatbedSource));
    ASSERT_TRUE(logged.store->removeConfiguration("IDS_ADFCUSTOM", kFeederSource));
    expectDefaults(logged.store->preSetConfigInPaperSource(kFlatbedSource), kFlatbed, kFlatbedSource);
    expectDefaults(logged.store->preSetConfigInPaperSource(kFeederSource), kFeeder, kFeederSource);
}

TEST_F(PresetStoreTest, WindowStatesAreKeptApartFromPresetsOnePerSource) {
    LoggedStore logged = open();
    UserConfigCoreData& store = *logged.store;
    UISetting fresh = store.uiSettingInPaperSource(kFlatbedSource);
    // The first fetch stores the state it hands out, hence the id; the second fetch further down
    // returns the same record.
    EXPECT_NE(fresh.id, 0);
    EXPECT_EQ(fresh.papersource, kFlatbedSource);
    EXPECT_EQ(fresh.color, 2);
    EXPECT_EQ(fresh.dpi, 100);
    EXPECT_EQ(fresh.papersizetag, -1);
    EXPECT_EQ(fresh.unit, -1);
    EXPECT_EQ(fresh.configIndex, -1);
    EXPECT_FALSE(fresh.duplex);
    EXPECT_EQ(store.uiSettingInPaperSource(kFlatbedSource).id, fresh.id);

    // Nearly every field gets a value of its own here, so that two columns swapped while writing
    // or reading would show.
    UISetting feeder = store.uiSettingInPaperSource(kFeederSource);
    feeder.color = 1;
    feeder.dpi = 300;
    feeder.papersizetag = 12;
    feeder.unit = 1;
    feeder.x = 1.5;
    feeder.y = 2.25;
    feeder.width = 8.5;
    feeder.height = 14;
    feeder.configIndex = 7;
    feeder.duplex = true;
    feeder.duplexOrientation = 3;
    ASSERT_TRUE(store.setUISetting(feeder, kFeederSource));
    feeder.dpi = 600;  // every change overwrites the one state of the source
    ASSERT_TRUE(store.setUISetting(feeder, kFeederSource));

    // No preset fetch meets a window state, however alike their fields are.
    EXPECT_THAT(store.getConfigurationInPaperSource(kFlatbedSource), IsEmpty());
    EXPECT_THAT(store.getConfigurationInPaperSource(kFeederSource), IsEmpty());
    EXPECT_EQ(store.preSetConfigInPaperSource(kFeederSource).size(), kFeeder.size());

    // A new store on the file, so the state is read back from disk.
    UISetting back = open().store->uiSettingInPaperSource(kFeederSource);
    // Two saves kept the record made by the first fetch and did not add another.
    EXPECT_EQ(back.id, feeder.id);
    EXPECT_EQ(back.papersource, kFeederSource);
    EXPECT_EQ(back.color, 1);
    EXPECT_EQ(back.dpi, 600);
    EXPECT_EQ(back.papersizetag, 12);
    EXPECT_EQ(back.unit, 1);
    EXPECT_DOUBLE_EQ(back.x, 1.5);
    EXPECT_DOUBLE_EQ(back.y, 2.25);
    EXPECT_DOUBLE_EQ(back.width, 8.5);
    EXPECT_DOUBLE_EQ(back.height, 14);
    EXPECT_EQ(back.configIndex, 7);
    EXPECT_TRUE(back.duplex);
    EXPECT_EQ(back.duplexOrientation, 3);
    // Saving the feeder's state left the flatbed's at its default.
    EXPECT_EQ(store.uiSettingInPaperSource(kFlatbedSource).dpi, 100);
    RawDatabase raw(file());
    // One row for each source, after several fetches and two saves.
    EXPECT_EQ(raw.count("SELECT count(*) FROM UISetting"), 2);
}

TEST_F(PresetStoreTest, TheStateOfASourceNotYetAskedForCanBeSetFirst) {
    LoggedStore logged = open();
    UISetting setting;
    setting.dpi = 200;
    setting.papersource = kFlatbedSource;  // the source argument decides, not this field
    // The feeder has no record yet, so the save has to make one and not merely update.
    ASSERT_TRUE(logged.store->setUISetting(setting, kFeederSource));
    EXPECT_EQ(logged.store->uiSettingInPaperSource(kFeederSource).dpi, 200);
    // The flatbed named in the field got nothing: its state starts at the default of 100.
    EXPECT_EQ(logged.store->uiSettingInPaperSource(kFlatbedSource).dpi, 100);
}

TEST_F(PresetStoreTest, FileSettingStartsAtTheDefaultsAndIsMadeOnce) {
    LoggedStore logged = open();
    FileSetting first = logged.store->fileSetting();
    // Asking for the save target stores it at once with its defaults, so it already has an id.
    EXPECT_NE(first.id, 0);
    EXPECT_EQ(first.dir, documents().string());
    EXPECT_EQ(first.prefix, "Scan");
    EXPECT_EQ(first.extTag, 0);
    EXPECT_EQ(logged.store->fileSetting().id, first.id);

    FileSetting changed = first;
    // The quote and the percent sign have to come back unchanged, which a path pasted into SQL
    // text would not manage.
    changed.dir = "/srv/scans/it's 100%";
    changed.prefix = "Rechnung_";
    changed.extTag = 2;
    ASSERT_TRUE(logged.store->setFileSetting(changed));
    FileSetting back = open().store->fileSetting();
    // The change went into the record made by the first fetch.
    EXPECT_EQ(back.id, first.id);
    EXPECT_EQ(back.dir, changed.dir);
    EXPECT_EQ(back.prefix, "Rechnung_");
    EXPECT_EQ(back.extTag, 2);
    RawDatabase raw(file());
    EXPECT_EQ(raw.count("SELECT count(*) FROM FileSetting"), 1);
}

TEST_F(PresetStoreTest, SettingTheSaveTargetWritesEveryStoredRecordOrMakesOne) {
    {
        // The table is still empty when the target is set, so this save has to make the record
        // itself.
        LoggedStore empty = open();
        FileSetting setting;
        setting.dir = "/tmp/first";
        setting.prefix = "P";
        setting.extTag = 1;
        ASSERT_TRUE(empty.store->setFileSetting(setting));
        EXPECT_EQ(empty.store->fileSetting().dir, "/tmp/first");
    }
    {
        RawDatabase raw(file());
        // Written past the store to get a second record, which its own methods do not add once
        // there is one.
        raw.exec("INSERT INTO FileSetting (dir, prefix, extTag) VALUES ('/old', 'Old', 0)");
        EXPECT_EQ(raw.count("SELECT count(*) FROM FileSetting"), 2);
    }
    LoggedStore logged = open();
    EXPECT_EQ(logged.store->fileSetting().dir, "/old");  // the last record is the one in use
    FileSetting setting;
    setting.dir = "/home/someone/Scans";
    setting.prefix = "Doc";
    setting.extTag = 2;
    ASSERT_TRUE(logged.store->setFileSetting(setting));
    RawDatabase raw(file());
    // Both rows carry the new target, so it no longer matters which of them a later fetch picks.
    EXPECT_EQ(raw.count("SELECT count(*) FROM FileSetting WHERE dir = '/home/someone/Scans' AND prefix = 'Doc' "
                        "AND extTag = 2"),
              2);
}

TEST_F(PresetStoreTest, PaperSourceRecordIsMadeOnceForEachTag) {
    LoggedStore logged = open();
    std::optional<PaperSourceTAG> flatbed = logged.store->paperSourceTAG(kFlatbedSource);
    ASSERT_TRUE(flatbed);
    EXPECT_EQ(flatbed->tag, kFlatbedSource);
    // The second request finds the record the first one made.
    EXPECT_EQ(logged.store->paperSourceTAG(kFlatbedSource)->id, flatbed->id);
    // Another tag gets a record of its own.
    EXPECT_NE(logged.store->paperSourceTAG(kFeederSource)->id, flatbed->id);
}

}  // namespace
}  // namespace lumetor::scan
