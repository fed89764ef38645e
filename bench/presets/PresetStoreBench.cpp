// The presets store on the paths the scan window waits for, each against a
// floor measured side by side in the same run: plain SQLite doing the least
// the same work needs, on the same file with the same journal settings.
//  - opening a store of 32 presets (6 defaults and 26 saved, the table's most)
//    and fetching both lists, as the window does when it opens; floor: open
//    the file and read the 32 rows with one prepared statement;
//  - one window-state save, which the window makes at every change of a
//    control; floor: one prepared UPDATE of one row in its own transaction.
// Figures: ms per operation and the ratio to the floor.
#include "ScratchFolder.h"
#include "UserConfigCoreData.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

using lumetor::scan::kFlatbedSource;
using lumetor::scan::PresetStoreOptions;
using lumetor::scan::UISetting;
using lumetor::scan::UserConfigCoreData;
using Clock = std::chrono::steady_clock;

constexpr int kSavedPresets = 26;  // with the 6 flatbed defaults, the table's 32 rows

PresetStoreOptions optionsFor(const std::filesystem::path& file) {
    PresetStoreOptions options;
    options.file = file;
    options.documentsDir = "/tmp";
    options.systemLog = [](const std::string&) {};
    return options;
}

bool fillStore(const std::filesystem::path& file) {
    UserConfigCoreData store(optionsFor(file));
    bool ok = store.preSetConfigInPaperSource(kFlatbedSource).size() == 6;
    for (int i = 0; i < kSavedPresets && ok; ++i) {
        ok = store
                 .createUserConfigInPaperSource(kFlatbedSource, "Saved preset " + std::to_string(i), 2, 300, 12, 0,
                                                12.5 + i, 40.25, 8.5, 11.0)
                 .has_value();
    }
    UISetting state = store.uiSettingInPaperSource(kFlatbedSource);
    return ok && store.setUISetting(state, kFlatbedSource) && !store.fileSetting().dir.empty();
}

// A store of 32 presets in `folder`; empty when it could not be made.
std::filesystem::path filledStoreIn(const lumetor::testing::ScratchFolder& folder) {
    std::filesystem::path file = folder.path() / "UserConfigCoreData.sqlite";
    return fillStore(file) ? file : std::filesystem::path();
}

void reportAgainstFloor(benchmark::State& state, double total, double floorTotal) {
    const double n = static_cast<double>(state.iterations());
    state.counters["store_ms"] = total / n * 1e3;
    state.counters["floor_ms"] = floorTotal / n * 1e3;
    state.counters["ratio_to_floor"] = total / floorTotal;
}

double since(Clock::time_point started) { return std::chrono::duration<double>(Clock::now() - started).count(); }

double floorOpenAndRead(const std::filesystem::path& file) {
    auto started = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, name, color, dpi, papersizetag, unit, x, y, width, height, preSet FROM UserConfig "
                       "WHERE papersource = 1 ORDER BY id",
                       -1, &stmt, nullptr);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, 1));
        ++rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    benchmark::DoNotOptimize(rows);
    return since(started);
}

void BM_OpenStoreAndFetch32Presets(benchmark::State& state) {
    lumetor::testing::ScratchFolder folder;
    const std::filesystem::path file = filledStoreIn(folder);
    if (file.empty()) {
        state.SkipWithError("could not fill the store");
        return;
    }
    double total = 0, floorTotal = 0;
    for (auto _ : state) {
        auto started = Clock::now();
        std::size_t rows = 0;
        {
            UserConfigCoreData store(optionsFor(file));
            rows = store.preSetConfigInPaperSource(kFlatbedSource).size() +
                   store.getConfigurationInPaperSource(kFlatbedSource).size();
        }
        double seconds = since(started);
        if (rows != 32) state.SkipWithError("the store did not hold 32 presets");
        state.SetIterationTime(seconds);
        total += seconds;
        floorTotal += floorOpenAndRead(file);
    }
    reportAgainstFloor(state, total, floorTotal);
}
BENCHMARK(BM_OpenStoreAndFetch32Presets)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_OneWindowStateSave(benchmark::State& state) {
    lumetor::testing::ScratchFolder folder;
    const std::filesystem::path file = filledStoreIn(folder);
    if (file.empty()) {
        state.SkipWithError("could not fill the store");
        return;
    }
    UserConfigCoreData store(optionsFor(file));
    UISetting setting = store.uiSettingInPaperSource(kFlatbedSource);

    sqlite3* floorDb = nullptr;
    sqlite3_open_v2(file.c_str(), &floorDb, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(floorDb, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_stmt *begin = nullptr, *update = nullptr, *commit = nullptr;
    sqlite3_prepare_v2(floorDb, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(floorDb, "UPDATE UISetting SET x = ?1 WHERE papersource = 1", -1, &update, nullptr);
    sqlite3_prepare_v2(floorDb, "COMMIT", -1, &commit, nullptr);

    double total = 0, floorTotal = 0;
    double x = 0;
    for (auto _ : state) {
        setting.x = (x += 0.25);
        auto started = Clock::now();
        bool saved = store.setUISetting(setting, kFlatbedSource);
        double seconds = since(started);
        if (!saved) state.SkipWithError("the state was not saved");
        state.SetIterationTime(seconds);
        total += seconds;

        started = Clock::now();
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_double(update, 1, x);
        sqlite3_step(update);
        sqlite3_reset(update);
        sqlite3_step(commit);
        sqlite3_reset(commit);
        floorTotal += since(started);
    }
    sqlite3_finalize(begin);
    sqlite3_finalize(update);
    sqlite3_finalize(commit);
    sqlite3_close(floorDb);
    reportAgainstFloor(state, total, floorTotal);
}
BENCHMARK(BM_OneWindowStateSave)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
