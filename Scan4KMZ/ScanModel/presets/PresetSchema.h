#pragma once
// The schema of the presets store and the steps that bring a file up to it.
// PRAGMA user_version holds the number of steps a file has had; each step runs
// in one transaction of its own together with the new version number, so a
// file is always at one known version.
#include "PresetDatabase.h"

#include <span>
#include <string>
#include <vector>

namespace lumetor::scan {

struct SchemaStep {
    const char* sql;  // fixed schema text, no values
};

// The store's steps; step i brings a file from version i to version i + 1.
std::span<const SchemaStep> presetSchemaSteps();
int presetSchemaVersion();

enum class MigrationResult {
    Done,        // the file is at the last version of `steps`
    Newer,       // the file is at a later version than `steps` know
    Unreadable,  // the version cannot be read: the file is not a database or is damaged
    Failed,      // a step failed and was rolled back; the file stays at its version
};

// Whether the tables of `db` are those presetSchemaSteps() make: the same
// columns (names, types, NOT NULL, defaults, primary key) and the same unique
// keys. Other tables are not looked at. `why` names the first that differs.
bool presetTablesMatch(PresetDatabase& db, std::string& why);

// Runs the steps the file lacks. `error` says why when the result is not Done.
MigrationResult migratePresetSchema(PresetDatabase& db, std::span<const SchemaStep> steps, std::string& error);

}  // namespace lumetor::scan
