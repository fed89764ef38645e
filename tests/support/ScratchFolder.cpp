#include "ScratchFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace lumetor::testing {

ScratchFolder::ScratchFolder() {
    // temp_directory_path() honours TMPDIR; mkdtemp makes the folder ours alone.
    std::string pattern = (std::filesystem::temp_directory_path() / "lumetor-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder under " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::filesystem::path& ScratchFolder::path() const { return path_; }

}  // namespace lumetor::testing
