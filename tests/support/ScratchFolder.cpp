/*
 * Makes a uniquely named folder and deletes it with its contents at the end; an empty path_ marks
 * a failed creation, for which nothing is deleted.
 */
#include "ScratchFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace lumetor::testing {

ScratchFolder::ScratchFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "lumetor-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real name only after the
    // call.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace lumetor::testing
