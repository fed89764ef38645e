#pragma once

#include <functional>
#include <string>

namespace lumetor::scan {

// Free megabytes a normal user can still write on the file system of a path.
using FreeSpaceSource = std::function<double(const std::string& path)>;

// statvfs: the blocks available to unprivileged users; 0 when the file system
// cannot be examined.
double freeSpaceStorageInMegas(const std::string& path);

}  // namespace lumetor::scan
