#pragma once
// The rules of the scan window's save target: which file prefixes are taken,
// and the folder text as it is stored.

#include <string>
#include <string_view>

namespace lumetor::scan {

// At most this many characters in a file prefix.
constexpr size_t kMaxPrefixCharacters = 50;

// No more than 50 characters (UTF-8 text counted by character) and none of / \ : * ? " < > |.
bool isAcceptablePrefix(std::string_view prefix);
// The folder field's text as stored: without a leading "file://".
std::string folderFromFieldText(std::string_view text);

}  // namespace lumetor::scan
