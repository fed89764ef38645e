#pragma once
// The shared word lists of the setting records: paper sizes, media types,
// panel languages and PCL symbol sets.

#include <span>
#include <string_view>

#include "ValueForms.h"

namespace lumetor::builders {

// Searched in order for the first row whose device code equals the field.
std::span<const CodeWord> PaperSizeNameTable();
std::span<const CodeWord> MediaTypeNameTable();
// Indexed by language code minus 1.
std::span<const std::string_view> LanguageNameTable();
// Indexed by the symbol-set code.
std::span<const std::string_view> SymbolSetNameTable();

}  // namespace lumetor::builders
