/*
 * Reads the names directly inside a folder and sorts them, because directory iteration promises no
 * order.
 */
#include "FolderListing.h"

#include <algorithm>
#include <system_error>

namespace lumetor::testing {

std::vector<std::string> sortedFileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    // Given an error code, the iterator of an unreadable folder starts at the end, so the loop
    // adds nothing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lumetor::testing
