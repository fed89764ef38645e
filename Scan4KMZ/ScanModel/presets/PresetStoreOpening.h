#pragma once
// Opening the presets store's file. A file that holds no usable store (not a
// database, damaged, or tables that do not match its version) is moved aside,
// never deleted, and a new one made. A file the store may only read (a
// read-only folder, a full disk, a file of a later version, which is left in
// place) is opened read-only, so that its presets stay listed while saves
// fail. Only when no file can be used at all does the store run in memory.
#include "PresetDatabase.h"
#include "PresetStoreLog.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace lumetor::scan {

struct OpenedPresetStore {
    std::unique_ptr<PresetDatabase> db;  // null only when not even memory could hold the store
    // Empty when `db` is the file, read and written; otherwise why presets
    // cannot be saved, in words for the user (the same line is logged).
    std::string failure;
};

OpenedPresetStore openPresetStore(const std::filesystem::path& file, std::chrono::milliseconds busyWait,
                                  const SystemLogSink& systemLog);

}  // namespace lumetor::scan
