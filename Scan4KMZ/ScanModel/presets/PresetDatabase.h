#pragma once
// One SQLite connection of the presets store. Every statement is prepared once
// and kept; values only ever reach SQLite as bound parameters. Writes take the
// write lock up front (BEGIN IMMEDIATE), so that a second copy of the program
// waits on the busy time-out instead of failing half-way through a change.
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lumetor::scan {

// One use of a kept prepared statement: bind, step, read; reset and unbound
// when it goes out of scope. The first failure is kept, later calls do nothing.
class PresetStatement {
public:
    PresetStatement(sqlite3* db, sqlite3_stmt* stmt, int prepareResult);
    ~PresetStatement();
    PresetStatement(const PresetStatement&) = delete;
    PresetStatement& operator=(const PresetStatement&) = delete;

    PresetStatement& bindInt(int index, int64_t value);
    PresetStatement& bindReal(int index, double value);
    PresetStatement& bindText(int index, std::string_view value);

    // True while there is a row to read; false at the end and on failure.
    bool step();
    // Steps to the end; true when the statement ran without failure.
    bool run();

    int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;

    bool failed() const { return result_ != SQLITE_OK; }
    int result() const { return result_; }
    const std::string& errorText() const { return error_; }

private:
    void fail(int result);

    sqlite3* db_;
    sqlite3_stmt* stmt_;
    int result_ = SQLITE_OK;
    std::string error_;
};

// Whether a result code says the file is no database or is damaged, rather
// than that it could not be read just now.
inline bool isUnreadableFile(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class PresetAccess {
    ReadWrite,  // opened (and created) for reading and writing
    ReadOnly,   // only read; SQLite may still need to make its shared-memory file beside it
    Immutable,  // only read, assuming nothing changes it: needs no file beside it, so it reads
                // where nothing can be written; changes another program left in a -wal file are not seen
};

class PresetDatabase {
public:
    // Opens the file, or an in-memory database for ":memory:". No part of the
    // path may be a symbolic link. Null with the reason in `error` and the
    // SQLite code in `code` when that fails.
    static std::unique_ptr<PresetDatabase> open(const std::string& file, std::chrono::milliseconds busyWait,
                                                std::string& error, int& code,
                                                PresetAccess access = PresetAccess::ReadWrite);
    ~PresetDatabase();
    PresetDatabase(const PresetDatabase&) = delete;
    PresetDatabase& operator=(const PresetDatabase&) = delete;

    // `sql` must be a string literal: its address keys the kept statement.
    PresetStatement statement(const char* sql);
    // Runs fixed text of one or more statements that take no values (schema, pragmas).
    bool runScript(std::string_view sql);

    // PRAGMA user_version; -1 when it cannot be read.
    int userVersion();
    bool setUserVersion(int version);

    // True when SQLite opened the file for reading only (asked to, or the file cannot be written).
    bool readOnly() const;
    bool inTransaction() const;
    // Rows changed by the last statement, and the id of the last row inserted.
    int64_t changes() const;
    int64_t lastInsertId() const;
    int errorCode() const;
    std::string errorText() const;
    sqlite3* handle() { return db_; }

private:
    explicit PresetDatabase(sqlite3* db) : db_(db) {}
    sqlite3* db_;
    std::map<const char*, sqlite3_stmt*> kept_;
};

// A write transaction: BEGIN IMMEDIATE when none is open, otherwise part of the
// one already open (which commits for both). Rolled back unless committed.
class PresetWriteTransaction {
public:
    explicit PresetWriteTransaction(PresetDatabase& db);
    ~PresetWriteTransaction();
    PresetWriteTransaction(const PresetWriteTransaction&) = delete;
    PresetWriteTransaction& operator=(const PresetWriteTransaction&) = delete;

    bool begun() const { return begun_; }
    bool commit();
    const std::string& errorText() const { return error_; }

private:
    PresetDatabase& db_;
    bool outermost_ = false;
    bool begun_ = false;
    bool done_ = false;
    std::string error_;
};

}  // namespace lumetor::scan
