// The emulated printer's reading of setting records: a strict parser of its own
// (not the client's code), so that a framing fault on either side shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumetor::emulator {

struct SettingEntry {
    std::string name;
    std::string value;  // the value's bytes as sent
};

// Takes the bytes of one TCP connection as they arrive and cuts them into
// entries. Once a byte does not fit the entry form the stream is broken and
// nothing after it is read.
class SettingRecordParser {
public:
    // Appends bytes; answers the entries completed by them.
    std::vector<SettingEntry> feed(const std::uint8_t* data, std::size_t size);
    bool broken() const { return broken_; }
    // True when every byte so far belongs to a complete entry.
    bool complete() const { return !broken_ && pending_.empty(); }

private:
    std::optional<SettingEntry> takeEntry();

    std::string pending_;
    bool broken_ = false;
};

// Parses a whole record at once; nothing when it is not a run of entries.
std::optional<std::vector<SettingEntry>> parseSettingRecord(const std::string& record);

}  // namespace lumetor::emulator
