#pragma once
// The presets store's own folder and file, judged before SQLite opens them.
// The folder must be a folder of this user that no other user can write, and
// neither it nor the file may be a symbolic link, so that nobody else can
// point the store at a file of their choosing. Links above the folder are the
// system's and the user's own business (a home reached through /home as a
// link to /var/home) and are followed.
#include <filesystem>
#include <string>

namespace lumetor::scan {

// Makes the folder of `file` when missing (mode 0700) and the file when
// missing (mode 0600), then judges both as above. True with `resolved` set to
// `file` with every link above its folder resolved, which is the path to hand
// SQLite (it refuses a link anywhere in a path); false with the reason in
// `error`. Nothing is made in a folder that is refused.
bool prepareStoreFile(const std::filesystem::path& file, std::filesystem::path& resolved, std::string& error);

}  // namespace lumetor::scan
