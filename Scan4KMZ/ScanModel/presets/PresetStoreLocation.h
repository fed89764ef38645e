#pragma once
// Where the presets store lives on this system and where scans go by default.
#include <filesystem>
#include <string>

namespace lumetor::scan {

// $XDG_DATA_HOME/Lumetor, or ~/.local/share/Lumetor when XDG_DATA_HOME is unset,
// empty or not an absolute path.
std::filesystem::path applicationDataDir();

// The user's Documents folder: XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents.
std::filesystem::path userDocumentsDir();

// Creates `folder` and any missing parents with mode 0700. True when it exists
// as a folder afterwards; `error` says why not.
bool makePrivateFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace lumetor::scan
