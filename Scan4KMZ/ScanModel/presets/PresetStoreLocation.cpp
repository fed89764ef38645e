/*
 * Finds the user's folders from environment variables, the password database and user-dirs.dirs,
 * and creates a folder path on disk. Each lookup ends in a fixed fallback, so a caller gets a path
 * even on a bare system, though the lookups do not check that it exists.
 */
#include "PresetStoreLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace lumetor::scan {

namespace {

constexpr char kProgramFolder[] = "Lumetor";
constexpr char kDocumentsKey[] = "XDG_DOCUMENTS_DIR=";
constexpr char kHomeMark[] = "$HOME";

// An empty HOME counts as unset; then the password entry of the real user id decides, and the root
// folder is the last resort.
std::filesystem::path homeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under home.
std::filesystem::path xdgBase(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') return value;
    return homeDir() / fallbackUnderHome;
}

}  // namespace

std::filesystem::path applicationDataDir() { return xdgBase("XDG_DATA_HOME", ".local/share") / kProgramFolder; }

std::filesystem::path userDocumentsDir() {
    const std::filesystem::path home = homeDir();
    // Lines look like XDG_DOCUMENTS_DIR="$HOME/Documents" or hold an absolute path.
    std::ifstream dirs(xdgBase("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        if (line.rfind(kDocumentsKey, 0) != 0) continue;
        std::string value = line.substr(std::strlen(kDocumentsKey));
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        if (value.rfind(kHomeMark, 0) == 0) {
            std::string rest = value.substr(std::strlen(kHomeMark));
            if (rest.empty()) return home;
            // "$HOME/Scans" leaves "/Scans"; the slash is dropped because joining home with an
            // absolute path would yield just "/Scans".
            if (rest.front() == '/') return home / rest.substr(1);
        } else if (!value.empty() && value.front() == '/') {
            return value;
        }
    }
    return home / "Documents";
}

bool makePrivateFolder(const std::filesystem::path& folder, std::string& error) {
    std::filesystem::path built;
    for (const auto& part : folder) {
        built /= part;
        // EEXIST is normal for the upper folders but also comes back for a plain file, which is
        // why the stat after the loop has the last word.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            error = built.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = folder.string() + ": not a folder";
        return false;
    }
    return true;
}

}  // namespace lumetor::scan
