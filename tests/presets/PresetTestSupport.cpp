/*
 * Builds a preset store whose log can be searched, opens a separate SQLite connection to a
 * database file, and reads, writes and lists plain files. Database errors become non-fatal test
 * failures through ADD_FAILURE, so a helper carries on after one and the queries return a fallback
 * value. The file helpers report nothing: a missing file reads as an empty string.
 */
#include "PresetTestSupport.h"

#include "FolderListing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace lumetor::scan::presets_test {

LoggedStore::LoggedStore(const std::filesystem::path& file, const std::filesystem::path& documents,
                         std::chrono::milliseconds busyWait) {
    PresetStoreOptions options;
    options.file = file;
    options.documentsDir = documents;
    options.waits.busy = busyWait;
    // The callback shares ownership of the vector instead of capturing this, so it stays valid if
    // the LoggedStore is moved.
    options.systemLog = [kept = lines](const std::string& line) { kept->push_back(line); };
    store = std::make_unique<UserConfigCoreData>(options);
}

bool LoggedStore::logged(const std::string& text) const {
    for (const std::string& line : *lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

RawDatabase::RawDatabase(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
    // Waits up to five seconds for a lock held by another connection, such as the store under
    // test, before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5'000);
}

RawDatabase::~RawDatabase() { sqlite3_close(db_); }

void RawDatabase::exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
}

int64_t RawDatabase::count(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    // -1 marks a failed query or one without rows; a NULL column reads as 0.
    int64_t value = -1;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int64(stmt, 0);
    } else {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    return value;
}

std::string RawDatabase::text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        // SQL NULL comes back as a null pointer and leaves the string empty. The bytes belong to
        // the statement, so they are copied before it is finalized.
        if (const unsigned char* bytes = sqlite3_column_text(stmt, 0)) value = reinterpret_cast<const char*>(bytes);
    } else {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    return value;
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const std::string& name : testing::sortedFileNames(folder)) {
        if (name.starts_with(prefix)) found.push_back(folder / name);
    }
    return found;
}

}  // namespace lumetor::scan::presets_test
