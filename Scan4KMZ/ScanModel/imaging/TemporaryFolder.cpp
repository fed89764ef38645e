/*
 * Creates one private directory per process on the first request and returns the same path from
 * then on. A failed attempt is not repeated: the once-flag counts as used, and gFolder stays
 * empty.
 */
#include "TemporaryFolder.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace lumetor::imaging {

namespace {

std::string gFolder;

void removeFolderIfEmpty() {
    if (!gFolder.empty()) ::rmdir(gFolder.c_str());
}

}  // namespace

const std::string& privateTemporaryFolder() {
    static std::once_flag made;
    std::call_once(made, [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = (base && *base) ? base : "/tmp";
        while (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
        pattern += "/lumetor-XXXXXX";
        // mkdtemp overwrites the trailing X characters in place, so it gets a writable,
        // null-terminated copy.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data())) {
            gFolder = std::string(name.data()) + "/";
            std::atexit(removeFolderIfEmpty);
        }
    });
    return gFolder;
}

}  // namespace lumetor::imaging
