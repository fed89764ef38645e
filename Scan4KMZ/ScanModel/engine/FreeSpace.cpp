/*
 * Computes the free space of a path's file system with statvfs.
 */
#include "FreeSpace.h"

#include <sys/statvfs.h>

namespace lumetor::scan {

namespace {
constexpr double kBytesPerMegabyte = 1048576.0;
}

double freeSpaceStorageInMegas(const std::string& path) {
    struct statvfs fs {};
    if (path.empty() || statvfs(path.c_str(), &fs) != 0) return 0;
    // Multiplying as doubles keeps a large block count from overflowing.
    return static_cast<double>(fs.f_frsize) * static_cast<double>(fs.f_bavail) / kBytesPerMegabyte;
}

}  // namespace lumetor::scan
