// Readable dumps of the printer-data record for logs and test failures. Secret
// fields are never written out: their value is replaced by kRedactedValue.
#pragma once

#include "RecordDescriptor.h"

#include <string>
#include <string_view>

namespace lumetor::record {

inline constexpr std::string_view kRedactedValue = "<hidden>";

// The value of one field read from the record's bytes through its descriptor:
// numbers in decimal (I8 signed), flag bytes as 0xNN, raw bytes as hex pairs,
// texts quoted with bytes outside printable ASCII as \xNN.
std::string formatRecordField(const PrintSettingInfo& rec, const RecordField& field);

// One line "member.field = value" (or "member[i].field") per field; reserved
// fields are left out unless `withReserved`.
std::string dumpRecord(const PrintSettingInfo& rec, bool withReserved = false);

// The dump of one member (every entry of the job log halves).
std::string dumpRecordMember(const PrintSettingInfo& rec, std::string_view member, bool withReserved = false);

}  // namespace lumetor::record
