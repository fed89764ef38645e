// The debug log: line format, the switch file, the stderr fall-back, the hex
// dump, the refusal of unsafe log paths and whole lines from many threads.
// Each test points the log at a folder of its own.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DebugLog.h"
#include "TempDebugLog.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Used only in checks that run as root, because giving a file away with chown needs that right.
constexpr uid_t kOtherUser = 65534;
// "MM/DD/YYYY hh:mm:ss.uuuu (pid) ": microseconds printed with at least four digits.
const std::string kPrefixPattern = R"(\d{2}/\d{2}/\d{4} \d{2}:\d{2}:\d{2}\.\d{4,6} \()";

std::string readFile(const fs::path& path) { return TempDebugLog::readFile(path); }
std::vector<std::string> linesOf(const std::string& text) { return TempDebugLog::linesOf(text); }
std::string messageOf(const std::string& line) { return TempDebugLog::messageOf(line); }

// exitCode stays -1 when no pipe could be made, and is -1 again when a signal ended the child, so
// a test that expects 0 fails in both cases.
struct ChildResult {
    int exitCode = -1;
    std::string standardError;
};

// Runs body in a child process with its stderr captured: the stderr fall-back
// lasts for the rest of a process, so it must not reach this one.
ChildResult runInChild(const std::function<int()>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    // Output still buffered here would be copied into the child by fork and could then be written
    // twice.
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // After this, descriptor 2 is the child's write end, so the two original pipe descriptors
        // can be closed without losing the capture.
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // _exit skips exit handlers and static destructors, so the child neither runs on into the
        // rest of the test program nor cleans up things the parent still uses.
        _exit(body());
    }
    // The parent has to give up its own write end: while it is open, the read loop below would
    // never see end-of-file.
    close(pipeEnds[1]);
    ChildResult result;
    char buffer[4096];
    // The pipe is drained before waitpid. The other way round, a child that filled the pipe would
    // block on its write while the parent waited for it to end.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.standardError.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class DebugLogTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes through a log
    // that is not ready.
    void SetUp() override { ASSERT_TRUE(log_.ready); }

    void switchOn() const { log_.switchOn(); }
    void switchOff() const { log_.switchOff(); }
    std::string log() const { return log_.text(); }

    TempDebugLog log_;
    // These references are bound to members of log_, and members are initialised in order of
    // declaration, so log_ has to stay above them.
    const fs::path& folder_ = log_.folder;
    const fs::path& switchFile_ = log_.switchFile;
    const fs::path& logFile_ = log_.logFile;
};

TEST_F(DebugLogTest, WritesNothingWithoutTheSwitchFile) {
    writeDebugLog("Network: Close Server\n");
    EXPECT_FALSE(fs::exists(logFile_));
    EXPECT_EQ(gDebugFile, nullptr);
}

TEST_F(DebugLogTest, LineHasDateTimeAndProcessPrefixAndAlwaysANewline) {
    switchOn();
    std::time_t now = std::time(nullptr);
    writeDebugLog("Network: Close Server\n");
    writeDebugLog("value %d and %s", 42, "text");

    std::string text = log();
    // The first message brings its own newline and still gets the one the log adds, hence two
    // here; the second message brings none and ends in just one.
    std::regex expected("^" + kPrefixPattern + std::to_string(getpid()) + R"(\) Network: Close Server\n\n)" +
                        kPrefixPattern + std::to_string(getpid()) + R"(\) value 42 and text\n$)");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;

    // Month first, then day, then the four-digit year, in local time.
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%m/%d/%Y", &local);
    // "MM/DD/YYYY" is ten characters long, which is also why the 16-byte buffer above is large
    // enough.
    EXPECT_EQ(text.substr(0, 10), date);

    struct stat info {};
    ASSERT_EQ(stat(logFile_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "never readable or writable by others";
    EXPECT_EQ(gDebugFile, nullptr) << "the file is closed after every line";
}

TEST_F(DebugLogTest, SwitchFileTurnsLoggingOnAndOffBetweenLines) {
    switchOn();
    writeDebugLog("one");
    // Nothing is restarted between the lines: the switch file is looked for again at each one, so
    // "two" is dropped and not kept for later.
    switchOff();
    writeDebugLog("two");
    switchOn();
    writeDebugLog("three");
    auto lines = linesOf(log());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(messageOf(lines[0]), "one");
    EXPECT_EQ(messageOf(lines[1]), "three");
}

TEST_F(DebugLogTest, KeepsTheModeOfAnExistingLogFile) {
    std::ofstream(logFile_) << "earlier\n";
    // The mode differs from the 0600 a new log gets, so finding 0644 afterwards shows that the
    // mode is set at creation and not at every open.
    ASSERT_EQ(chmod(logFile_.c_str(), 0644), 0);
    switchOn();
    writeDebugLog("appended");
    struct stat info {};
    ASSERT_EQ(stat(logFile_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    auto lines = linesOf(log());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_EQ(messageOf(lines[1]), "appended");
}

TEST_F(DebugLogTest, LongMessageStaysOneLine) {
    switchOn();
    // Long enough to overrun a line buffer of a few kilobytes, which would cut the message or
    // split it in two.
    std::string message(5000, 'x');
    writeDebugLog("%s", message.c_str());
    auto lines = linesOf(log());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(messageOf(lines[0]), message);
}

TEST_F(DebugLogTest, TraceBufferWritesTenBytesALineThenOneByteALine) {
    switchOn();
    std::vector<uint8_t> bytes(25);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0xEC + i);  // ec .. ff, then 00 .. 04
    struct Case {
        uint16_t length;
        std::vector<std::string> messages;
    };
    // Full rows of ten come first, and each byte left over gets a line of its own with a leading
    // comma: 25 bytes give two rows and five single lines, while 7 bytes fill no row and give
    // seven single lines.
    const Case cases[] = {
        {25, {"ec,ed,ee,ef,f0,f1,f2,f3,f4,f5", "f6,f7,f8,f9,fa,fb,fc,fd,fe,ff", ",00", ",01", ",02", ",03", ",04"}},
        {7, {",ec", ",ed", ",ee", ",ef", ",f0", ",f1", ",f2"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Starting each case without a log file means that only its own lines are counted.
        fs::remove(logFile_);
        TraceBuffer(bytes.data(), c.length);
        std::vector<std::string> messages;
        // With length 0 nothing is logged, so the file may not exist and must not be read.
        for (const auto& line : linesOf(fs::exists(logFile_) ? log() : "")) messages.push_back(messageOf(line));
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(DebugLogTest, DebugStartOpensAStreamThatTheNextLineUsesAndCloses) {
    DebugStart();
    EXPECT_EQ(gDebugFile, nullptr) << "no switch file, no stream";
    switchOn();
    DebugStart();
    ASSERT_NE(gDebugFile, nullptr);
    EXPECT_NE(gDebugFile, stderr);
    writeDebugLog("through the started stream");
    EXPECT_EQ(gDebugFile, nullptr);
    // A start followed directly by an end opens and closes the stream without adding text, so the
    // log below still holds one line.
    DebugStart();
    DebugEnd();
    EXPECT_EQ(gDebugFile, nullptr);
    auto lines = linesOf(log());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(messageOf(lines[0]), "through the started stream");
}

TEST_F(DebugLogTest, FailedOpenSwitchesToStderrForTheRestOfTheProcess) {
    // A directory cannot be opened for writing even by root, whom a file mode would not stop.
    fs::create_directory(logFile_);  // a folder where the file should be: the open fails
    switchOn();
    auto child = runInChild([&] {
        writeDebugLog("first line");
        // Once the fall-back is in force the switch file no longer counts: the second and third
        // lines must still appear after it is gone.
        fs::remove(switchFile_);
        writeDebugLog("second line");
        DebugEnd();  // never closes stderr
        writeDebugLog("third line");
        // Expectations that fail in the child would not reach this process, so the state of
        // gDebugFile travels back as the exit code.
        return gDebugFile == stderr ? 0 : 1;
    });
    EXPECT_EQ(child.exitCode, 0);
    auto lines = linesOf(child.standardError);
    // One notice and three messages: the notice is printed at the switch and not again for later
    // lines.
    ASSERT_EQ(lines.size(), 4u) << child.standardError;
    EXPECT_THAT(lines[0], HasSubstr("DEBUG: Unable to open debug log for writing, switching to stderr"));
    EXPECT_EQ(messageOf(lines[1]), "first line");
    EXPECT_EQ(messageOf(lines[2]), "second line");
    EXPECT_EQ(messageOf(lines[3]), "third line");
}

// A path planted by someone else is never written through.
TEST_F(DebugLogTest, RefusesALogPathThatIsNotOurOwnRegularFile) {
    const fs::path target = folder_ / "someone-elses-file";
    struct Case {
        const char* name;
        bool needsRoot;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"symlink", false, [&] { fs::create_symlink(target, logFile_); }},
        {"fifo", false, [&] { mkfifo(logFile_.c_str(), 0600); }},
        {"file of another user", true,
         [&] {
             fs::copy_file(target, logFile_);
             [[maybe_unused]] int changed = chown(logFile_.c_str(), kOtherUser, kOtherUser);
         }},
    };
    switchOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only root can give a file to another user. Without that right this row is skipped and
        // the others still run.
        if (c.needsRoot && geteuid() != 0) continue;
        // Removing a symlink takes away the link and not the file it points to.
        fs::remove(logFile_);
        // Written before the plant, because one case copies this file into the log's place, and
        // afresh each time so that a row cannot inherit another's damage.
        std::ofstream(target) << "untouched\n";
        c.plant();
        // A refused path switches logging to stderr for good, so each case gets a process of its
        // own.
        auto child = runInChild([] {
            writeDebugLog("planted");
            return 0;
        });
        EXPECT_EQ(child.exitCode, 0);
        EXPECT_THAT(child.standardError, HasSubstr("switching to stderr"));
        EXPECT_THAT(child.standardError, HasSubstr(") planted"));
        EXPECT_EQ(readFile(target), "untouched\n");
        // symlink_status does not follow links, so only the copied file gets here. Reading a fifo
        // that has no writer would block.
        if (fs::is_regular_file(fs::symlink_status(logFile_))) {
            EXPECT_EQ(readFile(logFile_), "untouched\n");
        }
    }
}

TEST_F(DebugLogTest, SwitchFileOfAnotherUserIsIgnored) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    switchOn();
    // The file still exists, so the missing log must come from the check of its owner.
    ASSERT_EQ(chown(switchFile_.c_str(), kOtherUser, kOtherUser), 0);
    writeDebugLog("not logged");
    EXPECT_FALSE(fs::exists(logFile_));
}

TEST_F(DebugLogTest, LinesFromEightThreadsStayWhole) {
    constexpr int kThreads = 8;
    constexpr int kLinesEach = 300;
    switchOn();
    // Makes each line long enough that pieces written separately by several threads would be
    // likely to mix.
    const std::string padding(200, '.');
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        writers.emplace_back([&, t] {
            for (int i = 0; i < kLinesEach; ++i) writeDebugLog("thread %d line %d %s end", t, i, padding.c_str());
        });
    }
    for (auto& writer : writers) writer.join();

    auto lines = linesOf(log());
    ASSERT_EQ(lines.size(), size_t(kThreads * kLinesEach));
    // The pattern has to match the line from end to end, so text from another thread inside it
    // fails. A single digit is enough for thread numbers 0 to 7.
    std::regex whole("^" + kPrefixPattern + std::to_string(getpid()) + R"(\) thread (\d) line (\d+) \.{200} end$)");
    std::set<std::pair<int, int>> seen;
    for (const auto& line : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
        seen.insert({std::stoi(match[1]), std::stoi(match[2])});
    }
    // There are 8 * 300 = 2400 lines and as many different pairs, so no line was lost and none was
    // written twice.
    EXPECT_EQ(seen.size(), size_t(kThreads * kLinesEach));
}

}  // namespace
