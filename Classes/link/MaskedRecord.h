#pragma once
// The copy of a setting record that may be written to the debug log: the value
// of every entry that carries a secret is replaced by as many '*' as it has.

#include <string>
#include <string_view>

namespace lumetor::link {

// True for the entry names whose values are secrets (passwords, passphrases,
// keys, the PIN, access codes and the SNMP community name).
bool isSecretEntryName(std::string_view name);

// Walks the entries of `record`; bytes that do not parse as entries are kept
// out of the copy (replaced by '*'), since they cannot be told apart from a value.
std::string maskedRecordForLog(std::string_view record);

}  // namespace lumetor::link
