/*
 * Keeps the table definitions as a list of steps and uses that list twice: to bring a file up to
 * date and to decide whether a file's tables are the right ones. For the second use the steps run
 * in an in-memory database, whose tables are read back as text lines and compared with the same
 * lines read from the file. Migration reads the stored version, runs the step at that index and
 * loops until the version equals the number of steps.
 */
#include "PresetSchema.h"

#include <optional>

namespace lumetor::scan {

namespace {

// Rows are read back ordered by id: AUTOINCREMENT never hands out an id again,
// so id order is creation order, which the scan window's preset table keeps.
// Window states live in a table of their own, so no preset query can meet one.
constexpr SchemaStep kSteps[] = {
    {R"sql(
CREATE TABLE PaperSourceTAG (
    id  INTEGER PRIMARY KEY AUTOINCREMENT,
    tag INTEGER NOT NULL UNIQUE
);
CREATE TABLE UserConfig (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    papersource  INTEGER NOT NULL REFERENCES PaperSourceTAG(id),
    name         TEXT    NOT NULL,
    color        INTEGER NOT NULL,
    dpi          INTEGER NOT NULL,
    papersizetag INTEGER NOT NULL,
    unit         INTEGER NOT NULL,
    x            REAL    NOT NULL,
    y            REAL    NOT NULL,
    width        REAL    NOT NULL,
    height       REAL    NOT NULL,
    preSet       INTEGER NOT NULL CHECK (preSet IN (0, 1))
);
CREATE INDEX UserConfigOfSource ON UserConfig (papersource, preSet, id);
CREATE TABLE UISetting (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    papersource       INTEGER NOT NULL UNIQUE REFERENCES PaperSourceTAG(id),
    color             INTEGER NOT NULL,
    dpi               INTEGER NOT NULL,
    papersizetag      INTEGER NOT NULL,
    unit              INTEGER NOT NULL,
    x                 REAL    NOT NULL,
    y                 REAL    NOT NULL,
    width             REAL    NOT NULL,
    height            REAL    NOT NULL,
    configIndex       INTEGER NOT NULL,
    duplex            INTEGER NOT NULL CHECK (duplex IN (0, 1)),
    duplexOrientation INTEGER NOT NULL
);
CREATE TABLE FileSetting (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    dir    TEXT    NOT NULL,
    prefix TEXT    NOT NULL,
    extTag INTEGER NOT NULL
);
)sql"},
};

constexpr char kMemory[] = ":memory:";
// An in-memory database belongs to its one connection, so there is no lock to wait for.
constexpr std::chrono::milliseconds kNoBusyWait{0};
// In LIKE a bare underscore matches any character, so it is escaped to stand for itself. The
// filter drops SQLite's own tables, such as the sqlite_sequence that AUTOINCREMENT brings with it.
constexpr char kOwnTables[] =
    "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name";
// One line per column and per unique key of table ?1; none when there is no such table.
constexpr char kTableShape[] =
    "SELECT 'column ' || cid || ' ' || name || ' ' || type || ' ' || \"notnull\" || ' ' || "
    "ifnull(dflt_value, '-') || ' ' || pk FROM pragma_table_info(?1) "
    "UNION ALL SELECT 'unique ' || l.origin || ' ' || (SELECT group_concat(name, ',') FROM "
    "(SELECT name FROM pragma_index_info(l.name) ORDER BY seqno)) FROM pragma_index_list(?1) l WHERE l.\"unique\" "
    "ORDER BY 1";

// Nothing when a read fails.
std::optional<std::vector<std::string>> linesOf(PresetDatabase& db, const char* sql, const std::string& table = {}) {
    PresetStatement select = db.statement(sql);
    if (!table.empty()) select.bindText(1, table);
    std::vector<std::string> lines;
    while (select.step()) lines.push_back(select.text(0));
    // step() returns false both at the end and on failure; without this check a failed read would
    // pass for a table with fewer columns or for a missing one.
    if (select.failed()) return std::nullopt;
    return lines;
}

struct ExpectedTables {
    std::vector<std::pair<std::string, std::vector<std::string>>> shapes;  // by table name
    std::string error;
};

ExpectedTables expectedTables(std::span<const SchemaStep> steps) {
    ExpectedTables expected;
    int code = SQLITE_OK;
    std::unique_ptr<PresetDatabase> db = PresetDatabase::open(kMemory, kNoBusyWait, expected.error, code);
    if (!db) return expected;
    for (const SchemaStep& step : steps) {
        if (!db->runScript(step.sql)) {
            expected.error = db->errorText();
            return expected;
        }
    }
    const std::optional<std::vector<std::string>> tables = linesOf(*db, kOwnTables);
    for (const std::string& table : tables.value_or(std::vector<std::string>{})) {
        std::optional<std::vector<std::string>> shape = linesOf(*db, kTableShape, table);
        if (!shape) break;
        expected.shapes.emplace_back(table, std::move(*shape));
    }
    // A shape that cannot be read ends the loop early, so fewer shapes than tables means failure:
    // if the third of four tables fails, two shapes stand against four and the error is set.
    if (!tables || expected.shapes.size() != tables->size()) expected.error = db->errorText();
    return expected;
}

}  // namespace

std::span<const SchemaStep> presetSchemaSteps() { return kSteps; }

// One step gives version 1, and appending a step raises it by itself. A step that files have
// already had is not run on them again, so changing its columns or unique keys makes those files
// fail presetTablesMatch, and the store opening then treats them as damaged.
int presetSchemaVersion() { return static_cast<int>(std::size(kSteps)); }

bool presetTablesMatch(PresetDatabase& db, std::string& why) {
    // The shapes the steps make, worked out once in memory.
    static const ExpectedTables expected = expectedTables(presetSchemaSteps());
    if (!expected.error.empty()) {
        why = "cannot make the tables to compare with: " + expected.error;
        return false;
    }
    for (const auto& [table, shape] : expected.shapes) {
        const std::optional<std::vector<std::string>> found = linesOf(db, kTableShape, table);
        if (!found) {
            why = "cannot read table " + table + ": " + db.errorText();
            return false;
        }
        if (found->empty()) {
            why = "no table " + table;
            return false;
        }
        // Lines are compared as text: the tag column of PaperSourceTAG reads "column 1 tag INTEGER
        // 1 - 0" (position, name, type, NOT NULL, no default, not in the primary key) and its
        // unique key "unique u tag".
        if (*found != shape) {
            why = "table " + table + " does not match version " + std::to_string(presetSchemaVersion());
            return false;
        }
    }
    return true;
}

MigrationResult migratePresetSchema(PresetDatabase& db, std::span<const SchemaStep> steps, std::string& error) {
    const int last = static_cast<int>(steps.size());
    // Takes the result from the connection's latest error code, so it has to be called before
    // anything else runs on `db`.
    auto failure = [&](std::string why) {
        error = std::move(why);
        return isUnreadableFile(db.errorCode()) ? MigrationResult::Unreadable : MigrationResult::Failed;
    };
    // The usual case, a file already at the last version, takes no write lock.
    bool locked = false;
    // A file at version 0 with one step takes three passes: the first reads 0 without a lock, the
    // second locks, reads 0 again, runs step 0 and commits version 1, the third reads 1 and
    // returns Done. The transaction lives for one pass, so leaving a pass without a commit rolls
    // it back.
    for (;;) {
        std::optional<PresetWriteTransaction> transaction;
        if (locked) {
            transaction.emplace(db);
            if (!transaction->begun()) return failure(transaction->errorText());
        }
        // Read again under the lock: another copy of the program may have just
        // brought the file up.
        int version = db.userVersion();
        if (version < 0) return failure(db.errorText());
        if (version > last) {
            error = "version " + std::to_string(version) + " is newer than " + std::to_string(last);
            return MigrationResult::Newer;
        }
        if (version == last) return MigrationResult::Done;
        if (!locked) {
            locked = true;
            continue;
        }
        // The return value below is built before `transaction` is destroyed, so the error is read
        // before the rollback runs.
        if (!db.runScript(steps[static_cast<std::size_t>(version)].sql) || !db.setUserVersion(version + 1) ||
            !transaction->commit()) {
            return failure("step " + std::to_string(version + 1) + ": " + db.errorText());
        }
    }
}

}  // namespace lumetor::scan
