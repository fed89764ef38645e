#pragma once
// Final names of scanned files: prefix "_" time stamp, in the save folder.
// Stamps of one process stay at least a second apart, so that two files
// finished in the same second do not claim the same name.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace lumetor::scan {

// The name of a file in a folder, without the "_n" that makes it unique.
struct ScanFileName {
    std::string folder;
    std::string base;       // prefix "_" stamp
    std::string extension;  // ".jpg", ".pdf" or ".tiff"

    // folder/base + extension for n 0, folder/base_n + extension otherwise.
    std::string pathWithNumber(unsigned n) const;
};

// Longest file name most Linux file systems take, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
// Room kept behind the prefix: "_" stamp (16), "_n" (up to 11) and ".tiff" (5).
constexpr std::size_t kFileNameTailBytes = 16 + 11 + 5;
constexpr std::size_t kMaxPrefixBytes = kMaxFileNameBytes - kFileNameTailBytes;

// ".pdf" for 1, ".tiff" for 2, ".jpg" for anything else.
const char* scanFileExtension(int saveFormat);

// A folder the files can go into: a non-empty path to an existing,
// writable folder.
bool saveFolderUsable(const std::string& folder);

// The prefix as part of a name: no "/" or NUL, not "." or "..", cut to
// kMaxPrefixBytes at a character boundary. nullopt when refused.
std::optional<std::string> safeFilePrefix(const std::string& prefix);

class ScanFileNamer {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    explicit ScanFileNamer(Clock clock = [] { return std::chrono::system_clock::now(); });

    // The one namer of this process.
    static ScanFileNamer& shared();

    // Checks folder and prefix, takes the next stamp and finds the first name
    // not taken. A status code (-10) when the folder or prefix is refused.
    struct Result {
        int status = 0;
        ScanFileName name;
        std::string path;     // the first free path
        unsigned number = 0;  // its "_n" (0: none)
    };
    Result makeName(const std::string& folder, const std::string& prefix, int saveFormat);

    // "yyyyMMdd_HHmmss" in local time.
    static std::string formatStamp(std::chrono::system_clock::time_point when);

private:
    std::chrono::system_clock::time_point nextStamp();

    Clock clock_;
    std::mutex mutex_;
    std::optional<std::chrono::system_clock::time_point> previous_;
};

// The first n (0 = no suffix) whose path does not exist.
unsigned firstFreeNumber(const ScanFileName& name);

}  // namespace lumetor::scan
