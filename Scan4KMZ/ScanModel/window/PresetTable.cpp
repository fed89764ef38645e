/*
 * Maps row numbers onto two lists laid end to end, so that a saved preset's row is its index plus
 * the number of defaults. A selection change is answered with a description of what to do, which
 * the caller carries out. Saving takes two steps: presetSaveFor builds the record without changing
 * the table, and savedPresetStored then takes the stored result in and gives its row.
 */
#include "PresetTable.h"

namespace lumetor::scan {

namespace {

std::string localizedName(const UserConfig& config, const platform::Localizer& localize) {
    // An empty localizer is allowed; the name then stands for itself.
    return localize ? localize(config.name) : config.name;
}

}  // namespace

// The pointer leads into one of the lists, so it must not be kept across a change of that list.
const UserConfig* PresetTable::presetAtRow(int row) const {
    if (row < 0) return nullptr;
    if (size_t(row) < defaults_.size()) return &defaults_[size_t(row)];
    return savedPresetAtRow(row);
}

const UserConfig* PresetTable::savedPresetAtRow(int row) const {
    // This also turns away negative rows before the unsigned subtraction. With 4 defaults, row 5
    // becomes saved index 1.
    if (row < int(defaults_.size())) return nullptr;
    const size_t index = size_t(row) - defaults_.size();
    return index < saved_.size() ? &saved_[index] : nullptr;
}

std::optional<std::string> PresetTable::rowText(int row, const platform::Localizer& localize) const {
    const UserConfig* config = presetAtRow(row);
    if (!config) return std::nullopt;
    return config->preSet ? localizedName(*config, localize) : config->name;
}

PresetButtonStates PresetTable::buttonsFor(std::optional<int> selectedRow) const {
    if (!selectedRow || !presetAtRow(*selectedRow)) return {};
    // With 4 defaults, rows 0 to 2 allow neither button, row 3 allows Save alone, and an existing
    // row 4 allows both.
    return {*selectedRow >= customSetIndex(), savedPresetAtRow(*selectedRow) != nullptr};
}

SelectionReaction PresetTable::selectionDidChange(std::optional<int> selectedRow) const {
    SelectionReaction reaction;
    reaction.buttons = buttonsFor(selectedRow);
    // A selection made by the window itself still updates the buttons, but neither applies a
    // preset nor asks for the state to be stored.
    if (programmatic_) return reaction;
    if (selectedRow) {
        // The preset is copied, so the reaction stays valid if the table changes while it is
        // carried out.
        if (const UserConfig* config = presetAtRow(*selectedRow)) reaction.apply = *config;
    }
    // Clearing the selection also counts as a change to be stored, although there is nothing to
    // apply.
    reaction.storeState = true;
    return reaction;
}

int PresetTable::rowForStoredIndex(int32_t configIndex) const {
    if (configIndex < 0 || configIndex >= numberOfRows()) return customSetIndex();
    return configIndex;
}

std::vector<std::string> PresetTable::reservedNames(const platform::Localizer& localize) const {
    std::vector<std::string> names;
    for (const UserConfig& config : defaults_) names.push_back(localizedName(config, localize));
    return names;
}

std::vector<std::string> PresetTable::existingNames() const {
    std::vector<std::string> names;
    for (const UserConfig& config : saved_) names.push_back(config.name);
    return names;
}

std::string PresetTable::suggestedName(std::optional<int> selectedRow, const platform::Localizer& localize) const {
    if (selectedRow) {
        if (const UserConfig* saved = savedPresetAtRow(*selectedRow)) return saved->name;
    }
    if (defaults_.empty()) return {};
    return localizedName(defaults_.back(), localize);
}

PresetSave PresetTable::presetSaveFor(const std::string& name, const PresetValues& values, int paperSource) const {
    PresetSave save;
    for (size_t i = 0; i < saved_.size(); ++i) {
        if (saved_[i].name == name) {
            save.overwrite = i;
            // Starting from the existing record keeps its other fields, such as its paper source;
            // only the preset values are replaced below.
            save.config = saved_[i];
            break;
        }
    }
    if (!save.overwrite) {
        save.config.name = name;
        save.config.papersource = paperSource;
    }
    static_cast<PresetValues&>(save.config) = values;
    return save;
}

int PresetTable::savedPresetStored(const PresetSave& save, const UserConfig& stored) {
    // The index dates from presetSaveFor. If it no longer fits the list, the preset is appended
    // instead. With 4 defaults, overwriting index 1 answers row 5.
    if (save.overwrite && *save.overwrite < saved_.size()) {
        saved_[*save.overwrite] = stored;
        return int(defaults_.size() + *save.overwrite);
    }
    saved_.push_back(stored);
    return numberOfRows() - 1;
}

bool PresetTable::removeSavedAtRow(int row) {
    if (!savedPresetAtRow(row)) return false;
    // The check above guarantees that this offset lies within the saved list.
    saved_.erase(saved_.begin() + (row - int(defaults_.size())));
    return true;
}

}  // namespace lumetor::scan
