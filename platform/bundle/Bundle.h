#pragma once
// The program's resources: the folder share/lumetor beside the executable's
// bin folder (the build tree lays out the same tree), and its Info.plist.

#include "PropertyList.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace lumetor::platform {

class Bundle {
public:
    // A bundle over an explicit resource folder (tests, tools).
    explicit Bundle(std::filesystem::path resourceDir);

    // The program's own bundle: <executable folder>/../share/lumetor.
    static Bundle& main();
    // Where main() looks for the bundle of an executable in `executableDir`.
    static std::filesystem::path resourceDirForExecutableDir(const std::filesystem::path& executableDir);

    const std::filesystem::path& resourcePath() const { return resourceDir_; }

    // The file `name` (with `type` as its extension when given) inside the
    // resource folder; nullopt when it does not exist or the name tries to
    // leave the folder.
    std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type = {}) const;

    // Info.plist, read once; nullopt when the bundle has none.
    const std::optional<PropertyList>& infoDictionary() const;
    // A top-level Info.plist value; the null value when absent.
    const PropertyList& infoValue(const std::string& key) const;

private:
    std::filesystem::path resourceDir_;
    mutable std::once_flag infoOnce_;
    mutable std::optional<PropertyList> info_;
};

}  // namespace lumetor::platform
