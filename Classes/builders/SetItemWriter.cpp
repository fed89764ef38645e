/*
 * Frames name and value pairs as text and gathers them into one record. The first refused entry is
 * remembered, later ones are skipped, and finish() then gives nothing. copyRecordInto turns that
 * result into a length for callers with a raw buffer.
 */
#include "SetItemWriter.h"

#include <cstdio>
#include <cstring>

namespace lumetor::builders {

namespace {

void appendLength(std::string& out, std::size_t length) {
    char digits[kLengthDigits + 1];
    // Pads to three digits, so 8 becomes "008". The buffer would cut 1000 to "100", so callers
    // must check the limit first.
    std::snprintf(digits, sizeof digits, "%03zu", length);
    out.append(digits, kLengthDigits);
}

}  // namespace

bool AppendSetItem(std::string& out, std::string_view name, std::string_view value) {
    if (name.size() > kMaxFramedLength || value.size() > kMaxFramedLength) {
        return false;
    }
    out.append(kSetItemTag);
    appendLength(out, name.size());
    out.append(name);
    appendLength(out, value.size());
    out.append(value);
    return true;
}

void RecordAssembler::add(std::string_view name, std::string_view value) {
    if (!refused_ && !AppendSetItem(text_, name, value)) {
        refused_ = true;
    }
}

BuiltRecord RecordAssembler::finish() const {
    if (refused_) {
        return std::nullopt;
    }
    return text_;
}

std::int64_t copyRecordInto(const BuiltRecord& record, std::uint8_t* dst, std::int64_t size) {
    if (!record) {
        return kRefusedRecordLength;
    }
    const auto length = static_cast<std::int64_t>(record->size());
    if (dst != nullptr && length <= size) {
        std::memcpy(dst, record->data(), record->size());
    }
    return length;
}

}  // namespace lumetor::builders
