// Where the presets store may keep its file and what it does when it may only
// read it: links on the way to the store, folders of another user, read-only
// folders, a full disk, a file of a later version, tables that do not match
// the file's version, and the one notice the user is given when presets
// cannot be saved.
#include "PresetSchema.h"
#include "PresetTestSupport.h"
#include "ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace lumetor::scan {
namespace {

using lumetor::testing::ScratchFolder;
using presets_test::filesStartingWith;
using presets_test::LoggedStore;
using presets_test::RawDatabase;
using presets_test::readFile;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr char kStoreName[] = "UserConfigCoreData.sqlite";
constexpr uid_t kOtherUser = 65534;

std::vector<std::string> namesOf(const std::vector<UserConfig>& configs) {
    std::vector<std::string> names;
    for (const UserConfig& config : configs) names.push_back(config.name);
    return names;
}

// A store at `file` holding two saved flatbed presets, a window state and a save target.
void fillStore(const std::filesystem::path& file, const std::filesystem::path& documents) {
    // `logged` is local, so the store is gone when this returns and a caller may open, change or
    // copy the file. A failed ASSERT here leaves only this function, which is why callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    LoggedStore logged(file, documents);
    UserConfigCoreData& store = *logged.store;
    ASSERT_THAT(store.storeFailure(), IsEmpty());
    ASSERT_EQ(store.preSetConfigInPaperSource(kFlatbedSource).size(), 6u);
    ASSERT_TRUE(store.createUserConfigInPaperSource(kFlatbedSource, "Receipts", 1, 200, 3, 0, 0, 0, 1, 1));
    ASSERT_TRUE(store.createUserConfigInPaperSource(kFlatbedSource, "Photos", 2, 600, 5, 1, 0, 0, 1, 1));
    // The state is read first and two fields changed, so the others go back as the store gave
    // them. 600 differs from the dpi of 100 that a state starts with, so a fall back to defaults
    // would be noticed.
    UISetting state = store.uiSettingInPaperSource(kFlatbedSource);
    state.dpi = 600;
    state.configIndex = 7;
    ASSERT_TRUE(store.setUISetting(state, kFlatbedSource));
    ASSERT_TRUE(store.setFileSetting({0, "/srv/scans", "Invoice", 1}));
}

// What fillStore() left, read back through a store that may not write; every
// kind of save fails and the reason is told once.
void expectKeptButNotWritable(LoggedStore& logged) {
    UserConfigCoreData& store = *logged.store;
    EXPECT_THAT(store.storeFailure(), HasSubstr("cannot be saved"));
    EXPECT_THAT(namesOf(store.getConfigurationInPaperSource(kFlatbedSource)),
                ::testing::ElementsAre("Receipts", "Photos"));
    EXPECT_EQ(store.preSetConfigInPaperSource(kFlatbedSource).size(), 6u);
    // An id of 0 marks a preset that is held in memory without a row of its own, so any other id
    // shows that the defaults came from the file.
    EXPECT_NE(store.preSetConfigInPaperSource(kFlatbedSource).front().id, 0)
        << "the stored defaults, not built-in ones";
    EXPECT_EQ(store.uiSettingInPaperSource(kFlatbedSource).dpi, 600);
    EXPECT_EQ(store.uiSettingInPaperSource(kFlatbedSource).configIndex, 7);
    EXPECT_EQ(store.fileSetting().prefix, "Invoice");

    // Taking the notice uses it up. It is taken before the failing saves below, so the later check
    // also shows that those saves do not bring it back.
    std::optional<std::string> told = store.failureToTell();
    ASSERT_TRUE(told);
    EXPECT_EQ(*told, store.storeFailure());
    EXPECT_FALSE(store.createUserConfigInPaperSource(kFlatbedSource, "New", 2, 100, 3, 0, 0, 0, 1, 1));
    EXPECT_FALSE(store.removeConfiguration("Receipts", kFlatbedSource));
    EXPECT_FALSE(store.setUISetting(store.uiSettingInPaperSource(kFlatbedSource), kFlatbedSource));
    EXPECT_TRUE(logged.logged("CoreData Ergodic Data Error : "));
    EXPECT_FALSE(store.failureToTell()) << "the user is told once";
    EXPECT_EQ(store.getConfigurationInPaperSource(kFlatbedSource).size(), 2u);
}

class PresetStoreAccessTest : public ::testing::Test {
protected:
    std::filesystem::path documents() const { return scratch_.path() / "Documents"; }
    // A store made by fillStore() and then changed by another program's `sql`
    // (in the rollback journal, so that the file alone holds it); its bytes.
    std::string filledStoreChangedBy(const std::filesystem::path& file, const std::string& sql) const {
        fillStore(file, documents());
        // Leaving WAL mode folds the -wal file into the store and removes it, which SQLite can do
        // only while no other connection has the file open. The temporary RawDatabase ends with
        // this statement, before the bytes are read.
        RawDatabase(file).exec("PRAGMA journal_mode = DELETE; " + sql);
        return readFile(file);
    }

    ScratchFolder scratch_;
};

TEST_F(PresetStoreAccessTest, LinksAboveTheStoresFolderAreFollowed) {
    // As with /home a link to /var/home: the store keeps its presets from one run to the next.
    std::filesystem::create_directories(scratch_.path() / "var" / "home");
    std::filesystem::create_directory_symlink(scratch_.path() / "var" / "home", scratch_.path() / "home");
    // A relative link, resolved from the folder that holds it: home/data leads to var/home/share.
    // The Lumetor folder below it is left for the store to make.
    std::filesystem::create_directory_symlink("share", scratch_.path() / "var" / "home" / "data");
    std::filesystem::create_directories(scratch_.path() / "var" / "home" / "share");
    const std::filesystem::path file = scratch_.path() / "home" / "data" / "Lumetor" / kStoreName;
    {
        LoggedStore first(file, documents());
        EXPECT_THAT(first.store->storeFailure(), IsEmpty());
        ASSERT_TRUE(first.store->createUserConfigInPaperSource(kFlatbedSource, "Kept", 2, 100, 3, 0, 0, 0, 1, 1));
    }
    LoggedStore second(file, documents());
    EXPECT_THAT(second.store->storeFailure(), IsEmpty());
    EXPECT_THAT(namesOf(second.store->getConfigurationInPaperSource(kFlatbedSource)), ::testing::ElementsAre("Kept"));
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch_.path() / "var" / "home" / "share" / "Lumetor" / kStoreName));
    EXPECT_THAT(*second.lines, IsEmpty());
}

TEST_F(PresetStoreAccessTest, TheStoresOwnFolderAsALinkIsRefusedAndNothingIsMadeWhereItPoints) {
    const std::filesystem::path target = scratch_.path() / "elsewhere";
    std::filesystem::create_directories(target);
    std::filesystem::create_directories(scratch_.path() / "data");
    std::filesystem::create_directory_symlink(target, scratch_.path() / "data" / "Lumetor");
    LoggedStore logged(scratch_.path() / "data" / "Lumetor" / kStoreName, documents());
    EXPECT_THAT(logged.store->storeFailure(), HasSubstr("symbolic link"));
    EXPECT_TRUE(logged.logged("cannot be used"));
    EXPECT_EQ(logged.store->preSetConfigInPaperSource(kFlatbedSource).size(), 6u);
    // The store would have made its file here had it gone through the link, so an empty target
    // shows that it stopped before writing.
    EXPECT_TRUE(std::filesystem::is_empty(target));
}

TEST_F(PresetStoreAccessTest, AFolderOfAnotherUserOrWritableByOthersIsRefused) {
    struct Case {
        const char* what;
        mode_t mode;
        bool otherOwner;
    };
    const std::vector<Case> cases = {
        {"writable by others", 0777, false},
        {"owned by another user", 0700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherOwner && geteuid() != 0) continue;  // only root can give a folder away
        ScratchFolder scratch;
        const std::filesystem::path folder = scratch.path() / "Lumetor";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        // mkdir() takes the umask off the mode it is given: 0777 under a umask of 022 becomes
        // 0755, which others cannot write. chmod() sets the mode exactly.
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(folder.c_str(), kOtherUser, kOtherUser), 0);
        }

        LoggedStore logged(folder / kStoreName, documents());
        UserConfigCoreData& store = *logged.store;
        EXPECT_THAT(store.storeFailure(), HasSubstr(folder.string()));
        EXPECT_TRUE(logged.logged("cannot be used"));
        EXPECT_TRUE(store.failureToTell());
        EXPECT_EQ(store.preSetConfigInPaperSource(kFlatbedSource).size(), 6u);
        // Saving succeeds, unlike on a store that is only read: with the folder refused the
        // presets live in memory, and the check below shows that they did not go into the folder.
        ASSERT_TRUE(store.createUserConfigInPaperSource(kFlatbedSource, "for this run", 2, 100, 3, 0, 0, 0, 1, 1));
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing is written into a refused folder";
    }
}

TEST_F(PresetStoreAccessTest, AFileOfALaterVersionIsLeftInPlaceAndOnlyRead) {
    const std::filesystem::path file = scratch_.path() / kStoreName;
    std::string before;
    // 99 has to stay above the program's own schema version for this file to count as later. The
    // added table stands for a change this program does not know.
    ASSERT_NO_FATAL_FAILURE(
        before = filledStoreChangedBy(file, "CREATE TABLE AddedLater (v TEXT); PRAGMA user_version = 99;"));

    LoggedStore logged(file, documents());
    ASSERT_NO_FATAL_FAILURE(expectKeptButNotWritable(logged));
    EXPECT_THAT(logged.store->storeFailure(), HasSubstr("later version"));
    // Closing comes before the comparison, because a store can also write to its file while it
    // closes, for example when a -wal file is folded in.
    logged.store.reset();
    EXPECT_TRUE(readFile(file) == before) << "the later version's file was changed";
    // The dot at the end picks out copies moved aside and passes over SQLite's own side files,
    // whose names go on with -wal or -shm.
    EXPECT_THAT(filesStartingWith(scratch_.path(), std::string(kStoreName) + "."), IsEmpty());
    EXPECT_THAT(*logged.lines, Not(::testing::Contains(HasSubstr("moved aside"))));
}

// Empty once this test has a mount namespace of its own, whose mounts nobody else sees; else why not.
std::string enterOwnMountNamespace() {
    // unshare() needs a privilege that even root may lack in a container, so a failure is handed
    // back as a reason to skip. Once it succeeds the calling thread stays in the new namespace.
    if (unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace of its own: ") + std::strerror(errno);
    // A new namespace starts with the sharing settings of the old one, so a mount made here could
    // still spread to the rest of the system. MS_REC applies the change to the mounts below / too.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return {};
}

bool mountReadOnly(const std::filesystem::path& folder) {
    // Two calls are needed because Linux ignores MS_RDONLY on the call that makes a bind mount:
    // the first makes the folder a mount of its own, the second turns it read-only. && stops at
    // the first failure, so errno is that call's.
    return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

TEST_F(PresetStoreAccessTest, ReadOnlyFolderAndFullDiskStillListThePresets) {
    // Both are made real: a read-only mount and a full file system, each in a
    // mount namespace of this test's own. Root writes through a folder's mode,
    // so a folder made read-only by its mode is tried only by other users.
    if (geteuid() != 0) {
        const std::filesystem::path folder = scratch_.path() / "Lumetor";
        ASSERT_NO_FATAL_FAILURE(fillStore(folder / kStoreName, documents()));
        ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
        LoggedStore logged(folder / kStoreName, documents());
        // Not wrapped in ASSERT_NO_FATAL_FAILURE, so the folder's mode is given back below even
        // when a check in it fails.
        expectKeptButNotWritable(logged);
        ::chmod(folder.c_str(), 0700);
        GTEST_SKIP() << "needs root for the read-only mount and the full disk";
    }
    if (const std::string why = enterOwnMountNamespace(); !why.empty()) GTEST_SKIP() << why;

    struct Case {
        const char* what;
        // Mounts what makes `folder` unwritable; false when this system cannot.
        std::function<bool(const std::filesystem::path& folder)> before;
        std::function<bool(const std::filesystem::path& folder)> after;
    };
    const std::vector<Case> cases = {
        {"read-only mount", [](const auto&) { return true; }, mountReadOnly},
        {"full disk",
         [](const auto& folder) {
             // The mount point has to exist first. mode=0700 is needed because a tmpfs is
             // otherwise open to all users, and the store refuses a folder that others can write.
             std::filesystem::create_directories(folder);
             return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0;
         },
         [](const auto& folder) {
             std::ofstream fill(folder / "fill", std::ios::binary);
             const std::string block(4096, 'x');
             // Each block is flushed so that a full disk stops the loop at once. 256k holds 64
             // blocks of 4096 bytes, and the store has taken some of that room already, so fewer
             // than 64 fit.
             while (fill.write(block.data(), block.size()) && fill.flush()) {}
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        const std::filesystem::path folder = scratch.path() / "Lumetor";
        if (!c.before(folder)) GTEST_SKIP() << "cannot mount for " << c.what << ": " << std::strerror(errno);
        ASSERT_NO_FATAL_FAILURE(fillStore(folder / kStoreName, documents()));
        if (!c.after(folder)) GTEST_SKIP() << "cannot mount for " << c.what << ": " << std::strerror(errno);
        {
            // The store is closed at the end of this block: an open file would keep the folder
            // busy and umount() would fail.
            LoggedStore logged(folder / kStoreName, documents());
            expectKeptButNotWritable(logged);
        }
        // Mounts can lie on top of one another at the same folder, and each umount() takes off
        // one. The loop ends when none is left and the call fails.
        while (::umount(folder.c_str()) == 0) {}
    }
}

TEST_F(PresetStoreAccessTest, AReadOnlyFileWithChangesLeftBesideItIsNotReadWithoutThem) {
    // A program that ended without folding its -wal file into the store, on a
    // folder that then became read-only: the file alone may be half updated.
    if (geteuid() != 0) GTEST_SKIP() << "needs root for the read-only mount";
    if (const std::string why = enterOwnMountNamespace(); !why.empty()) GTEST_SKIP() << why;
    const std::filesystem::path folder = scratch_.path() / "Lumetor";
    const std::filesystem::path left = scratch_.path() / "left";
    ASSERT_NO_FATAL_FAILURE(fillStore(left / kStoreName, documents()));
    {
        // This connection stays open while the files are copied. Closing the last one would fold
        // the -wal file into the store and delete it.
        RawDatabase raw(left / kStoreName);
        // Without automatic checkpoints the removal of "Receipts" stays in the -wal file, while
        // the main file still lists it.
        raw.exec("PRAGMA wal_autocheckpoint = 0; DELETE FROM UserConfig WHERE name = 'Receipts';");
        std::filesystem::create_directory(folder);
        for (const char* name : {kStoreName, "UserConfigCoreData.sqlite-wal"})
            std::filesystem::copy_file(left / name, folder / name);
    }
    ASSERT_GT(std::filesystem::file_size(folder / "UserConfigCoreData.sqlite-wal"), 0u);
    ASSERT_TRUE(mountReadOnly(folder)) << std::strerror(errno);

    LoggedStore logged(folder / kStoreName, documents());
    EXPECT_THAT(logged.store->storeFailure(), HasSubstr("cannot be used"));
    // Both names would show if the main file were read alone, one of them a preset that had
    // already been removed.
    EXPECT_THAT(namesOf(logged.store->getConfigurationInPaperSource(kFlatbedSource)), IsEmpty())
        << "not the presets of the file without the changes beside it";
    logged.store.reset();
    ::umount(folder.c_str());
}

TEST_F(PresetStoreAccessTest, TablesThatDoNotMatchTheFilesVersionAreMovedAsideForANewStore) {
    const std::filesystem::path file = scratch_.path() / kStoreName;
    std::string before;
    // The version number stays as fillStore() left it, while UISetting loses all columns but id.
    // Only a look at the tables themselves can tell that this file does not fit.
    ASSERT_NO_FATAL_FAILURE(
        before = filledStoreChangedBy(file, "DROP TABLE UISetting; CREATE TABLE UISetting (id INTEGER);"));

    LoggedStore logged(file, documents());
    UserConfigCoreData& store = *logged.store;
    EXPECT_THAT(store.storeFailure(), IsEmpty());
    EXPECT_TRUE(logged.logged("moved aside")) << ::testing::PrintToString(*logged.lines);
    EXPECT_TRUE(logged.logged("UISetting"));
    EXPECT_THAT(store.getConfigurationInPaperSource(kFlatbedSource), IsEmpty());
    EXPECT_TRUE(store.setUISetting(store.uiSettingInPaperSource(kFlatbedSource), kFlatbedSource));
    EXPECT_FALSE(store.failureToTell());
    std::vector<std::filesystem::path> aside = filesStartingWith(scratch_.path(), std::string(kStoreName) + ".");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(aside[0]) == before) << "the file moved aside was changed";
}

TEST_F(PresetStoreAccessTest, ASaveThatFailsIsToldOnceWithItsReason) {
    const std::filesystem::path file = scratch_.path() / kStoreName;
    LoggedStore logged(file, documents());
    UserConfigCoreData& store = *logged.store;
    ASSERT_TRUE(store.createUserConfigInPaperSource(kFlatbedSource, "first", 2, 100, 3, 0, 0, 0, 1, 1));
    EXPECT_FALSE(store.failureToTell()) << "nothing to tell while saves work";
    {
        // The trigger is added over a second connection. RAISE(ABORT) undoes the insert and passes
        // its text on as the error message, which is how a made-up reason can be looked for in the
        // notice.
        RawDatabase raw(file);
        raw.exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON UserConfig BEGIN SELECT RAISE(ABORT, 'the disk refused'); END;");
    }
    EXPECT_FALSE(store.createUserConfigInPaperSource(kFlatbedSource, "second", 2, 100, 3, 0, 0, 0, 1, 1));
    std::optional<std::string> told = store.failureToTell();
    ASSERT_TRUE(told);
    EXPECT_THAT(*told, HasSubstr("the disk refused"));
    EXPECT_FALSE(store.createUserConfigInPaperSource(kFlatbedSource, "third", 2, 100, 3, 0, 0, 0, 1, 1));
    EXPECT_FALSE(store.failureToTell());
}

}  // namespace
}  // namespace lumetor::scan
