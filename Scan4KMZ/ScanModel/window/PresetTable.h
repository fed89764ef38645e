#pragma once
// The scan window's preset table for the current paper source: first the
// default presets (the last of them is the custom row, which stands for the
// controls as the user set them), then the presets the user saved. It answers
// the rows' texts, which of Save and Delete a selection allows, what a change
// of selection does, and which preset a save overwrites or a delete removes.
//
// The window selects rows itself (after a change of a control, a reload, a
// restored state); such a selection must never apply a preset. It runs inside
// a ProgrammaticSelection, and every selection change the table reports while
// one is open is only a selection.

#include "Localizer.h"
#include "PresetRecords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lumetor::scan {

// The table never holds more than this many rows: a new name is refused once it is full.
constexpr int kMaxPresetRows = 32;

struct PresetButtonStates {
    bool save = false;
    bool remove = false;
    bool operator==(const PresetButtonStates&) const = default;
};

// What a change of the table's selection does.
struct SelectionReaction {
    std::optional<UserConfig> apply;  // the preset to apply to the controls
    bool storeState = false;          // store the window state afterwards
    PresetButtonStates buttons;
};

// What saving under a name does: overwrite the saved preset of that name, or add one.
struct PresetSave {
    std::optional<size_t> overwrite;  // index among the saved presets
    UserConfig config;                // the preset as it is to be stored (name and values)
};

class PresetTable {
public:
    class ProgrammaticSelection {
    public:
        explicit ProgrammaticSelection(PresetTable& table) : table_(table), outer_(table.programmatic_) {
            table_.programmatic_ = true;
        }
        ~ProgrammaticSelection() { table_.programmatic_ = outer_; }
        ProgrammaticSelection(const ProgrammaticSelection&) = delete;
        ProgrammaticSelection& operator=(const ProgrammaticSelection&) = delete;

    private:
        PresetTable& table_;
        bool outer_;
    };

    // scanDefaultConfigs and scanCustomConfigs; both are replaced at every paper-source change.
    void setDefaultConfigs(std::vector<UserConfig> configs) { defaults_ = std::move(configs); }
    void setCustomConfigs(std::vector<UserConfig> configs) { saved_ = std::move(configs); }
    const std::vector<UserConfig>& customConfigs() const { return saved_; }

    int numberOfRows() const { return int(defaults_.size() + saved_.size()); }
    // The custom row: the last default preset (-1 without defaults).
    int customSetIndex() const { return int(defaults_.size()) - 1; }
    // A default preset shows its name's localized text, a saved one its name as typed.
    std::optional<std::string> rowText(int row, const platform::Localizer& localize) const;
    const UserConfig* presetAtRow(int row) const;
    // Only rows of saved presets.
    const UserConfig* savedPresetAtRow(int row) const;

    // Save from the custom row on; Delete only on saved presets; nothing without a selection.
    PresetButtonStates buttonsFor(std::optional<int> selectedRow) const;
    bool isProgrammaticSelection() const { return programmatic_; }
    SelectionReaction selectionDidChange(std::optional<int> selectedRow) const;
    // The row a stored window state highlights: its own, or the custom row for -1 or a row that is gone.
    int rowForStoredIndex(int32_t configIndex) const;

    // What the save-preset sheet is told.
    std::vector<std::string> reservedNames(const platform::Localizer& localize) const;
    std::vector<std::string> existingNames() const;
    // The name proposed for the selection: the custom row's text, or the selected saved preset's name.
    std::string suggestedName(std::optional<int> selectedRow, const platform::Localizer& localize) const;
    // True when the sheet must refuse a new name.
    bool isFull() const { return numberOfRows() >= kMaxPresetRows; }

    // Saving `values` under `name` in `paperSource`.
    PresetSave presetSaveFor(const std::string& name, const PresetValues& values, int paperSource) const;
    // Takes the stored result of a save in; answers the row to select.
    int savedPresetStored(const PresetSave& save, const UserConfig& stored);
    // Drops the saved preset at the row; false when the row holds none.
    bool removeSavedAtRow(int row);

private:
    std::vector<UserConfig> defaults_;
    std::vector<UserConfig> saved_;
    bool programmatic_ = false;
};

}  // namespace lumetor::scan
