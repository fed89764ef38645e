/*
 * Finds the program's resource folder from where its executable lies, then serves files and
 * Info.plist values out of it. main() builds one shared bundle on first use. infoValue() goes
 * through infoDictionary(), which reads the plist once by way of pathForResource().
 */
#include "Bundle.h"

#include <system_error>

namespace lumetor::platform {
namespace {

constexpr const char* kShareSubdir = "share/lumetor";
constexpr const char* kInfoPlist = "Info.plist";

std::filesystem::path executableDir() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable link the current directory stands in for the executable's folder.
    if (error) return std::filesystem::current_path(error);
    return exe.parent_path();
}

// A resource name is one plain file name: no folders, no way out of the bundle.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

Bundle::Bundle(std::filesystem::path resourceDir) : resourceDir_(std::move(resourceDir)) {}

Bundle& Bundle::main() {
    static Bundle bundle(resourceDirForExecutableDir(executableDir()));
    return bundle;
}

std::filesystem::path Bundle::resourceDirForExecutableDir(const std::filesystem::path& dir) {
    // Worked on the text alone, so the folder need not exist: /opt/x/bin gives
    // /opt/x/share/lumetor.
    return (dir / ".." / kShareSubdir).lexically_normal();
}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& type) const {
    const std::string file = type.empty() ? name : name + "." + type;
    // Checked after joining, so a slash in `type` is refused as well as one in `name`.
    if (!isPlainName(file)) return std::nullopt;
    auto path = resourceDir_ / file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

const std::optional<PropertyList>& Bundle::infoDictionary() const {
    // A missing or unusable plist is remembered too: a file that appears later is not picked up.
    std::call_once(infoOnce_, [this] {
        if (auto path = pathForResource(kInfoPlist)) {
            auto parsed = PropertyList::fromFile(*path);
            if (parsed && parsed->isDictionary()) info_ = std::move(parsed);
        }
    });
    return info_;
}

const PropertyList& Bundle::infoValue(const std::string& key) const {
    static const PropertyList null;
    const auto& info = infoDictionary();
    return info ? (*info)[key] : null;
}

}  // namespace lumetor::platform
