// The process's private folder for scan scratch files: where it is made, and
// that it goes at exit with whatever scratch files are still in it.
#include "TemporaryFolder.h"

#include "FolderListing.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace lumetor::imaging {
namespace {

// Exit codes of the child process that makes the folder.
constexpr int kChildDone = 0;
constexpr int kChildFoundAnOlderFolder = 2;
constexpr int kChildFolderNotPrivate = 3;
constexpr int kChildCannotWrite = 4;

TEST(TemporaryFolderTest, AScratchFileLeftInTheFolderGoesWithItAtExit) {
    testing::ScratchFolder base;
    ASSERT_FALSE(base.path().empty());
    // A process of its own, made before this one asked for its folder: the
    // folder is made once per process and removed when that process exits.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("TMPDIR", base.path().c_str(), 1);
        const std::string& folder = privateTemporaryFolder();
        if (folder.rfind(base.path().string() + "/lumetor-", 0) != 0) _exit(kChildFoundAnOlderFolder);
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0 || (st.st_mode & 0777) != 0700) _exit(kChildFolderNotPrivate);
        // What a preview or a page that never ended would leave.
        for (const char* name : {"ScanPreview.raw", "tempscan001.jpg"}) {
            if (!(std::ofstream(folder + name) << "rows")) _exit(kChildCannotWrite);
        }
        std::exit(kChildDone);  // runs the exit handlers, as the program's end does
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kChildDone);
    EXPECT_EQ(testing::sortedFileNames(base.path()), std::vector<std::string>{})
        << "the private folder and its scratch files stay behind after exit";
}

}  // namespace
}  // namespace lumetor::imaging
