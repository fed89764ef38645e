// Opening the presets store: where it lives, its folder's mode, bringing older
// files up, files it cannot use, failures that must be reported, and two
// copies of the program on one file.
#include "PresetSchema.h"
#include "PresetTestSupport.h"
#include "ScratchFolder.h"
#include "WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace lumetor::scan {
namespace {

using lumetor::testing::ScratchFolder;
using presets_test::filesStartingWith;
using presets_test::LoggedStore;
using presets_test::RawDatabase;
using presets_test::readFile;
using presets_test::writeFile;
using ::testing::IsEmpty;

constexpr char kStoreName[] = "UserConfigCoreData.sqlite";
// Used where the lock is held for the whole save, so the save sits through all of this wait before
// it gives up.
constexpr std::chrono::milliseconds kShortBusyWait{50};
// Must stay well below kStoreBusyWait, or the save gives up before the lock is let go, yet be long
// enough for the save to run into the lock.
constexpr std::chrono::milliseconds kLockHeldAfterTheSaveStarts{200};

mode_t modeOf(const std::filesystem::path& path) {
    // Zeroed at the start, so a failed stat() records the failure and returns 0, which matches
    // none of the expected modes. The mask drops the file type: 040700 for a folder becomes 0700.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class PresetStoreFileTest : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return scratch_.path() / "data" / "Lumetor"; }
    std::filesystem::path file() const { return folder() / kStoreName; }
    std::filesystem::path documents() const { return scratch_.path() / "Documents"; }
    // Each call gives a separate store on the same file, so a test can use it as a later run or as
    // a second copy of the program.
    LoggedStore open(std::chrono::milliseconds busyWait = kStoreBusyWait) const {
        return LoggedStore(file(), documents(), busyWait);
    }

    ScratchFolder scratch_;
};

TEST_F(PresetStoreFileTest, FirstRunMakesAPrivateFolderAndFile) {
    LoggedStore logged = open();
    ASSERT_NE(logged.store->context(), nullptr);
    EXPECT_THAT(logged.store->storeFailure(), IsEmpty());
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(scratch_.path() / "data"), 0700u);
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(logged.store->preSetConfigInPaperSource(kFlatbedSource).size(), 6u);
    RawDatabase raw(file());
    EXPECT_EQ(raw.count("PRAGMA user_version"), presetSchemaVersion());
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

TEST_F(PresetStoreFileTest, SharedInstanceLivesInTheProgramsDataFolder) {
    // Has to be set before anything in this process asks for the shared instance, because later
    // calls hand out the same object again.
    ASSERT_EQ(setenv("XDG_DATA_HOME", scratch_.path().c_str(), 1), 0);
    EXPECT_EQ(UserConfigCoreData::applicationSupportDir(), scratch_.path() / "Lumetor");
    UserConfigCoreData& shared = UserConfigCoreData::sharedInstance();
    EXPECT_EQ(&shared, &UserConfigCoreData::sharedInstance());
    EXPECT_EQ(shared.storeFile(), scratch_.path() / "Lumetor" / kStoreName);
    EXPECT_EQ(shared.uiSettingInPaperSource(kFlatbedSource).dpi, 100);
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch_.path() / "Lumetor" / kStoreName));
}

TEST_F(PresetStoreFileTest, AnEmptyFileLeftByAnOlderRunIsBroughtUp) {
    std::filesystem::create_directories(folder());
    // SQLite takes an empty file for a new database with user_version 0, so it is brought up from
    // the first step and not treated as damaged.
    writeFile(file(), "");
    LoggedStore logged = open();
    EXPECT_EQ(logged.store->preSetConfigInPaperSource(kFeederSource).size(), 4u);
    EXPECT_THAT(*logged.lines, IsEmpty());
    EXPECT_THAT(filesStartingWith(folder(), std::string(kStoreName) + "."), IsEmpty());
}

// Steps of a schema that grew: the first as shipped, the second added later.
constexpr SchemaStep kOlderSteps[] = {
    {"CREATE TABLE Preset (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL);"},
};
// The version counts the steps taken: 1 after the first, 2 after both. A grown list has to begin
// with the older steps unchanged, or version 1 would mean different tables in different files.
constexpr SchemaStep kGrownSteps[] = {
    kOlderSteps[0],
    {"ALTER TABLE Preset ADD COLUMN dpi INTEGER NOT NULL DEFAULT 100; CREATE INDEX PresetByName ON Preset (name);"},
};
// Two statements of the second step succeed before the third fails on the name Half, so there is
// something to undo.
constexpr SchemaStep kBrokenSteps[] = {
    kOlderSteps[0],
    {"CREATE TABLE Half (id INTEGER); ALTER TABLE Preset ADD COLUMN dpi INTEGER; CREATE TABLE Half (id INTEGER);"},
};

std::unique_ptr<PresetDatabase> openRaw(const std::filesystem::path& file) {
    // Opens the file below UserConfigCoreData, so no schema step runs until a test calls
    // migratePresetSchema() with its own list.
    std::string error;
    int code = 0;
    auto db = PresetDatabase::open(file.string(), kStoreBusyWait, error, code);
    EXPECT_TRUE(db) << error;
    return db;
}

TEST_F(PresetStoreFileTest, MigrationFromAnOlderVersionKeepsTheRecords) {
    const std::filesystem::path older = scratch_.path() / "older.sqlite";
    std::string error;
    {
        auto db = openRaw(older);
        ASSERT_EQ(migratePresetSchema(*db, kOlderSteps, error), MigrationResult::Done) << error;
        ASSERT_TRUE(db->runScript("INSERT INTO Preset (name) VALUES ('kept one'), ('kept two');"));
    }
    auto db = openRaw(older);
    EXPECT_EQ(db->userVersion(), 1);
    // Only the second step may run: the first would fail because Preset exists already.
    ASSERT_EQ(migratePresetSchema(*db, kGrownSteps, error), MigrationResult::Done) << error;
    EXPECT_EQ(db->userVersion(), 2);
    RawDatabase raw(older);
    // The older rows were saved without a dpi and take the column's default of 100. Both names
    // match 'kept %', hence 2.
    EXPECT_EQ(raw.count("SELECT count(*) FROM Preset WHERE name LIKE 'kept %' AND dpi = 100"), 2);
    EXPECT_EQ(raw.count("SELECT count(*) FROM sqlite_schema WHERE name = 'PresetByName'"), 1);
}

TEST_F(PresetStoreFileTest, AFailingMigrationStepLeavesTheFileAtItsVersion) {
    const std::filesystem::path older = scratch_.path() / "older.sqlite";
    std::string error;
    auto db = openRaw(older);
    ASSERT_EQ(migratePresetSchema(*db, kOlderSteps, error), MigrationResult::Done) << error;
    EXPECT_EQ(migratePresetSchema(*db, kBrokenSteps, error), MigrationResult::Failed);
    EXPECT_THAT(error, ::testing::HasSubstr("step 2"));
    EXPECT_EQ(db->userVersion(), 1);
    EXPECT_FALSE(db->inTransaction());
    // A second connection sees only what was committed, so finding neither Half nor dpi shows that
    // the whole step was undone, including its statements that had worked.
    RawDatabase raw(older);
    EXPECT_EQ(raw.count("SELECT count(*) FROM sqlite_schema WHERE name = 'Half'"), 0);
    EXPECT_EQ(raw.count("SELECT count(*) FROM pragma_table_info('Preset') WHERE name = 'dpi'"), 0);
}

// A valid store file whose pages past the first are overwritten.
std::string damagedStore(const std::filesystem::path& scratch) {
    const std::filesystem::path donor = scratch / "donor.sqlite";
    {
        RawDatabase raw(donor);
        // page_size has effect only before the first table is made. 200 rows of 500 characters
        // come to about 100,000 bytes, so many 1024-byte pages follow the first.
        raw.exec(
            "PRAGMA page_size = 1024; CREATE TABLE t (v TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < 200) INSERT INTO t SELECT printf('%0500d', i) FROM n;");
    }
    std::string bytes = readFile(donor);
    // Starting at 1024 spares the first page, which holds SQLite's header and the start of the
    // list of tables. The file still looks like a database, and the damage shows only when later
    // pages are read.
    for (std::size_t i = 1024; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
    return bytes;
}

TEST_F(PresetStoreFileTest, AFileThatIsNoUsableStoreIsMovedAsideAndANewOneMade) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"not a database", "These are someone's notes, not a database.\n" + std::string(4096, 'x')},
        {"damaged pages", damagedStore(scratch_.path())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the store and the copy moved aside by the case before, which would otherwise make
        // the count of one below fail. The donor file lies outside this folder.
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        writeFile(file(), c.bytes);

        LoggedStore logged = open();
        EXPECT_THAT(logged.store->storeFailure(), IsEmpty());
        EXPECT_EQ(logged.store->preSetConfigInPaperSource(kFlatbedSource).size(), 6u);
        ASSERT_TRUE(logged.store->createUserConfigInPaperSource(kFlatbedSource, "after", 2, 100, 3, 0, 0, 0, 1, 1));
        EXPECT_TRUE(logged.logged("moved aside")) << ::testing::PrintToString(*logged.lines);

        std::vector<std::filesystem::path> aside = filesStartingWith(folder(), std::string(kStoreName) + ".");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readFile(aside[0]) == c.bytes) << "the file moved aside was changed";
        // Opened a second time to show that "after" is in the new file and not just in memory, as
        // it would be had the store fallen back.
        EXPECT_EQ(open().store->getConfigurationInPaperSource(kFlatbedSource).size(), 1u);
    }
}

TEST_F(PresetStoreFileTest, StoreThatCannotBeOpenedRunsInMemoryWithTheDefaults) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& file)> prepare;
    };
    const std::vector<Case> cases = {
        {"folder in the way of the file", [](const auto& file) { std::filesystem::create_directories(file); }},
        {"file in the way of the folder",
         [](const auto& file) {
             std::filesystem::create_directories(file.parent_path().parent_path());
             writeFile(file.parent_path(), "not a folder");
         }},
        {"link in place of the file",
         [](const auto& file) {
             // The link's target lies outside the store's folder; the check after the loop fails
             // if it was emptied through the link.
             std::filesystem::create_directories(file.parent_path());
             std::filesystem::create_symlink("/etc/hostname", file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        const std::filesystem::path file = scratch.path() / "data" / "Lumetor" / kStoreName;
        c.prepare(file);
        LoggedStore logged(file, documents());
        UserConfigCoreData& store = *logged.store;
        EXPECT_FALSE(store.storeFailure().empty());
        EXPECT_TRUE(logged.logged("cannot be used"));
        EXPECT_EQ(store.preSetConfigInPaperSource(kFlatbedSource).size(), 6u);
        EXPECT_EQ(store.preSetConfigInPaperSource(kFeederSource).size(), 4u);
        EXPECT_EQ(store.fileSetting().prefix, "Scan");
        ASSERT_TRUE(store.createUserConfigInPaperSource(kFlatbedSource, "for this run", 2, 100, 3, 0, 0, 0, 1, 1));
        EXPECT_EQ(store.getConfigurationInPaperSource(kFlatbedSource).size(), 1u);
        // Nothing that was in the way is moved or removed.
        EXPECT_THAT(filesStartingWith(file.parent_path().parent_path(), "Lumetor."), IsEmpty());
    }
    EXPECT_EQ(readFile("/etc/hostname").empty(), false);
}

TEST_F(PresetStoreFileTest, ATableThatCannotBeReadStillGivesTheDefaultsAndIsLogged) {
    LoggedStore logged = open();
    ASSERT_EQ(logged.store->preSetConfigInPaperSource(kFlatbedSource).size(), 6u);
    {
        RawDatabase raw(file());
        raw.exec("DROP TABLE UserConfig;");
    }
    std::vector<UserConfig> defaults = logged.store->preSetConfigInPaperSource(kFlatbedSource);
    ASSERT_EQ(defaults.size(), 6u);
    EXPECT_EQ(defaults.front().name, "IDS_EDITINGTEXT");
    EXPECT_EQ(defaults.back().name, "IDS_FLATBEDCUSTOM");
    EXPECT_EQ(defaults.back().id, 0);  // kept in memory, not stored
    // Reads that fail are logged as "Update Data Error" and saves that fail as "Ergodic Data
    // Error"; the tests rely on the exact wording.
    EXPECT_TRUE(logged.logged("CoreData Update Data Error : no such table"));
    EXPECT_THAT(logged.store->getConfigurationInPaperSource(kFlatbedSource), IsEmpty());
}

TEST_F(PresetStoreFileTest, ASaveThatFailsIsReportedForEveryKindOfChange) {
    LoggedStore logged = open();
    UserConfigCoreData& store = *logged.store;
    // Made before the triggers, as are the state and the save target. SQLite fires these triggers
    // once for each row touched, so an update or a removal is refused only if its row exists.
    std::optional<UserConfig> kept =
        store.createUserConfigInPaperSource(kFlatbedSource, "kept", 2, 100, 3, 0, 0, 0, 1, 1);
    ASSERT_TRUE(kept);
    UISetting state = store.uiSettingInPaperSource(kFlatbedSource);
    FileSetting target = store.fileSetting();
    {
        RawDatabase raw(file());
        // Four tables with three events each give twelve triggers, named like
        // refuse_INSERT_UserConfig, since a trigger name has to be unique in the file.
        for (const char* table : {"UserConfig", "UISetting", "FileSetting", "PaperSourceTAG"}) {
            for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
                raw.exec(std::string("CREATE TRIGGER refuse_") + event + "_" + table + " BEFORE " + event + " ON " +
                         table + " BEGIN SELECT RAISE(ABORT, 'the disk refused'); END;");
            }
        }
    }
    struct Case {
        const char* what;
        std::function<bool()> change;
    };
    const std::vector<Case> cases = {
        {"new saved preset",
         [&] {
             return store.createUserConfigInPaperSource(kFlatbedSource, "new", 2, 100, 3, 0, 0, 0, 1, 1).has_value();
         }},
        {"new default preset",
         [&] { return store.createPreConfigInPaperSource(kFlatbedSource, "IDS_X", 2, 100).has_value(); }},
        {"feeder defaults", [&] { return !store.createPreADFConfig().empty(); }},
        {"overwritten preset", [&] { return store.updateConfiguration(*kept, kFlatbedSource); }},
        {"removed preset", [&] { return store.removeConfiguration("kept", kFlatbedSource); }},
        {"window state", [&] { return store.setUISetting(state, kFlatbedSource); }},
        {"save target", [&] { return store.setFileSetting(target); }},
        {"new paper source", [&] { return store.paperSourceTAG(7).has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.lines->clear();
        EXPECT_FALSE(c.change());
        EXPECT_TRUE(logged.logged("CoreData Ergodic Data Error : the disk refused"))
            << ::testing::PrintToString(*logged.lines);
    }
    // A state that cannot be made is still handed out with its defaults, and the failure logged.
    logged.lines->clear();
    // The feeder's state was not asked for before the triggers were made, so it has no row, and
    // its insert is refused. An id of 0 marks a record that is not stored.
    UISetting feeder = store.uiSettingInPaperSource(kFeederSource);
    EXPECT_EQ(feeder.id, 0);
    EXPECT_EQ(feeder.dpi, 100);
    EXPECT_TRUE(logged.logged("CoreData Ergodic Data Error : "));
    EXPECT_EQ(store.getConfigurationInPaperSource(kFlatbedSource).size(), 1u);
}

TEST_F(PresetStoreFileTest, TwoOpensOfOneFileShareItsRecords) {
    LoggedStore first = open();
    LoggedStore second = open();
    std::vector<UserConfig> made = first.store->preSetConfigInPaperSource(kFlatbedSource);
    std::vector<UserConfig> seen = second.store->preSetConfigInPaperSource(kFlatbedSource);
    ASSERT_EQ(seen.size(), made.size());
    // Equal ids show that the second store read the first one's rows and did not make a set of its
    // own.
    EXPECT_EQ(seen.front().id, made.front().id);
    ASSERT_TRUE(
        second.store->createUserConfigInPaperSource(kFlatbedSource, "from the second", 1, 200, 3, 0, 0, 0, 1, 1));
    ASSERT_EQ(first.store->getConfigurationInPaperSource(kFlatbedSource).size(), 1u);
    UISetting state = first.store->uiSettingInPaperSource(kFlatbedSource);
    EXPECT_EQ(second.store->uiSettingInPaperSource(kFlatbedSource).id, state.id);
    RawDatabase raw(file());
    EXPECT_EQ(raw.count("SELECT count(*) FROM UserConfig WHERE preSet = 1"), 6);
    EXPECT_EQ(raw.count("SELECT count(*) FROM UISetting"), 1);
}

// Takes the write lock of `file` from another connection, as a second copy of
// the program in the middle of a change holds it, until released.
class OtherCopyHoldingTheFile {
public:
    explicit OtherCopyHoldingTheFile(const std::filesystem::path& file) : raw_(file) {
        // BEGIN IMMEDIATE takes the write lock at once. The update stays uncommitted until
        // release(); its 150 later tells whose write came last. UISetting needs a row by then, so
        // tests ask for a state first.
        raw_.exec("BEGIN IMMEDIATE; UPDATE UISetting SET dpi = 150;");
    }
    void release() { raw_.exec("COMMIT;"); }

private:
    RawDatabase raw_;
};

TEST_F(PresetStoreFileTest, ASaveWaitsForAnotherCopyOfTheProgramThatHoldsTheFile) {
    LoggedStore logged = open();
    // Read before the other copy takes the lock: the first request for a state makes its row, and
    // that write would have to wait.
    UISetting state = logged.store->uiSettingInPaperSource(kFlatbedSource);
    state.dpi = 600;
    std::vector<UserConfig> defaults = logged.store->preSetConfigInPaperSource(kFlatbedSource);
    OtherCopyHoldingTheFile other(file());
    // Reads go on while the other copy writes.
    std::vector<UserConfig> read = logged.store->preSetConfigInPaperSource(kFlatbedSource);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read.front().id, defaults.front().id);

    std::atomic<bool> saving{false};
    std::thread releaser([&] {
        // Let go only once the save has started, and a while after, well within the store's wait.
        testing::waitUntil([&] { return saving.load(); }, kStoreBusyWait);
        std::this_thread::sleep_for(kLockHeldAfterTheSaveStarts);
        other.release();
    });
    // Set just before the save, so the 200 ms delay in the other thread begins about when the save
    // does, and the save meets a lock that is still held.
    saving = true;
    EXPECT_TRUE(logged.store->setUISetting(state, kFlatbedSource));
    // The thread uses `other` and `saving` through references, so it has to end before they go out
    // of scope.
    releaser.join();

    // 600 and not 150: the save waited for the other copy's commit and then wrote over it.
    EXPECT_EQ(open().store->uiSettingInPaperSource(kFlatbedSource).dpi, 600);
    EXPECT_THAT(*logged.lines, IsEmpty());
}

TEST_F(PresetStoreFileTest, ASaveThatCannotGetTheFileInTimeIsReported) {
    LoggedStore logged = open(kShortBusyWait);
    UISetting state = logged.store->uiSettingInPaperSource(kFlatbedSource);
    state.dpi = 600;
    OtherCopyHoldingTheFile other(file());
    // The lock is let go only after this call returns, so waiting cannot help and the save gives
    // up after about 50 ms.
    EXPECT_FALSE(logged.store->setUISetting(state, kFlatbedSource));
    other.release();

    EXPECT_TRUE(logged.logged("CoreData Ergodic Data Error : database is locked"));
    // The refused save left nothing behind; what stands is the other copy's 150, committed by
    // release().
    EXPECT_EQ(open().store->uiSettingInPaperSource(kFlatbedSource).dpi, 150);
    // Busy is not damage: nothing is moved aside.
    EXPECT_THAT(filesStartingWith(folder(), std::string(kStoreName) + "."), IsEmpty());
    // Once the other copy is done, saving works again.
    EXPECT_TRUE(logged.store->setUISetting(state, kFlatbedSource));
}

}  // namespace
}  // namespace lumetor::scan
