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

bool isUnreadable(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

std::span<const SchemaStep> presetSchemaSteps() { return kSteps; }

int presetSchemaVersion() { return static_cast<int>(std::size(kSteps)); }

MigrationResult migratePresetSchema(PresetDatabase& db, std::span<const SchemaStep> steps, std::string& error) {
    const int last = static_cast<int>(steps.size());
    auto failure = [&](std::string why) {
        error = std::move(why);
        return isUnreadable(db.errorCode()) ? MigrationResult::Unreadable : MigrationResult::Failed;
    };
    // The usual case, a file already at the last version, takes no write lock.
    bool locked = false;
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
        if (!db.runScript(steps[static_cast<std::size_t>(version)].sql) || !db.setUserVersion(version + 1) ||
            !transaction->commit()) {
            return failure("step " + std::to_string(version + 1) + ": " + db.errorText());
        }
    }
}

}  // namespace lumetor::scan
