/*
 * Makes one scratch directory per process on the first call and returns the same path from then
 * on; threads racing on that first call wait until the directory is ready.
 */
#include "TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace lumetor::imaging {

namespace {

std::string gFolder;

void removeFolder() {
    std::error_code ignored;
    if (!gFolder.empty()) std::filesystem::remove_all(gFolder, ignored);
}

}  // namespace

const std::string& privateTemporaryFolder() {
    static std::once_flag made;
    // A failed mkdtemp still counts as the one run, so the path then stays empty.
    std::call_once(made, [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = (base && *base) ? base : "/tmp";
        while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
        pattern += "/lumetor-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) {
            gFolder = std::string(name.data()) + "/";
            std::atexit(removeFolder);
        }
    });
    return gFolder;
}

}  // namespace lumetor::imaging
