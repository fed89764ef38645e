#include "PresetStoreOpening.h"

#include "PresetSchema.h"
#include "PresetStoreFolder.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace lumetor::scan {

namespace {

constexpr char kMemoryStore[] = ":memory:";
// SQLite keeps these beside the store file; they belong with it when it is moved aside.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
// Where SQLite keeps changes not yet in the file itself.
constexpr const char* kChangeSuffixes[] = {"-wal", "-journal"};
constexpr int kMaxMovedAsideNames = 1000;

// WAL lets the window read while another copy of the program writes; NORMAL
// syncs at checkpoints, so saving the window state at every change stays cheap
// and a crash loses at most the last change, never the file.
constexpr char kConnectionSetup[] = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;";

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool pathTaken(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// A name beside `file` that neither it nor its companions take yet.
std::filesystem::path freeAsideName(const std::filesystem::path& file, const std::string& reason) {
    const std::string base = file.string() + "." + reason + "-" + timeStamp();
    for (int n = 1; n <= kMaxMovedAsideNames; ++n) {
        std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = pathTaken(name);
        for (const char* suffix : kCompanionSuffixes) taken = taken || pathTaken(name + suffix);
        if (!taken) return name;
    }
    return {};
}

// What a file holds, judged before anything writes to it (switching to WAL
// rewrites its header), so that a file moved aside is kept exactly as it was found.
enum class FileVerdict {
    Current,  // a store at this version
    Older,    // a store to bring up to this version (an empty file is one of version 0)
    Newer,    // written by a later version
    Damaged,  // no usable store: move it aside
    Failed,   // could not be read, for a reason that is not the file's (no room for SQLite's files, say)
};

FileVerdict judgeFile(PresetDatabase& db, std::string& why) {
    const int version = db.userVersion();
    if (version < 0) {
        why = db.errorText();
        return isUnreadableFile(db.errorCode()) ? FileVerdict::Damaged : FileVerdict::Failed;
    }
    if (version > presetSchemaVersion()) {
        why = "written by a later version (" + std::to_string(version) + ")";
        return FileVerdict::Newer;
    }
    // A file whose header reads well can still be damaged further in.
    PresetStatement check = db.statement("PRAGMA quick_check");
    if (!check.step() || check.text(0) != "ok") {
        why = check.failed() ? check.errorText() : "damaged: " + check.text(0);
        return !check.failed() || isUnreadableFile(check.result()) ? FileVerdict::Damaged : FileVerdict::Failed;
    }
    if (version < presetSchemaVersion()) return FileVerdict::Older;
    return presetTablesMatch(db, why) ? FileVerdict::Current : FileVerdict::Damaged;
}

class StoreOpener {
public:
    StoreOpener(const std::filesystem::path& file, std::chrono::milliseconds busyWait, const SystemLogSink& log)
        : file_(file), busyWait_(busyWait), log_(log) {}

    OpenedPresetStore open() {
        std::string error;
        if (!prepareStoreFile(file_, resolved_, error)) return inMemory(error);
        Attempt attempt = openReadWrite();
        if (attempt.verdict == FileVerdict::Damaged && moveAside(attempt.why)) {
            if (!prepareStoreFile(file_, resolved_, error)) return inMemory(error);
            attempt = openReadWrite();
        }
        if (attempt.db) return {std::move(attempt.db), {}};
        if (attempt.verdict == FileVerdict::Damaged) return inMemory(attempt.why);
        return readOnly(attempt.verdict == FileVerdict::Newer ? attempt.why : whyNotWritable(attempt.why));
    }

private:
    struct Attempt {
        std::unique_ptr<PresetDatabase> db;  // set when the file is read and written
        FileVerdict verdict = FileVerdict::Failed;
        std::string why;
    };

    std::unique_ptr<PresetDatabase> openAs(PresetAccess access, std::string& error) {
        int code = SQLITE_OK;
        return PresetDatabase::open(resolved_.string(), busyWait_, error, code, access);
    }

    Attempt openReadWrite() {
        Attempt attempt;
        std::unique_ptr<PresetDatabase> db = openAs(PresetAccess::ReadWrite, attempt.why);
        if (!db) return attempt;
        // SQLite falls back to reading a file it cannot open for writing.
        if (db->readOnly()) {
            attempt.why = "the file cannot be written";
            return attempt;
        }
        attempt.verdict = judgeFile(*db, attempt.why);
        if (attempt.verdict != FileVerdict::Current && attempt.verdict != FileVerdict::Older) return attempt;
        if (!db->runScript(kConnectionSetup)) {
            attempt.why = db->errorText();
            attempt.verdict = isUnreadableFile(db->errorCode()) ? FileVerdict::Damaged : FileVerdict::Failed;
            return attempt;
        }
        switch (migratePresetSchema(*db, presetSchemaSteps(), attempt.why)) {
        case MigrationResult::Done: attempt.db = std::move(db); break;
        case MigrationResult::Newer: attempt.verdict = FileVerdict::Newer; break;
        case MigrationResult::Unreadable: attempt.verdict = FileVerdict::Damaged; break;
        case MigrationResult::Failed: attempt.verdict = FileVerdict::Failed; break;
        }
        return attempt;
    }

    // The file only read: through SQLite's shared-memory file as usual, else,
    // where that cannot be made, as an immutable file, unless a -wal or
    // -journal file beside it holds changes that way of reading would not see.
    OpenedPresetStore readOnly(const std::string& why) {
        for (PresetAccess access : {PresetAccess::ReadOnly, PresetAccess::Immutable}) {
            if (access == PresetAccess::Immutable && changesBesideTheFile()) break;
            std::string error;
            std::unique_ptr<PresetDatabase> db = openAs(access, error);
            if (!db) continue;
            const FileVerdict verdict = judgeFile(*db, error);
            if (verdict == FileVerdict::Current || verdict == FileVerdict::Newer) {
                std::string failure = "The scan presets store " + file_.string() + " can only be read (" + why +
                                      "); presets cannot be saved";
                log_(failure);
                return {std::move(db), std::move(failure)};
            }
            if (verdict != FileVerdict::Failed) break;  // nothing of this version to read
        }
        return inMemory(why);
    }

    bool changesBesideTheFile() const {
        for (const char* suffix : kChangeSuffixes) {
            struct stat info {};
            if (::lstat((resolved_.string() + suffix).c_str(), &info) == 0 && info.st_size > 0) return true;
        }
        return false;
    }

    // What keeps the file from being written, in the system's words where it has them.
    std::string whyNotWritable(const std::string& sqliteError) const {
        const std::filesystem::path folder = resolved_.parent_path();
        struct statvfs space {};
        if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) return std::strerror(ENOSPC);
        if (::access(folder.c_str(), W_OK) != 0 || ::access(resolved_.c_str(), W_OK) != 0) return std::strerror(errno);
        return sqliteError;
    }

    bool moveAside(const std::string& reason) {
        const std::filesystem::path aside = freeAsideName(resolved_, "unusable");
        if (aside.empty()) {
            log_("Scan presets store " + file_.string() + " is unusable (" + reason +
                 ") and no free name was found to move it aside");
            return false;
        }
        std::error_code failed;
        std::filesystem::rename(resolved_, aside, failed);
        if (failed) {
            log_("Scan presets store " + file_.string() + " is unusable (" + reason +
                 ") and could not be moved aside: " + failed.message());
            return false;
        }
        for (const char* suffix : kCompanionSuffixes) {
            std::filesystem::path companion = resolved_.string() + suffix;
            if (pathTaken(companion)) std::filesystem::rename(companion, aside.string() + suffix, failed);
        }
        log_("Scan presets store " + file_.string() + " moved aside to " + aside.string() + " (" + reason +
             "); a new store was made");
        return true;
    }

    OpenedPresetStore inMemory(const std::string& why) {
        OpenedPresetStore opened;
        opened.failure = "The scan presets store " + file_.string() + " cannot be used (" + why +
                         "); presets are kept in memory until the program ends";
        log_(opened.failure);
        std::string error;
        int code = SQLITE_OK;
        opened.db = PresetDatabase::open(kMemoryStore, busyWait_, error, code);
        if (opened.db && migratePresetSchema(*opened.db, presetSchemaSteps(), error) != MigrationResult::Done)
            opened.db.reset();
        if (!opened.db) log_("The scan presets store cannot be kept in memory either: " + error);
        return opened;
    }

    const std::filesystem::path& file_;
    std::filesystem::path resolved_;
    std::chrono::milliseconds busyWait_;
    const SystemLogSink& log_;
};

}  // namespace

OpenedPresetStore openPresetStore(const std::filesystem::path& file, std::chrono::milliseconds busyWait,
                                  const SystemLogSink& systemLog) {
    return StoreOpener(file, busyWait, systemLog).open();
}

}  // namespace lumetor::scan
