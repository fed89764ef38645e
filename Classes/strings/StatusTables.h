#pragma once
// The bundle tables behind the string handlers: "StatusTable" rows and the
// "PaperType" list, read from Info.plist values.

#include "PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumetor::strings {

struct StatusTableRow {
    std::int64_t mainStatus = 0;
    std::int64_t subStatus = 0;   // kAnySubStatus matches every sub status
    std::int64_t scCode = 0;      // 1 or more: the text is this service call's text
    std::string stringID;         // text key when scCode is below 1
    std::int64_t statusCode = 0;  // taken when above 0
    bool setPrintingStatus = false;
};

inline constexpr std::int64_t kAnySubStatus = -1;

// Rows in table order; numbers may be stored as numbers or as numeric text.
// A missing or malformed value reads as 0 (or empty, or false).
std::vector<StatusTableRow> statusTableFromPropertyList(const platform::PropertyList& value);

// The media-type keys indexed by media code; nullopt when the value is no list.
std::optional<std::vector<std::string>> paperTypeTableFromPropertyList(const platform::PropertyList& value);

}  // namespace lumetor::strings
