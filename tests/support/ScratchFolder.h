#pragma once
// A private folder for one test's files, made under $TMPDIR and removed with
// everything in it when the test is done.

#include <filesystem>

namespace lumetor::testing {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const;

private:
    std::filesystem::path path_;
};

}  // namespace lumetor::testing
