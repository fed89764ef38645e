#pragma once
// A private folder for one test: made with mkdtemp under $TMPDIR (or /tmp),
// removed with everything in it when the object goes.

#include <filesystem>

namespace lumetor::testing {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace lumetor::testing
