/*
 * Wraps one SQLite connection. Prepared statements are kept by their SQL text and lent out as
 * short-lived handles, which reset them when they go. A handle's first failure sticks, so binds
 * can be chained and the outcome checked once after stepping. A transaction object groups writes:
 * it joins a transaction already open, or begins its own and rolls that back unless committed.
 * Handles must be gone before the connection, which finalizes the statements they point to.
 */
#include "PresetDatabase.h"

#include <cctype>

namespace lumetor::scan {

PresetStatement::PresetStatement(sqlite3* db, sqlite3_stmt* stmt, int prepareResult) : db_(db), stmt_(stmt) {
    // Blank SQL prepares without error but yields no statement; it is recorded as SQLITE_MISUSE.
    if (prepareResult != SQLITE_OK || !stmt_) fail(prepareResult == SQLITE_OK ? SQLITE_MISUSE : prepareResult);
}

PresetStatement::~PresetStatement() {
    if (!stmt_) return;
    // The reset ends an unfinished read, but bindings survive it and are cleared separately, so
    // the next borrower starts from NULLs.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void PresetStatement::fail(int result) {
    if (failed()) return;
    result_ = result;
    // The message is copied now because the next call on the connection may replace it.
    error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
}

PresetStatement& PresetStatement::bindInt(int index, int64_t value) {
    if (!failed()) {
        int rc = sqlite3_bind_int64(stmt_, index, value);
        if (rc != SQLITE_OK) fail(rc);
    }
    return *this;
}

PresetStatement& PresetStatement::bindReal(int index, double value) {
    if (!failed()) {
        int rc = sqlite3_bind_double(stmt_, index, value);
        if (rc != SQLITE_OK) fail(rc);
    }
    return *this;
}

PresetStatement& PresetStatement::bindText(int index, std::string_view value) {
    if (!failed()) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call. A
        // view with null data binds NULL, not an empty string.
        int rc = sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (rc != SQLITE_OK) fail(rc);
    }
    return *this;
}

// False means either the end of the rows or a failure; only failed() tells them apart.
bool PresetStatement::step() {
    if (failed()) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fail(rc);
    return false;
}

bool PresetStatement::run() {
    while (step()) {}
    return !failed();
}

int64_t PresetStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double PresetStatement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string PresetStatement::text(int column) const {
    // The text is fetched before its length, so the byte count is that of the UTF-8 form. NULL
    // reads as an empty string.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!bytes) return {};
    return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

namespace {

// A file: URI for `path`, every byte but the unreserved ones and '/' escaped.
std::string fileUri(const std::string& path, const char* query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    // Unsigned, so bytes above 0x7F index kHex correctly. "/a b?" becomes "file:/a%20b%3F", which
    // keeps the '?' from starting the query early.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?" + query;
}

}  // namespace

std::unique_ptr<PresetDatabase> PresetDatabase::open(const std::string& file, std::chrono::milliseconds busyWait,
                                                     std::string& error, int& code, PresetAccess access) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own locking: two threads must not use this connection at once.
    // NOFOLLOW refuses a symbolic link.
    int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
    std::string name = file;
    switch (access) {
    case PresetAccess::ReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case PresetAccess::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    // SQLite takes no locks and looks for no changes in this mode, so the file must not change
    // while open.
    case PresetAccess::Immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = fileUri(file, "immutable=1");
        break;
    }
    code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (code != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        // A failed open can still leave a handle to close; its message is read first.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, static_cast<int>(busyWait.count()));
    return std::unique_ptr<PresetDatabase>(new PresetDatabase(db));
}

PresetDatabase::~PresetDatabase() {
    // Statements go first: sqlite3_close refuses a connection that still has any.
    for (auto& [sql, stmt] : kept_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

// Two live handles for the same text would share one cursor and its bindings. A failed prepare is
// not kept, so the next request compiles again.
PresetStatement PresetDatabase::statement(const char* sql) {
    auto found = kept_.find(sql);
    if (found != kept_.end()) return PresetStatement(db_, found->second, SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc == SQLITE_OK && stmt) kept_.emplace(sql, stmt);
    return PresetStatement(db_, stmt, rc);
}

// Each statement is compiled only after the previous one has run, so it can use a table created
// just before. A failure stops the script, and earlier statements keep their effect unless a
// surrounding transaction is rolled back.
bool PresetDatabase::runScript(std::string_view sql) {
    const char* next = sql.data();
    const char* end = sql.data() + sql.size();
    while (next < end) {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, next, static_cast<int>(end - next), &stmt, &tail);
        if (rc != SQLITE_OK) return false;
        next = tail;
        if (!stmt) continue;  // blank text or a comment
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return false;
    }
    return true;
}

int PresetDatabase::userVersion() {
    PresetStatement read = statement("PRAGMA user_version");
    if (!read.step()) return -1;
    return static_cast<int>(read.integer(0));
}

bool PresetDatabase::setUserVersion(int version) {
    // A pragma takes no bound values; the text is built from our own integer.
    return runScript("PRAGMA user_version = " + std::to_string(version));
}

bool PresetDatabase::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

bool PresetDatabase::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

int64_t PresetDatabase::changes() const { return sqlite3_changes64(db_); }

int64_t PresetDatabase::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int PresetDatabase::errorCode() const { return sqlite3_extended_errcode(db_); }

std::string PresetDatabase::errorText() const { return sqlite3_errmsg(db_); }

PresetWriteTransaction::PresetWriteTransaction(PresetDatabase& db) : db_(db) {
    if (db_.inTransaction()) {
        begun_ = true;
        return;
    }
    outermost_ = true;
    // IMMEDIATE takes the write lock here, so waiting for another writer happens before any work
    // is done.
    PresetStatement begin = db_.statement("BEGIN IMMEDIATE");
    begun_ = begin.run();
    if (!begun_) error_ = begin.errorText();
}

PresetWriteTransaction::~PresetWriteTransaction() {
    if (!outermost_ || !begun_ || done_) return;
    // SQLite rolls back by itself after some errors, which leaves nothing to undo.
    if (db_.inTransaction()) db_.statement("ROLLBACK").run();
}

bool PresetWriteTransaction::commit() {
    if (!begun_) return false;
    // A joined transaction reports success without writing; the outermost one decides.
    if (!outermost_) return true;
    PresetStatement commit = db_.statement("COMMIT");
    bool committed = commit.run();
    if (!committed) error_ = commit.errorText();
    // After a failed COMMIT this stays false, so the destructor still rolls back.
    done_ = committed;
    return committed;
}

}  // namespace lumetor::scan
