#include "ScanFileMove.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumetor::scan {

namespace {

constexpr unsigned kMaxNameTries = 10'000;
constexpr std::size_t kCopyChunkBytes = 1 << 20;
constexpr char kHiddenSuffix[] = ".partXXXXXX";

// rename that refuses to replace; where the file system has no such rename, a
// hard link does the same (it fails on a taken name) for regular files.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    unlink(from.c_str());
    return 0;
}

// Renames `from` to the first free name from `firstNumber` on.
ScanFileMoveResult renameToFreeName(const std::string& from, const ScanFileName& name, unsigned firstNumber) {
    ScanFileMoveResult result;
    for (unsigned n = firstNumber; n < firstNumber + kMaxNameTries; ++n) {
        const std::string target = name.pathWithNumber(n);
        const int error = renameNoReplace(from, target);
        if (error == 0) {
            result.moved = true;
            result.path = target;
            return result;
        }
        if (error != EEXIST) {
            result.error = error;
            return result;
        }
    }
    result.error = EEXIST;
    return result;
}

bool writeAll(int fd, const uint8_t* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies `source` into a new hidden file of the save folder, flushed to disk;
// the hidden path, or an errno.
int copyToHiddenFile(const std::string& source, const ScanFileName& name, std::string& hidden) {
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    std::string pattern = (std::filesystem::path(name.folder) / ("." + name.base + kHiddenSuffix)).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int out = mkostemp(buffer.data(), O_CLOEXEC);
    if (out < 0) {
        const int error = errno;
        close(in);
        return error;
    }
    hidden = buffer.data();
    // The copy gets the mode the temporary file was made with, as a rename would keep it.
    struct stat sourceStat {};
    if (fstat(in, &sourceStat) == 0) fchmod(out, sourceStat.st_mode & 0777);
    std::vector<uint8_t> chunk(kCopyChunkBytes);
    int error = 0;
    for (;;) {
        const ssize_t n = read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) break;
        if (!writeAll(out, chunk.data(), static_cast<std::size_t>(n))) {
            error = errno ? errno : EIO;
            break;
        }
    }
    if (error == 0 && fsync(out) != 0) error = errno;
    if (close(out) != 0 && error == 0) error = errno;
    close(in);
    if (error != 0) unlink(hidden.c_str());
    return error;
}

}  // namespace

ScanFileMoveResult moveScanFile(const std::string& source, const ScanFileName& name, unsigned firstNumber) {
    ScanFileMoveResult result = renameToFreeName(source, name, firstNumber);
    if (result.moved || result.error != EXDEV) return result;
    std::string hidden;
    const int copyError = copyToHiddenFile(source, name, hidden);
    if (copyError != 0) {
        result.error = copyError;
        return result;
    }
    result = renameToFreeName(hidden, name, firstNumber);
    if (!result.moved) {
        unlink(hidden.c_str());
        return result;
    }
    unlink(source.c_str());
    return result;
}

}  // namespace lumetor::scan
