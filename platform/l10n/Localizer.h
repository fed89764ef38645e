#pragma once
// Localized texts for model code. The program hands model objects a Localizer
// (backed by the translations; see platform/qt); tests hand them a table.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumetor::platform {

// Answers the localized text of a key. The program's translations answer the
// key itself when no text exists.
using Localizer = std::function<std::string(const std::string& key)>;

// A localizer that answers every key with itself (no translations loaded).
Localizer keyLocalizer();

// A localizer over a fixed table; a key not in it answers itself.
Localizer tableLocalizer(std::map<std::string, std::string> texts);

// Puts `args` into the placeholders %1..%9 of `text` in one pass. Nothing in
// an argument or in the text is read as a format: "%%" stays as it is, a
// placeholder without an argument stays as written.
std::string substitutePlaceholders(std::string_view text, const std::vector<std::string>& args);

}  // namespace lumetor::platform
