#pragma once
// The scan presets store: per paper source the default presets and the presets
// the user saved, the last state of the scan window's controls, and the save
// target, kept between runs in one SQLite file. One shared instance serves the
// scan window on the main thread.
//
// Every fetch returns records in the order they were created. A store file
// that cannot be used does not leave the window empty: a file that holds no
// usable store is moved aside (never deleted) and a new one made; a file that
// can only be read (or was written by a later version) is read, and only the
// saves fail; when no file can be used at all the store runs in memory for
// this run, with the default presets. storeFailure() and the log say so.
// Every failed fetch or save goes to the system log and is returned; the user
// is to be told once that presets cannot be saved (failureToTell()).
#include "PresetDatabase.h"
#include "PresetRecords.h"
#include "PresetStoreLog.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumetor::scan {

// How long a change waits for another copy of the program that holds the store.
constexpr std::chrono::milliseconds kStoreBusyWait{5'000};

struct PresetStoreWaits {
    std::chrono::milliseconds busy = kStoreBusyWait;
};

struct PresetStoreOptions {
    std::filesystem::path file;          // empty: "UserConfigCoreData.sqlite" in applicationSupportDir()
    std::filesystem::path documentsDir;  // empty: the user's Documents folder
    SystemLogSink systemLog;             // empty: syslog
    PresetStoreWaits waits;
};

class UserConfigCoreData {
public:
    // The process-wide store at its usual place, created on first use.
    static UserConfigCoreData& sharedInstance();
    // The store's folder: $XDG_DATA_HOME/Lumetor.
    static std::filesystem::path applicationSupportDir();

    explicit UserConfigCoreData(PresetStoreOptions options = {});
    ~UserConfigCoreData();
    UserConfigCoreData(const UserConfigCoreData&) = delete;
    UserConfigCoreData& operator=(const UserConfigCoreData&) = delete;

    // The open store, opened on first use; null only when not even memory could hold it.
    PresetDatabase* context();
    // Empty while the store file is read and written; otherwise why presets
    // cannot be saved there (it is only read, or the store runs in memory).
    const std::string& storeFailure();
    // Why presets cannot be saved (storeFailure(), else the first save that
    // failed), the first time there is a reason; nothing after that, so that
    // the user is told once in a run.
    std::optional<std::string> failureToTell();
    // The file the store uses (also when it fell back to memory).
    const std::filesystem::path& storeFile() const { return file_; }

    // The paper source with that tag, created when missing.
    std::optional<PaperSourceTAG> paperSourceTAG(int source);

    // A saved preset appended to the source's presets; nothing when it could not be stored.
    std::optional<UserConfig> createUserConfigInPaperSource(int source, const std::string& name, int colorMode, int dpi,
                                                            int paperSize, int unit, double x, double y, double width,
                                                            double height);
    // A default preset (paper size and unit -1) appended to the source's presets.
    std::optional<UserConfig> createPreConfigInPaperSource(int source, const std::string& name, int colorMode, int dpi);
    // The six flatbed or four feeder default presets, created in their order in one transaction.
    std::vector<UserConfig> createPreFlatbedConfig();
    std::vector<UserConfig> createPreADFConfig();

    // The default presets of the source (flatbed for 1, feeder for any other
    // value), created the first time; the built-in ones when the store fails.
    std::vector<UserConfig> preSetConfigInPaperSource(int source);
    // The presets the user saved in the source, in the order they were saved.
    std::vector<UserConfig> getConfigurationInPaperSource(int source);
    // Stores the caller's changes to the preset `config.id` of the source.
    bool updateConfiguration(const UserConfig& config, int source);
    // Deletes the saved presets of the source whose name is exactly `name`.
    bool removeConfiguration(const std::string& name, int source);

    // The source's window state, created with its defaults when missing.
    UISetting uiSettingInPaperSource(int source);
    // Makes `setting` the source's window state.
    bool setUISetting(const UISetting& setting, int source);

    // The last save target, created with the defaults (Documents, "Scan", JPEG) when missing.
    FileSetting fileSetting();
    // Writes the folder, prefix and type into every stored save target, or stores a new one.
    bool setFileSetting(const FileSetting& setting);

private:
    // Opens the store (PresetStoreOpening) and keeps why it cannot save there.
    std::unique_ptr<PresetDatabase> coordinator();

    // Runs `change` in one write transaction; a failure of it or of the commit
    // is logged (with `why` when the change gives one, else SQLite's error) and
    // rolled back.
    bool saveChange(const std::function<bool(PresetDatabase&, std::string& why)>& change);
    // The ...InTransaction helpers run only inside saveChange's transaction.
    std::optional<int64_t> sourceIdInTransaction(int source);
    std::optional<UserConfig> insertConfigInTransaction(int source, const std::string& name, bool preSet,
                                                        const PresetValues& values);
    bool createDefaultsInTransaction(int source, std::vector<UserConfig>& configs);
    bool storeUISettingInTransaction(const UISetting& setting, int source);
    bool insertFileSettingInTransaction(const FileSetting& setting);
    std::vector<UserConfig> createDefaults(int source);
    // Fetches log their own failures; nothing means the fetch failed.
    std::optional<std::vector<UserConfig>> fetchConfigs(int source, bool preSet);
    // These answer false when the fetch failed; `found` is empty when there is no record.
    bool fetchUISetting(int source, std::optional<UISetting>& found);
    bool fetchLastFileSetting(std::optional<FileSetting>& found);
    FileSetting defaultFileSetting() const;

    void logFetchFailure(const std::string& error);
    void logSaveFailure(const std::string& error);

    PresetStoreOptions options_;
    std::filesystem::path file_;
    bool opened_ = false;
    std::unique_ptr<PresetDatabase> context_;
    std::string storeFailure_;
    std::string saveFailure_;  // the first save that failed
    bool failureTold_ = false;
};

}  // namespace lumetor::scan
