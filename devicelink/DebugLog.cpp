// The debug log. Logging is on while the switch file exists; each line opens the
// log file, is written with a single write(2) and closes it again, so a user can
// switch logging on and off, or move the file away, between any two lines.
//
// The shared /tmp is writable by every local user, so the log file is opened
// without following symlinks, never chmod-ed, created 0600, and refused unless it
// is a regular file owned by this user. A refused or failed open switches the
// log to stderr for the rest of the process.
//
// gDebugFile is shared by every thread and there is no lock: it only ever moves
// between null, stderr and a stream left by DebugStart, by atomic exchanges, so
// exactly one thread owns (and closes) any stream it took.

#include "DebugLog.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include "DebugLogInternal.h"

FILE* gDebugFile = nullptr;

namespace {

constexpr size_t kPathCapacity = 1024;
constexpr mode_t kLogFileMode = 0600;
// Lines up to this size are formatted on the stack; longer ones on the heap.
constexpr size_t kStackLineCapacity = 1024;

char kSwitchPath[kPathCapacity] = "/tmp/KMZDebug";
char kDebugLogPath[kPathCapacity] = "/tmp/KMZLog.log";

FILE* currentStream() { return __atomic_load_n(&gDebugFile, __ATOMIC_ACQUIRE); }

// Replaces `expected` by `desired`; false when another thread changed it first.
bool exchangeStream(FILE* expected, FILE* desired) {
    return __atomic_compare_exchange_n(&gDebugFile, &expected, desired, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
}

// Only a switch file of this user counts, so another user cannot turn our log on.
bool switchFileExists() {
    struct stat info;
    return lstat(kSwitchPath, &info) == 0 && info.st_uid == geteuid();
}

// The log file, opened for one line; -1 with errno set when it cannot be used.
int openLogFile() {
    // O_NONBLOCK: a FIFO planted at the path must not block the caller.
    int fd = open(kDebugLogPath, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kLogFileMode);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

void writeAll(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t written = write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;  // write errors are ignored, as formatting errors are
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}

// From now on every line goes to stderr; the first thread to get here says so.
void switchToStderr(int openError) {
    if (!exchangeStream(nullptr, stderr)) return;
    char report[256];
    int length =
        snprintf(report, sizeof report, "DEBUG: Unable to open debug log for writing, switching to stderr: %s\n",
                 strerror(openError));
    if (length > 0) writeAll(STDERR_FILENO, report, static_cast<size_t>(length));
}

// "MM/DD/YYYY hh:mm:ss.uuuu (pid) "; 0 when the clock cannot be read (no prefix).
int formatPrefix(char* buffer, size_t capacity) {
    struct timeval now;
    if (gettimeofday(&now, nullptr) != 0) return 0;
    time_t seconds = now.tv_sec;
    struct tm local;
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    int length = snprintf(buffer, capacity, "%2.2d/%2.2d/%2.2d %2.2d:%2.2d:%2.2d.%4.4d (%d) ", local.tm_mon + 1,
                          local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                          static_cast<int>(now.tv_usec), static_cast<int>(getpid()));
    return length > 0 ? length : 0;
}

// Formats prefix, message and newline into one buffer and writes it at once.
void writeLine(int fd, const char* format, va_list arguments) {
    char stackLine[kStackLineCapacity];
    int prefixLength = formatPrefix(stackLine, sizeof stackLine);

    va_list measure;
    va_copy(measure, arguments);
    int messageLength = vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (messageLength < 0) messageLength = 0;

    size_t lineLength = static_cast<size_t>(prefixLength) + static_cast<size_t>(messageLength) + 1;
    char* line = stackLine;
    if (lineLength + 1 > sizeof stackLine) {
        line = static_cast<char*>(malloc(lineLength + 1));
        if (line == nullptr) return;
        memcpy(line, stackLine, static_cast<size_t>(prefixLength));
    }
    vsnprintf(line + prefixLength, static_cast<size_t>(messageLength) + 1, format, arguments);
    line[lineLength - 1] = '\n';
    writeAll(fd, line, lineLength);
    if (line != stackLine) free(line);
}

// The descriptor this line goes to: stderr once latched, a stream DebugStart left
// (taken over, closed by the caller), or the log file opened for this line.
// -1 when logging is off.
int lineDescriptor(FILE** takenStream, int* ownFd) {
    FILE* stream = currentStream();
    if (stream == stderr) return STDERR_FILENO;
    if (stream != nullptr && exchangeStream(stream, nullptr)) {
        *takenStream = stream;
        return fileno(stream);
    }
    if (currentStream() == stderr) return STDERR_FILENO;
    if (!switchFileExists()) return -1;
    *ownFd = openLogFile();
    if (*ownFd >= 0) return *ownFd;
    switchToStderr(errno);
    return STDERR_FILENO;
}

}  // namespace

namespace lumetor::zentrel {

bool setDebugLogPaths(const char* switchPath, const char* logPath) {
    if (switchPath == nullptr || logPath == nullptr || strlen(switchPath) >= kPathCapacity ||
        strlen(logPath) >= kPathCapacity) {
        return false;
    }
    strcpy(kSwitchPath, switchPath);
    strcpy(kDebugLogPath, logPath);
    return true;
}

}  // namespace lumetor::zentrel

extern "C" {

void DebugStart(void) {
    if (currentStream() != nullptr) return;
    if (!switchFileExists()) return;
    int fd = openLogFile();
    if (fd < 0) {
        switchToStderr(errno);
        return;
    }
    FILE* stream = fdopen(fd, "a");
    if (stream == nullptr) {
        int error = errno;
        close(fd);
        switchToStderr(error);
        return;
    }
    setvbuf(stream, nullptr, _IONBF, 0);
    if (!exchangeStream(nullptr, stream)) fclose(stream);
}

void DebugEnd(void) {
    FILE* stream = currentStream();
    if (stream == nullptr || stream == stderr) return;
    if (exchangeStream(stream, nullptr)) fclose(stream);
}

void writeDebugLog(const char* format, ...) {
    if (format == nullptr) return;
    FILE* takenStream = nullptr;
    int ownFd = -1;
    int fd = lineDescriptor(&takenStream, &ownFd);
    if (fd < 0) return;

    va_list arguments;
    va_start(arguments, format);
    writeLine(fd, format, arguments);
    va_end(arguments);

    if (takenStream != nullptr) fclose(takenStream);
    if (ownFd >= 0) close(ownFd);
}

}  // extern "C"
