/*
 * Builds the final path of a scanned file from folder, prefix, local time and format. makeName
 * checks folder and prefix, takes a stamp under the namer's lock, then probes the disk for the
 * first free number. Nothing reserves that name, so whoever moves the file there must itself
 * refuse to replace one.
 */
#include "ScanFileNames.h"

#include "ScanStatusCodes.h"

#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetor::scan {

namespace {

constexpr auto kMinimumStampDistance = std::chrono::seconds(1);
constexpr unsigned kMaxFileNumberSuffix = 1'000'000;

bool exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as a taken name too.
    return lstat(path.c_str(), &st) == 0;
}

// Start of the UTF-8 character holding byte `at`.
std::size_t characterStart(const std::string& text, std::size_t at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

std::string ScanFileName::pathWithNumber(unsigned n) const {
    std::string name = base;
    if (n > 0) name += "_" + std::to_string(n);
    return (std::filesystem::path(folder) / (name + extension)).string();
}

const char* scanFileExtension(int saveFormat) {
    switch (saveFormat) {
    case 1: return ".pdf";
    case 2: return ".tiff";
    default: return ".jpg";
    }
}

bool saveFolderUsable(const std::string& folder) {
    struct stat st {};
    // Creating a file in a folder takes both write and search permission on it.
    return !folder.empty() && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           access(folder.c_str(), W_OK | X_OK) == 0;
}

std::optional<std::string> safeFilePrefix(const std::string& prefix) {
    if (prefix.find('/') != std::string::npos || prefix.find('\0') != std::string::npos || prefix == "." ||
        prefix == "..")
        return std::nullopt;
    if (prefix.size() <= kMaxPrefixBytes) return prefix;
    // With the limit at 223, a three-byte character starting at byte 222 is dropped whole: the cut
    // moves back to 222.
    return prefix.substr(0, characterStart(prefix, kMaxPrefixBytes));
}

ScanFileNamer::ScanFileNamer(Clock clock) : clock_(std::move(clock)) {}

ScanFileNamer& ScanFileNamer::shared() {
    static ScanFileNamer namer;
    return namer;
}

std::string ScanFileNamer::formatStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
    return text;
}

std::chrono::system_clock::time_point ScanFileNamer::nextStamp() {
    std::lock_guard lock(mutex_);
    auto stamp = clock_();
    if (previous_) {
        // Measured both ways, since the clock may be set back and the previous stamp may itself
        // have been shifted ahead: calls at 10.0 s and 10.4 s give 10.0 and 11.4.
        const auto distance = stamp > *previous_ ? stamp - *previous_ : *previous_ - stamp;
        if (distance < kMinimumStampDistance) stamp += kMinimumStampDistance;
    }
    previous_ = stamp;
    return stamp;
}

unsigned firstFreeNumber(const ScanFileName& name) {
    unsigned n = 0;
    while (n < kMaxFileNumberSuffix && exists(name.pathWithNumber(n))) ++n;
    // When all numbers below the limit are taken, the limit itself comes back unprobed.
    return n;
}

ScanFileNamer::Result ScanFileNamer::makeName(const std::string& folder, const std::string& prefix, int saveFormat) {
    Result result;
    const auto safePrefix = safeFilePrefix(prefix);
    // A refusal returns before nextStamp, so it leaves previous_ unchanged.
    if (!saveFolderUsable(folder) || !safePrefix) {
        result.status = scan_status::SaveFolderUnusable;
        return result;
    }
    result.name = {folder, *safePrefix + "_" + formatStamp(nextStamp()), scanFileExtension(saveFormat)};
    result.number = firstFreeNumber(result.name);
    result.path = result.name.pathWithNumber(result.number);
    return result;
}

}  // namespace lumetor::scan
