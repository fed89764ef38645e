#pragma once
// What the presets store tests share: a store on a file whose log lines are
// kept, and a plain SQLite connection for setting up files the way another
// program (or an older one) would leave them.
#include "UserConfigCoreData.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumetor::scan::presets_test {

// A store on `file` whose system-log lines land in `lines`.
struct LoggedStore {
    explicit LoggedStore(const std::filesystem::path& file, const std::filesystem::path& documents,
                         std::chrono::milliseconds busyWait = kStoreBusyWait);
    bool logged(const std::string& text) const;  // some line contains `text`
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<UserConfigCoreData> store;
};

// A connection of our own to a store file, outside the store's code.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file);
    ~RawDatabase();
    void exec(const std::string& sql);      // fails the test on an error
    int64_t count(const std::string& sql);  // the first column of the first row
    std::string text(const std::string& sql);
    sqlite3* handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

void writeFile(const std::filesystem::path& file, const std::string& bytes);
std::string readFile(const std::filesystem::path& file);
// The files in `folder` whose names begin with `prefix`, sorted.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder, const std::string& prefix);

}  // namespace lumetor::scan::presets_test
