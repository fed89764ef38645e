/*
 * Makes the store's folder and file if needed and yields the path to open, or a reason for
 * refusing. The folder's parent is resolved first, then the folder itself is opened without
 * following a link, and the file is created and examined relative to that open descriptor. Both
 * file calls therefore act on the very folder that was judged, even if its path is changed
 * meanwhile.
 */
#include "PresetStoreFolder.h"

#include "PresetStoreLocation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace lumetor::scan {

namespace {

constexpr mode_t kStoreFileMode = 0600;

struct ClosedOnExit {
    int fd;
    ~ClosedOnExit() {
        if (fd >= 0) ::close(fd);
    }
};

std::string failed(const std::filesystem::path& path, const std::string& why) { return path.string() + ": " + why; }

// The folder as it is found, without following it should it be a link; -1 with `error` set when refused.
int openOwnFolder(const std::filesystem::path& folder, std::string& error) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        error = failed(folder, std::strerror(errno));
        return -1;
    }
    if (S_ISLNK(info.st_mode)) {
        error = failed(folder, "is a symbolic link");
        return -1;
    }
    // O_NOFOLLOW covers a link put in place after the lstat above, and fstat describes the folder
    // actually opened, so the owner and mode below are read from the descriptor.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        // The message is taken before close, which may change errno.
        error = failed(folder, std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return -1;
    }
    std::string refused;
    if (info.st_uid != ::geteuid())
        refused = "belongs to another user";
    else if (info.st_mode & S_IWOTH)
        refused = "can be written by other users";
    if (!refused.empty()) {
        ::close(fd);
        error = failed(folder, refused);
        return -1;
    }
    return fd;
}

}  // namespace

bool prepareStoreFile(const std::filesystem::path& file, std::filesystem::path& resolved, std::string& error) {
    std::error_code noPath;
    // Made absolute first, so that a bare file name still has a parent folder to work on.
    const std::filesystem::path absolute = std::filesystem::absolute(file, noPath);
    if (noPath) {
        error = failed(file, noPath.message());
        return false;
    }
    const std::filesystem::path folder = absolute.parent_path();
    if (!makePrivateFolder(folder, error)) return false;

    const std::unique_ptr<char, decltype(&std::free)> above(::realpath(folder.parent_path().c_str(), nullptr),
                                                            &std::free);
    if (!above) {
        error = failed(folder.parent_path(), std::strerror(errno));
        return false;
    }
    // The folder's own name is put back unresolved, so that a link there is still noticed. With
    // /home linked to /var/home, /home/u/Lumetor becomes /var/home/u/Lumetor.
    const std::filesystem::path ownFolder = std::filesystem::path(above.get()) / folder.filename();
    const ClosedOnExit folderFd{openOwnFolder(ownFolder, error)};
    if (folderFd.fd < 0) return false;

    const std::string name = absolute.filename().string();
    // Made here, not by SQLite, so that the file is the user's alone from the start.
    const int made =
        ::openat(folderFd.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kStoreFileMode);
    // O_EXCL makes the call fail when the file already exists, which is no error here; the code is
    // kept because the calls below can overwrite errno.
    const int makeError = errno;
    if (made >= 0) ::close(made);
    struct stat info {};
    if (::fstatat(folderFd.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        // If the file could neither be made nor found, the first error tells the cause, such as a
        // folder without write permission, where the second would only say that the file is
        // missing.
        error = failed(ownFolder / name, std::strerror(made < 0 ? makeError : errno));
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        error = failed(ownFolder / name, "is a symbolic link");
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = failed(ownFolder / name, "is not a regular file");
        return false;
    }
    resolved = ownFolder / name;
    return true;
}

}  // namespace lumetor::scan
