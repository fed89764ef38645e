// Where the presets store and the default save folder are found.
#include "PresetStoreLocation.h"
#include "PresetTestSupport.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lumetor::scan {
namespace {

using lumetor::testing::ScratchFolder;
using presets_test::writeFile;

// Tells a variable that is not set (null) from one set to empty text, because the data folder has
// to fall back in both cases.
void setOrClear(const char* variable, const char* value) {
    if (value) {
        setenv(variable, value, 1);
    } else {
        unsetenv(variable);
    }
}

TEST(PresetStoreLocationTest, DataFolderFollowsXdgDataHomeWhenItIsAnAbsolutePath) {
    struct Case {
        const char* dataHome;
        std::filesystem::path expected;
    };
    // Only the absolute path is followed. Unset, empty and relative values lead to .local/share
    // under the home folder.
    const std::vector<Case> cases = {
        {"/srv/data", "/srv/data/Lumetor"},
        {nullptr, "/home/tester/.local/share/Lumetor"},
        {"", "/home/tester/.local/share/Lumetor"},
        {"relative/data", "/home/tester/.local/share/Lumetor"},
    };
    setenv("HOME", "/home/tester", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        setOrClear("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(applicationDataDir(), c.expected);
    }
}

TEST(PresetStoreLocationTest, DocumentsFolderComesFromUserDirsOrDefaultsToHomeDocuments) {
    struct Case {
        const char* userDirs;  // null: no user-dirs.dirs
        std::string expected;  // under the scratch home unless absolute
    };
    // A value counts only if it is quoted and either absolute or starting with $HOME; otherwise
    // the result is Documents. The last row has a longer key that merely begins like the right
    // one. "$HOME" alone means the home folder itself.
    const std::vector<Case> cases = {
        {nullptr, "Documents"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "Dokumente"},
        {"# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"/data/papers\"\n", "/data/papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", ""},
        {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", "Documents"},
        {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", "Documents"},
        {"XDG_DOCUMENTS_DIRS=\"$HOME/other\"\n", "Documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userDirs ? c.userDirs : "(none)");
        // A new home for each case, so no user-dirs.dirs is left over from the one before.
        ScratchFolder home;
        setenv("HOME", home.path().c_str(), 1);
        // With this variable unset, the file is looked for in .config under the home folder.
        unsetenv("XDG_CONFIG_HOME");
        if (c.userDirs) {
            std::filesystem::create_directories(home.path() / ".config");
            writeFile(home.path() / ".config" / "user-dirs.dirs", c.userDirs);
        }
        std::filesystem::path expected = home.path();
        // "/data/papers" replaces the home path, "Dokumente" is appended to it, and empty text
        // leaves it as it is.
        if (c.expected.starts_with("/")) {
            expected = c.expected;
        } else if (!c.expected.empty()) {
            expected /= c.expected;
        }
        EXPECT_EQ(userDocumentsDir(), expected);
    }
}

}  // namespace
}  // namespace lumetor::scan
