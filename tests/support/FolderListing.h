#pragma once
// What a test folder holds, for checks on the files a run left behind.

#include <filesystem>
#include <string>
#include <vector>

namespace lumetor::testing {

// The names of the entries directly in `folder`, hidden ones too, sorted;
// empty when the folder cannot be read.
std::vector<std::string> sortedFileNames(const std::filesystem::path& folder);

}  // namespace lumetor::testing
