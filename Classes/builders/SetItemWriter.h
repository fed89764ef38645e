#pragma once
// The entry form of a setting record: "@KMZ_SET", the name length as three
// digits, the name, the value length as three digits, the value. Entries are
// placed back to back with no separator, count or terminator.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumetor::builders {

inline constexpr std::string_view kSetItemTag = "@KMZ_SET";
// Three decimal digits frame each length, so nothing longer can be framed.
inline constexpr std::size_t kMaxFramedLength = 999;
inline constexpr std::size_t kLengthDigits = 3;

// A finished record, or nothing when one of its entries could not be framed.
using BuiltRecord = std::optional<std::string>;

// Answered by the buffer calls for a record that could not be framed.
inline constexpr std::int64_t kRefusedRecordLength = -1;

// Appends one entry to `out`. Answers false and leaves `out` unchanged when the
// name or the value is too long for its three length digits.
bool AppendSetItem(std::string& out, std::string_view name, std::string_view value);

// Collects the entries of one record in order; one refused entry refuses the
// whole record, so a record is never sent with an entry missing.
class RecordAssembler {
public:
    void add(std::string_view name, std::string_view value);
    BuiltRecord finish() const;

private:
    std::string text_;
    bool refused_ = false;
};

// The buffer contract of every builder: answers the full length of the record
// (kRefusedRecordLength when refused) and copies it into `dst` only when `dst`
// is given and the record fits in `size` bytes; otherwise `dst` is untouched.
// Nothing is written past the record's length; no terminator is added.
std::int64_t copyRecordInto(const BuiltRecord& record, std::uint8_t* dst, std::int64_t size);

}  // namespace lumetor::builders
