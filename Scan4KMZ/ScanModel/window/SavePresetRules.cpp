/*
 * Judges a typed preset name and builds the questions put to the user. Each name gets one verdict:
 * a refusal maps to an alert key, while Replace calls for a question whose return code decides.
 * Question texts are localized first and receive the name afterwards. No state is kept, so the
 * caller supplies current name lists and whether the table is full.
 */
#include "SavePresetRules.h"

#include <algorithm>

namespace lumetor::scan {

namespace {

// The first button of a two-button question.
constexpr int kAlertFirstButtonReturn = 1000;
constexpr std::string_view kNamePlaceholder = "%s";

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Without a localizer the key itself serves as the text.
std::string questionWithName(const char* key, const std::string& name, const platform::Localizer& localize) {
    return textWithName(localize ? localize(key) : std::string(key), name);
}

}  // namespace

SaveNameVerdict checkSaveName(const std::string& name, const std::vector<std::string>& reservedNames,
                              const std::vector<std::string>& existingNames, bool tableFull) {
    if (name.empty()) return SaveNameVerdict::Empty;
    // Reserved names are tested before saved ones, so a name found in both lists is refused rather
    // than offered for replacement.
    if (contains(reservedNames, name)) return SaveNameVerdict::Reserved;
    if (contains(existingNames, name)) return SaveNameVerdict::Replace;
    // Only a new name gets this far. Replacing adds no row, so it stays possible in a full table.
    if (tableFull) return SaveNameVerdict::TableFull;
    return SaveNameVerdict::Accept;
}

std::string alertKeyFor(SaveNameVerdict verdict) {
    switch (verdict) {
    case SaveNameVerdict::Empty: return "IDS_INVALID_CONFIGNAME";
    case SaveNameVerdict::Reserved: return "IDS_CANNOTOVERWRITE";
    case SaveNameVerdict::TableFull: return "IDS_MAXCONFIGITEMS";
    case SaveNameVerdict::Replace:
    case SaveNameVerdict::Accept: break;
    }
    return {};
}

bool replaceConfirmed(int returnCode) { return returnCode == kAlertFirstButtonReturn; }

std::string textWithName(std::string_view text, std::string_view name) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(kNamePlaceholder); at != std::string_view::npos;
         at = text.find(kNamePlaceholder, from)) {
        // The search moves on in the source text, never in the output, so a "%s" inside the name
        // is not expanded: "Delete %s?" with the name "a%s" gives "Delete a%s?".
        out.append(text.substr(from, at - from)).append(name);
        from = at + kNamePlaceholder.size();
    }
    // Adds what follows the last placeholder, or the whole text if there was none.
    return out.append(text.substr(from));
}

std::string replaceQuestion(const std::string& name, const platform::Localizer& localize) {
    return questionWithName("IDS_REPLACECONFIGITEM", name, localize);
}

std::string deleteQuestion(const std::string& name, const platform::Localizer& localize) {
    return questionWithName("IDS_DELETEITEMWARNNING", name, localize);
}

}  // namespace lumetor::scan
