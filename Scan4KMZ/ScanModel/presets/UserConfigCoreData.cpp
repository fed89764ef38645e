/*
 * Keeps the scan presets, the window state and the save target as SQLite rows, turning records
 * into bound parameters and result columns back into records. The database is opened by the first
 * call that needs it, and that single attempt serves the object for its whole life. Reads run
 * straight on the connection, while changes are passed as functions to saveChange, which wraps
 * each in a write transaction. Methods that create missing records read first without the write
 * lock, then read again inside the transaction before inserting. Failed statements are logged, and
 * the first failed save is kept as text for the user.
 */
#include "UserConfigCoreData.h"

#include "DefaultPresets.h"
#include "PresetStoreLocation.h"
#include "PresetStoreOpening.h"

namespace lumetor::scan {

namespace {

constexpr char kStoreFileName[] = "UserConfigCoreData.sqlite";
constexpr char kFetchErrorLine[] = "CoreData Update Data Error : ";
constexpr char kSaveErrorLine[] = "CoreData Ergodic Data Error : ";
constexpr char kDefaultPrefix[] = "Scan";
constexpr int16_t kDefaultExtTag = 0;

constexpr char kSelectSource[] = "SELECT id, tag FROM PaperSourceTAG WHERE tag = ?1";
// A tag that already exists is no error here, so the insert can run before each lookup without a
// check of its own.
constexpr char kInsertSource[] = "INSERT INTO PaperSourceTAG (tag) VALUES (?1) ON CONFLICT (tag) DO NOTHING";
constexpr char kInsertConfig[] =
    "INSERT INTO UserConfig (papersource, name, color, dpi, papersizetag, unit, x, y, width, height, preSet) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
// fetchConfigs reads these columns by position: the eight shared values start at column 2, preSet
// is column 10 and the tag column 11. A change of order here must be made there too.
constexpr char kSelectConfigs[] =
    "SELECT c.id, c.name, c.color, c.dpi, c.papersizetag, c.unit, c.x, c.y, c.width, c.height, c.preSet, s.tag "
    "FROM UserConfig c JOIN PaperSourceTAG s ON s.id = c.papersource "
    "WHERE s.tag = ?1 AND c.preSet = ?2 ORDER BY c.id";
// The tag test keeps a preset of another source from being changed through its id. It is ?11
// because bindValues fills ?3 to ?10 as one block. preSet is not in the list, so an update cannot
// turn a saved preset into a default one.
constexpr char kUpdateConfig[] =
    "UPDATE UserConfig SET name = ?2, color = ?3, dpi = ?4, papersizetag = ?5, unit = ?6, x = ?7, y = ?8, "
    "width = ?9, height = ?10 WHERE id = ?1 AND papersource IN (SELECT id FROM PaperSourceTAG WHERE tag = ?11)";
// The test preSet = 0 spares a default preset that has the same name as a saved one. When several
// saved presets share the name, all of them go.
constexpr char kDeleteSavedConfigs[] =
    "DELETE FROM UserConfig WHERE preSet = 0 AND name = ?1 "
    "AND papersource IN (SELECT id FROM PaperSourceTAG WHERE tag = ?2)";
constexpr char kSelectUISetting[] =
    "SELECT u.id, u.color, u.dpi, u.papersizetag, u.unit, u.x, u.y, u.width, u.height, u.configIndex, u.duplex, "
    "u.duplexOrientation, s.tag FROM UISetting u JOIN PaperSourceTAG s ON s.id = u.papersource WHERE s.tag = ?1";
// The conflict clause relies on papersource being unique in UISetting: the first store for a
// source inserts its row, later ones overwrite that row in place and leave its id unchanged.
constexpr char kStoreUISetting[] =
    "INSERT INTO UISetting (papersource, color, dpi, papersizetag, unit, x, y, width, height, configIndex, duplex, "
    "duplexOrientation) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
    "ON CONFLICT (papersource) DO UPDATE SET color = excluded.color, dpi = excluded.dpi, "
    "papersizetag = excluded.papersizetag, unit = excluded.unit, x = excluded.x, y = excluded.y, "
    "width = excluded.width, height = excluded.height, configIndex = excluded.configIndex, "
    "duplex = excluded.duplex, duplexOrientation = excluded.duplexOrientation";
constexpr char kSelectLastFileSetting[] = "SELECT id, dir, prefix, extTag FROM FileSetting ORDER BY id DESC LIMIT 1";
constexpr char kInsertFileSetting[] = "INSERT INTO FileSetting (dir, prefix, extTag) VALUES (?1, ?2, ?3)";
// There is no WHERE clause, so whichever row kSelectLastFileSetting picks afterwards holds the new
// target.
constexpr char kUpdateFileSettings[] = "UPDATE FileSetting SET dir = ?1, prefix = ?2, extTag = ?3";

// Binds the shared preset values from parameter `first` on, in table order.
void bindValues(PresetStatement& statement, int first, const PresetValues& values) {
    // Takes eight consecutive parameters, so the caller's next free one is first + 8: with first =
    // 3 it fills ?3 to ?10, with first = 2 it fills ?2 to ?9. The SQL texts must name these
    // columns in the same order.
    statement.bindInt(first, values.color)
        .bindInt(first + 1, values.dpi)
        .bindInt(first + 2, values.papersizetag)
        .bindInt(first + 3, values.unit)
        .bindReal(first + 4, values.x)
        .bindReal(first + 5, values.y)
        .bindReal(first + 6, values.width)
        .bindReal(first + 7, values.height);
}

// Reads the shared preset values from column `first` on, in table order.
void readValues(const PresetStatement& row, int first, PresetValues& values) {
    // The mirror of bindValues: the order of the columns must match, as nothing checks names.
    // Integers come back wider than the fields and are narrowed to 16 bits.
    values.color = static_cast<int16_t>(row.integer(first));
    values.dpi = static_cast<int16_t>(row.integer(first + 1));
    values.papersizetag = static_cast<int16_t>(row.integer(first + 2));
    values.unit = static_cast<int16_t>(row.integer(first + 3));
    values.x = row.real(first + 4);
    values.y = row.real(first + 5);
    values.width = row.real(first + 6);
    values.height = row.real(first + 7);
}

PresetValues defaultPresetValues(const DefaultPreset& preset) {
    // Only colour, resolution, paper size and unit are set; the area keeps the initial values of
    // PresetValues.
    PresetValues values;
    values.color = static_cast<int16_t>(preset.color);
    values.dpi = static_cast<int16_t>(preset.dpi);
    values.papersizetag = -1;
    values.unit = -1;
    return values;
}

// The built-in defaults of a source, not stored, for when the store fails.
std::vector<UserConfig> builtInDefaults(int source) {
    std::vector<UserConfig> configs;
    for (const DefaultPreset& preset : defaultPresetsOf(source)) {
        UserConfig config;
        // The cast assigns just the shared base part, leaving the config's own fields to the lines
        // below. The id is not set, since no row stands behind these records.
        static_cast<PresetValues&>(config) = defaultPresetValues(preset);
        config.name = preset.name;
        config.preSet = true;
        config.papersource = preset.source;
        configs.push_back(std::move(config));
    }
    return configs;
}

UISetting newUISetting(int source) {
    UISetting setting;  // colour 2, 100 dpi, paper size and unit -1, no row selected
    setting.papersource = source;
    return setting;
}

}  // namespace

UserConfigCoreData& UserConfigCoreData::sharedInstance() {
    // Constructed on the first call, and the language makes that construction happen once even if
    // threads race for it. This does not make the methods themselves thread-safe.
    static UserConfigCoreData store;
    return store;
}

std::filesystem::path UserConfigCoreData::applicationSupportDir() { return applicationDataDir(); }

UserConfigCoreData::UserConfigCoreData(PresetStoreOptions options) : options_(std::move(options)) {
    // The default sink is put in place before the store can be opened, because opening and each
    // logged failure call it unconditionally.
    if (!options_.systemLog) options_.systemLog = writeSystemLog;
    // Only the path is settled here; the file is not touched until context() runs.
    file_ = options_.file.empty() ? applicationSupportDir() / kStoreFileName : options_.file;
}

UserConfigCoreData::~UserConfigCoreData() = default;

PresetDatabase* UserConfigCoreData::context() {
    if (!opened_) {
        // Set before the attempt, so a store that could not be opened is not tried again on each
        // call; context() then keeps returning null.
        opened_ = true;
        context_ = coordinator();
    }
    return context_.get();
}

const std::string& UserConfigCoreData::storeFailure() {
    // Opening is what fills storeFailure_, so without this call the text would be empty on a store
    // not yet used.
    context();
    return storeFailure_;
}

std::unique_ptr<PresetDatabase> UserConfigCoreData::coordinator() {
    OpenedPresetStore opened = openPresetStore(file_, options_.waits.busy, options_.systemLog);
    storeFailure_ = std::move(opened.failure);
    return std::move(opened.db);
}

std::optional<std::string> UserConfigCoreData::failureToTell() {
    context();
    // A store that cannot be written outranks a failed save, which is then only its consequence.
    // With a read-only file, for example, both texts may be filled and the user hears about the
    // file.
    const std::string& why = storeFailure_.empty() ? saveFailure_ : storeFailure_;
    if (failureTold_ || why.empty()) return std::nullopt;
    // Reached only when there is a reason to return, so asking early, before anything has failed,
    // does not use up the single message.
    failureTold_ = true;
    return why;
}

void UserConfigCoreData::logFetchFailure(const std::string& error) { options_.systemLog(kFetchErrorLine + error); }

void UserConfigCoreData::logSaveFailure(const std::string& error) {
    options_.systemLog(kSaveErrorLine + error);
    // Each failure is logged, but only the first is kept, so later errors do not replace the text
    // the user is to be told.
    if (saveFailure_.empty())
        saveFailure_ = "The scan presets store " + file_.string() + " could not save a change (" + error + ")";
}

std::optional<int64_t> UserConfigCoreData::sourceIdInTransaction(int source) {
    // Dereferenced without a test because saveChange has already turned away a null store before
    // running its change.
    PresetDatabase& db = *context();
    if (!db.statement(kInsertSource).bindInt(1, source).run()) return std::nullopt;
    // The id is looked up rather than taken from the last insert, which would be the wrong row
    // when the tag already existed and nothing was inserted.
    PresetStatement select = db.statement(kSelectSource);
    if (!select.bindInt(1, source).step()) return std::nullopt;
    return select.integer(0);
}

// Runs open, begin, change and commit in turn and stops at the first that fails. The change
// reports failure by returning false and may fill `why`; it must not call saveChange again, as the
// write transaction is already open.
bool UserConfigCoreData::saveChange(const std::function<bool(PresetDatabase&, std::string& why)>& change) {
    PresetDatabase* db = context();
    if (!db) {
        logSaveFailure(storeFailure_);
        return false;
    }
    PresetWriteTransaction transaction(*db);
    if (!transaction.begun()) {
        logSaveFailure(transaction.errorText());
        return false;
    }
    std::string why;
    if (!change(*db, why)) {
        // An empty `why` means that SQLite itself failed. Its message is fetched here, while the
        // transaction object still exists, so that ending the transaction cannot replace it.
        logSaveFailure(why.empty() ? db->errorText() : why);
        return false;
    }
    // A change that succeeded is still not stored until this succeeds. Callers therefore must not
    // use what their function collected when saveChange returns false.
    if (!transaction.commit()) {
        logSaveFailure(transaction.errorText());
        return false;
    }
    return true;
}

std::optional<PaperSourceTAG> UserConfigCoreData::paperSourceTAG(int source) {
    std::optional<int64_t> id;
    // The assignment inside the function carries the id out, and has_value() tells saveChange
    // whether to commit.
    if (!saveChange([&](PresetDatabase&, std::string&) { return (id = sourceIdInTransaction(source)).has_value(); }))
        return std::nullopt;
    return PaperSourceTAG{*id, static_cast<int16_t>(source)};
}

std::optional<UserConfig> UserConfigCoreData::insertConfigInTransaction(int source, const std::string& name,
                                                                        bool preSet, const PresetValues& values) {
    // The source row has to come first, because the preset row refers to it by id.
    std::optional<int64_t> sourceId = sourceIdInTransaction(source);
    if (!sourceId) return std::nullopt;
    PresetDatabase& db = *context();
    PresetStatement insert = db.statement(kInsertConfig);
    insert.bindInt(1, *sourceId).bindText(2, name);
    bindValues(insert, 3, values);
    if (!insert.bindInt(11, preSet ? 1 : 0).run()) return std::nullopt;
    UserConfig config;
    static_cast<PresetValues&>(config) = values;
    // Read straight after the preset's insert, since a further insert on this connection would
    // change it.
    config.id = db.lastInsertId();
    config.name = name;
    config.preSet = preSet;
    // The record carries the source's tag, not the row id that the table column of the same name
    // holds.
    config.papersource = source;
    return config;
}

std::optional<UserConfig> UserConfigCoreData::createUserConfigInPaperSource(int source, const std::string& name,
                                                                            int colorMode, int dpi, int paperSize,
                                                                            int unit, double x, double y, double width,
                                                                            double height) {
    PresetValues values;
    values.color = static_cast<int16_t>(colorMode);
    values.dpi = static_cast<int16_t>(dpi);
    values.papersizetag = static_cast<int16_t>(paperSize);
    values.unit = static_cast<int16_t>(unit);
    values.x = x;
    values.y = y;
    values.width = width;
    values.height = height;
    std::optional<UserConfig> config;
    if (!saveChange([&](PresetDatabase&, std::string&) {
            return (config = insertConfigInTransaction(source, name, false, values)).has_value();
        }))
        return std::nullopt;
    return config;
}

std::optional<UserConfig> UserConfigCoreData::createPreConfigInPaperSource(int source, const std::string& name,
                                                                           int colorMode, int dpi) {
    // The null name is harmless because defaultPresetValues reads only the colour and resolution;
    // the real name goes to the insert separately.
    const PresetValues values = defaultPresetValues({source, nullptr, colorMode, dpi});
    std::optional<UserConfig> config;
    if (!saveChange([&](PresetDatabase&, std::string&) {
            return (config = insertConfigInTransaction(source, name, true, values)).has_value();
        }))
        return std::nullopt;
    return config;
}

bool UserConfigCoreData::createDefaultsInTransaction(int source, std::vector<UserConfig>& configs) {
    configs.clear();
    for (const DefaultPreset& preset : defaultPresetsOf(source)) {
        std::optional<UserConfig> config =
            insertConfigInTransaction(preset.source, preset.name, true, defaultPresetValues(preset));
        // Records collected so far stay in `configs` although their rows will be rolled back, so
        // the caller has to discard them on false.
        if (!config) return false;
        configs.push_back(std::move(*config));
    }
    return true;
}

std::vector<UserConfig> UserConfigCoreData::createDefaults(int source) {
    std::vector<UserConfig> configs;
    if (!saveChange([&](PresetDatabase&, std::string&) { return createDefaultsInTransaction(source, configs); }))
        configs.clear();
    return configs;
}

std::vector<UserConfig> UserConfigCoreData::createPreFlatbedConfig() { return createDefaults(kFlatbedSource); }

std::vector<UserConfig> UserConfigCoreData::createPreADFConfig() { return createDefaults(kFeederSource); }

// Tells a failed fetch (nothing) from a source without such presets (an empty list).
// preSetConfigInPaperSource depends on the difference: only the empty list leads it to create
// defaults.
std::optional<std::vector<UserConfig>> UserConfigCoreData::fetchConfigs(int source, bool preSet) {
    PresetDatabase* db = context();
    if (!db) return std::nullopt;
    PresetStatement select = db->statement(kSelectConfigs);
    select.bindInt(1, source).bindInt(2, preSet ? 1 : 0);
    std::vector<UserConfig> configs;
    while (select.step()) {
        UserConfig config;
        config.id = select.integer(0);
        config.name = select.text(1);
        readValues(select, 2, config);
        config.preSet = select.integer(10) != 0;
        config.papersource = static_cast<int>(select.integer(11));
        configs.push_back(std::move(config));
    }
    // step() ends the loop both after the last row and on an error, so a list cut short by an
    // error is recognised only here and dropped whole.
    if (select.failed()) {
        logFetchFailure(select.errorText());
        return std::nullopt;
    }
    return configs;
}

std::vector<UserConfig> UserConfigCoreData::preSetConfigInPaperSource(int source) {
    // Sources other than the flatbed share the feeder's defaults, so that asking
    // with another value does not create the feeder set a second time.
    const int owner = defaultPresetSource(source);
    std::optional<std::vector<UserConfig>> configs = fetchConfigs(owner, true);
    if (configs && !configs->empty()) return *configs;
    // When reading failed, nothing is known about the stored rows, so the defaults are shown
    // without trying to insert them.
    if (!configs) return builtInDefaults(owner);
    // Look again under the write lock: another copy of the program may have just made them.
    std::vector<UserConfig> made;
    // Two copies may both have seen an empty list. The first to get the lock inserts the six
    // flatbed presets; the second then finds those six here and returns them, where inserting
    // blindly would leave twelve.
    bool stored = saveChange([&](PresetDatabase&, std::string&) {
        std::optional<std::vector<UserConfig>> again = fetchConfigs(owner, true);
        if (!again) return false;
        if (!again->empty()) {
            made = std::move(*again);
            return true;
        }
        return createDefaultsInTransaction(owner, made);
    });
    // `made` may hold records even when the commit failed, so it is returned only if the change
    // was stored.
    return stored ? made : builtInDefaults(owner);
}

std::vector<UserConfig> UserConfigCoreData::getConfigurationInPaperSource(int source) {
    // A failed fetch and a source without saved presets look the same to the caller; only the log
    // tells them apart.
    return fetchConfigs(source, false).value_or(std::vector<UserConfig>{});
}

bool UserConfigCoreData::updateConfiguration(const UserConfig& config, int source) {
    return saveChange([&](PresetDatabase& db, std::string& why) {
        PresetStatement update = db.statement(kUpdateConfig);
        update.bindInt(1, config.id).bindText(2, config.name);
        bindValues(update, 3, config);
        if (!update.bindInt(11, source).run()) return false;
        // An UPDATE that matches no row is a success for SQLite, so the row count has to be
        // checked to report it as a failure.
        if (db.changes() == 0) {
            // Nothing matched: the preset was deleted meanwhile or is not of this source.
            why = "no preset " + std::to_string(config.id) + " in paper source " + std::to_string(source);
            return false;
        }
        return true;
    });
}

bool UserConfigCoreData::removeConfiguration(const std::string& name, int source) {
    return saveChange([&](PresetDatabase& db, std::string&) {
        // Unlike an update, a delete that matches nothing counts as success: the name is gone
        // either way.
        return db.statement(kDeleteSavedConfigs).bindText(1, name).bindInt(2, source).run();
    });
}

bool UserConfigCoreData::fetchUISetting(int source, std::optional<UISetting>& found) {
    // Cleared first, so that a record from an earlier fetch into the same variable cannot pass for
    // a result of this one.
    found.reset();
    PresetDatabase* db = context();
    if (!db) return false;
    PresetStatement select = db->statement(kSelectUISetting);
    if (select.bindInt(1, source).step()) {
        UISetting setting;
        setting.id = select.integer(0);
        readValues(select, 1, setting);
        setting.configIndex = static_cast<int32_t>(select.integer(9));
        setting.duplex = select.integer(10) != 0;
        setting.duplexOrientation = static_cast<int32_t>(select.integer(11));
        setting.papersource = static_cast<int>(select.integer(12));
        found = setting;
    }
    if (select.failed()) logFetchFailure(select.errorText());
    // True with `found` empty means that the source has no stored state yet, which the caller
    // answers by creating one.
    return !select.failed();
}

bool UserConfigCoreData::storeUISettingInTransaction(const UISetting& setting, int source) {
    std::optional<int64_t> sourceId = sourceIdInTransaction(source);
    if (!sourceId) return false;
    PresetStatement store = context()->statement(kStoreUISetting);
    // The parameters run without a gap: ?1 is the source's row id, ?2 to ?9 the shared values, and
    // ?10 to ?12 the fields only the window state has.
    store.bindInt(1, *sourceId);
    bindValues(store, 2, setting);
    return store.bindInt(10, setting.configIndex)
        .bindInt(11, setting.duplex ? 1 : 0)
        .bindInt(12, setting.duplexOrientation)
        .run();
}

UISetting UserConfigCoreData::uiSettingInPaperSource(int source) {
    std::optional<UISetting> found;
    if (fetchUISetting(source, found) && found) return *found;
    // Look again under the write lock before making one: another copy of the
    // program may have stored a state meanwhile, which must not be overwritten.
    bool stored = saveChange([&](PresetDatabase&, std::string&) {
        if (!fetchUISetting(source, found)) return false;
        if (found) return true;
        // The new row is read back so that the returned record carries its id. Should that read
        // fail, the insert is rolled back as well.
        return storeUISettingInTransaction(newUISetting(source), source) && fetchUISetting(source, found) && found;
    });
    // `stored` implies that `found` is filled, as the function returns true only then; otherwise
    // the caller gets unsaved defaults.
    return stored ? *found : newUISetting(source);
}

bool UserConfigCoreData::setUISetting(const UISetting& setting, int source) {
    return saveChange([&](PresetDatabase&, std::string&) { return storeUISettingInTransaction(setting, source); });
}

FileSetting UserConfigCoreData::defaultFileSetting() const {
    FileSetting setting;
    setting.dir = (options_.documentsDir.empty() ? userDocumentsDir() : options_.documentsDir).string();
    setting.prefix = kDefaultPrefix;
    setting.extTag = kDefaultExtTag;
    return setting;
}

bool UserConfigCoreData::fetchLastFileSetting(std::optional<FileSetting>& found) {
    found.reset();
    PresetDatabase* db = context();
    if (!db) return false;
    PresetStatement select = db->statement(kSelectLastFileSetting);
    if (select.step()) {
        // The braces fill the fields by position, so the column order of the query must match the
        // order of FileSetting's members.
        found = FileSetting{select.integer(0), select.text(1), select.text(2), static_cast<int16_t>(select.integer(3))};
    }
    if (select.failed()) logFetchFailure(select.errorText());
    return !select.failed();
}

bool UserConfigCoreData::insertFileSettingInTransaction(const FileSetting& setting) {
    return context()
        ->statement(kInsertFileSetting)
        .bindText(1, setting.dir)
        .bindText(2, setting.prefix)
        .bindInt(3, setting.extTag)
        .run();
}

FileSetting UserConfigCoreData::fileSetting() {
    std::optional<FileSetting> found;
    // A failed first read also goes on to the transaction, where a second failure ends the attempt
    // and the defaults are returned unsaved.
    if (fetchLastFileSetting(found) && found) return *found;
    bool stored = saveChange([&](PresetDatabase&, std::string&) {
        if (!fetchLastFileSetting(found)) return false;
        if (found) return true;
        return insertFileSettingInTransaction(defaultFileSetting()) && fetchLastFileSetting(found) && found;
    });
    return stored ? *found : defaultFileSetting();
}

bool UserConfigCoreData::setFileSetting(const FileSetting& setting) {
    return saveChange([&](PresetDatabase& db, std::string&) {
        PresetStatement update = db.statement(kUpdateFileSettings);
        if (!update.bindText(1, setting.dir).bindText(2, setting.prefix).bindInt(3, setting.extTag).run()) return false;
        // SQLite counts matched rows even when their values stay the same, so zero means an empty
        // table. Saving an identical target again therefore adds no second row.
        return db.changes() > 0 || insertFileSettingInTransaction(setting);
    });
}

}  // namespace lumetor::scan
