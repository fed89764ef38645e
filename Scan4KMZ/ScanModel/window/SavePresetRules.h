#pragma once
// The save-preset sheet's checks of a name, in the order the sheet makes them,
// and the texts of the replace and delete questions. The name is put into a
// question's "%s" as it stands: nothing in it is read as a format.

#include "Localizer.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumetor::scan {

enum class SaveNameVerdict {
    Empty,      // "IDS_INVALID_CONFIGNAME"
    Reserved,   // the name of a default preset: "IDS_CANNOTOVERWRITE"
    Replace,    // the name of a saved preset: ask "IDS_REPLACECONFIGITEM" first
    TableFull,  // a new name while the table is full: "IDS_MAXCONFIGITEMS"
    Accept,
};

// Each test is exact, character for character; a name of blanks is a name.
SaveNameVerdict checkSaveName(const std::string& name, const std::vector<std::string>& reservedNames,
                              const std::vector<std::string>& existingNames, bool tableFull);
// The key of the one-button alert of a refused name; empty for Replace and Accept.
std::string alertKeyFor(SaveNameVerdict verdict);

// The sheet's answer once the replace question ends: replace with the first
// button; any other ending (the second button, or the question taken down with
// its window) leaves the sheet open for another name.
bool replaceConfirmed(int returnCode);

// `text` with every "%s" replaced by `name`, in one pass.
std::string textWithName(std::string_view text, std::string_view name);
std::string replaceQuestion(const std::string& name, const platform::Localizer& localize);
std::string deleteQuestion(const std::string& name, const platform::Localizer& localize);

}  // namespace lumetor::scan
