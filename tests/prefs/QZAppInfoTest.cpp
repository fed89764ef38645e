/*
 * Checks a settings store that answers from values kept in an ini file and falls back to the
 * defaults handed to its constructor. Each test works on a file in its own temporary directory,
 * and several build a second QZAppInfo on the same path to see what a later run would read. A
 * named pipe in the file's place could block its reader for good, so that case runs in a forked
 * child with a time limit and reports back through its exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "QZAppInfo.h"
#include "WaitUntil.h"

namespace lumetor::prefs {

namespace {

class QZAppInfoTest : public ::testing::Test {
protected:
    // Covers a text, an integer, a boolean, a real number and a list, since each type has its own
    // outcome when read as text.
    QVariantMap defaults() const {
        return {{"QZNetORVANURL", QStringLiteral("https://example.com/")},
                {"TimerInterval", 3},
                {"ShowScanButton", true},
                {"Ratio", 2.5},
                {"Models", QStringList{"LM 525", "LM 600"}}};
    }
    QString path() const { return dir.filePath("Lumetor.ini"); }

    // GoogleTest builds a new fixture for each test, so no settings file carries over, and the
    // directory is deleted with the fixture.
    QTemporaryDir dir;
};

TEST_F(QZAppInfoTest, DefaultsAnswerWhatTheUserDidNotStore) {
    QZAppInfo info(defaults(), path());
    struct Row {
        const char* key;
        const char* text;
    };
    // A true boolean reads as "1", not "true". A list has no text form here and reads as empty,
    // just like a key that is absent.
    for (const Row& row :
         {Row{"QZNetORVANURL", "https://example.com/"}, Row{"TimerInterval", "3"}, Row{"ShowScanButton", "1"},
          Row{"Ratio", "2.5"}, Row{"Models", ""}, Row{"LastUsedPrinter", ""}}) {
        EXPECT_EQ(info.stringForKey(row.key), QString::fromUtf8(row.text)) << row.key;
    }
    EXPECT_TRUE(info.hasValueForKey("TimerInterval"));
    EXPECT_FALSE(info.hasValueForKey("LastUsedPrinter"));
    EXPECT_EQ(info.listForKey("Models").toStringList(), (QStringList{"LM 525", "LM 600"}));
    EXPECT_FALSE(info.listForKey("TimerInterval").isValid());
    EXPECT_FALSE(info.valueForKey("Missing").isValid());
}

TEST_F(QZAppInfoTest, StoredValuesOverrideDefaultsAndSurviveARestart) {
    {
        // The inner scope destroys this object before the second one is built.
        QZAppInfo info(defaults(), path());
        info.setIntValue(5, "TimerInterval");
        info.setBoolValue(false, "ShowScanButton");
        info.setString("10.0.0.5", "FavoriteIPAddress");
        EXPECT_EQ(info.stringForKey("TimerInterval"), "5");
        EXPECT_EQ(info.stringForKey("ShowScanButton"), "0");
        info.saveToDisk();
    }
    QZAppInfo again(defaults(), path());
    EXPECT_EQ(again.stringForKey("TimerInterval"), "5");
    EXPECT_EQ(again.stringForKey("ShowScanButton"), "0");
    EXPECT_EQ(again.stringForKey("FavoriteIPAddress"), "10.0.0.5");
}

TEST_F(QZAppInfoTest, NullArgumentsStoreNothing) {
    QZAppInfo info(defaults(), path());
    // QString() is null, which stores nothing; the empty but non-null text further down does count
    // as a stored value.
    info.setString(QString(), "LastUsedPrinter");
    info.setString("x", QString());
    info.setIntValue(1, QString());
    info.setBoolValue(true, QString());
    EXPECT_FALSE(info.hasValueForKey("LastUsedPrinter"));
    info.setString(QStringLiteral(""), "LastUsedPrinter");
    EXPECT_TRUE(info.hasValueForKey("LastUsedPrinter")) << "an empty text is a value";
}

TEST_F(QZAppInfoTest, EraseRemovesStoredValuesAndKeepsDefaults) {
    QZAppInfo info(defaults(), path());
    info.setString("__IPPrinter__VELMOR__", "LastUsedPrinter");
    info.setIntValue(1, "TimerInterval");
    // Saved first, so that the erase has stored values to remove. No save follows the erase:
    // removePersistentDomain() has to do the whole job.
    info.saveToDisk();
    info.removePersistentDomain();
    EXPECT_EQ(info.stringForKey("LastUsedPrinter"), "");
    EXPECT_EQ(info.stringForKey("TimerInterval"), "3");
    QZAppInfo again(defaults(), path());
    EXPECT_EQ(again.stringForKey("LastUsedPrinter"), "") << "the erase reached the disk";
}

// Long enough for a child that only opens a settings file, however loaded the machine.
constexpr std::chrono::seconds kChildPatience{20};

enum class ChildEnd { Passed, Failed, StillRunning };

// GoogleTest finds this overload through the enum's namespace and prints the word in a failed
// comparison.
void PrintTo(ChildEnd end, std::ostream* out) {
    *out << (end == ChildEnd::Passed ? "passed" : end == ChildEnd::Failed ? "failed" : "still running");
}

// Runs `work` in a child process, which is killed if it is still running after
// kChildPatience, so that a read that blocks cannot block the test.
ChildEnd inChild(const std::function<bool()>& work) {
    const pid_t child = fork();
    // _exit() skips the exit handlers and buffered output copied from the parent, and keeps the
    // child from going on into the remaining tests.
    if (child == 0) _exit(work() ? 0 : 1);
    int status = 0;
    // With WNOHANG, waitpid() returns 0 while the child runs and its pid once it has ended, which
    // is also when status is filled in.
    const bool ended = testing::waitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, kChildPatience);
    if (!ended) {
        kill(child, SIGKILL);
        // Reaps the killed child, which would otherwise stay behind as a zombie.
        waitpid(child, &status, 0);
        return ChildEnd::StillRunning;
    }
    // The exit code means something only after a normal exit, so a child ended by a signal counts
    // as Failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ChildEnd::Passed : ChildEnd::Failed;
}

bool isFifo(const QString& path) {
    struct stat info {};
    // lstat() looks at the entry itself without opening it, so it cannot block on a pipe and does
    // not follow a link.
    return lstat(path.toLocal8Bit().constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST_F(QZAppInfoTest, ASettingsFileThatIsNoRegularFileIsNotReadNorReplaced) {
    // At the program's own path too, which is found before the file is opened.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Lumetor"));
    const QString standard = dir.filePath("Lumetor/Lumetor.ini");
    // Set before the fork, so the child inherits it.
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1), 0);
    // The first pipe stays in place during the second pass, so the standard path is looked up with
    // both files blocked.
    for (const QString& fifo : {path(), standard}) {
        SCOPED_TRACE(fifo.toStdString());
        ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        const bool standardPath = fifo == standard;
        EXPECT_EQ(inChild([&] {
                      if (standardPath && QZAppInfo::standardSettingsPath() != standard) return false;
                      QZAppInfo info(defaults(), standardPath ? QZAppInfo::standardSettingsPath() : fifo);
                      info.setIntValue(5, "TimerInterval");
                      info.saveToDisk();
                      // The writing object still answers 5, while a new one on the same path gets
                      // the default 3.
                      return info.stringForKey("TimerInterval") == "5" &&
                             QZAppInfo(defaults(), fifo).stringForKey("TimerInterval") == "3";
                  }),
                  ChildEnd::Passed);
        EXPECT_TRUE(isFifo(fifo)) << "what is in the way is left as it is";
    }
    // QSettings reads both, $XDG_CONFIG_HOME/Lumetor.ini being the organization's file.
    ASSERT_TRUE(QFile::remove(standard) && QFile::remove(path()));
    // Both pipes are gone by now, so QSettings can open its files and name the path to compare
    // with.
    EXPECT_EQ(QZAppInfo::standardSettingsPath(),
              QSettings(QSettings::IniFormat, QSettings::UserScope, "Lumetor", "Lumetor").fileName());
}

TEST_F(QZAppInfoTest, ASettingsFileLargerThanOneOfOursIsNotReadNorReplaced) {
    struct Case {
        const char* what;
        std::size_t bytes;
        const char* timerInterval;  // as read back
    };
    // TimerInterval comes before the padding, so a reader that took in only the beginning of an
    // oversized file would answer 5 instead of the default 3.
    const std::string start = "[General]\nTimerInterval=5\nPadding=";
    const std::vector<Case> cases = {
        {"at the bound", QZAppInfo::kMaxFileBytes, "5"},
        {"past the bound", QZAppInfo::kMaxFileBytes + 1, "3"},
        {"a 50 MB value", 50u << 20, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream file(path().toStdString(), std::ios::binary | std::ios::trunc);
            // The padding makes the file exactly c.bytes long: start has 34 characters and the
            // newline is one more, so 52428800 bytes need 52428765 times 'x'.
            file << start << std::string(c.bytes - start.size() - 1, 'x') << '\n';
        }
        QZAppInfo info(defaults(), path());
        EXPECT_EQ(info.stringForKey("TimerInterval"), c.timerInterval);
        // The file at the bound was accepted, so the checks for a refused file do not apply to it.
        if (c.timerInterval[0] == '5') continue;
        info.setString("10.0.0.5", "FavoriteIPAddress");
        info.saveToDisk();
        EXPECT_EQ(info.stringForKey("FavoriteIPAddress"), "10.0.0.5") << "kept for this run";
        EXPECT_EQ(QFileInfo(path()).size(), qint64(c.bytes)) << "the file is left as it is";
    }
}

TEST_F(QZAppInfoTest, WithoutDefaultsEveryKeyReadsEmpty) {
    QZAppInfo info({}, path());
    EXPECT_EQ(info.stringForKey("TimerInterval"), "");
    EXPECT_EQ(info.stringForKey("TimerInterval").toDouble(), 0.0);
}

}  // namespace

}  // namespace lumetor::prefs
