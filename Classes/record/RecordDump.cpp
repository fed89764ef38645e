/*
 * Turns a record into text by walking the field descriptors from recordFields() instead of naming
 * struct members. Both dump functions filter that list and build one line per field through
 * fieldLine, which takes the value from formatRecordField, where the field's kind picks the
 * reader. Values come straight from the record's bytes at the descriptor's offset, so a dump is
 * only as right as the descriptors.
 */
#include "RecordDump.h"

#include <cstdio>
#include <cstring>

namespace lumetor::record {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7E;

template <typename T>
T readAt(const PrintSettingInfo& rec, uint16_t offset) {
    T value;
    // Copied rather than cast, because a record offset need not be aligned for T; multi-byte
    // values come out in the host's byte order.
    std::memcpy(&value, recordBytes(rec) + offset, sizeof value);
    return value;
}

std::string hexByte(unsigned value, const char* format) {
    char buf[8];
    std::snprintf(buf, sizeof buf, format, value & 0xFFu);
    return buf;
}

std::string quotedText(const PrintSettingInfo& rec, const RecordField& f) {
    const std::string text = recordTextOf(recordBytes(rec) + f.recordOffset, f.field->width);
    std::string out = "\"";
    for (unsigned char c : text) {
        // The quote and the backslash are escaped too, as \x22 and \x5C, so a bare quote inside
        // the output can only be the closing one.
        if (c >= kFirstPrintable && c <= kLastPrintable && c != '"' && c != '\\')
            out += static_cast<char>(c);
        else
            out += hexByte(c, "\\x%02X");
    }
    return out + "\"";
}

std::string rawBytes(const PrintSettingInfo& rec, const RecordField& f) {
    std::string out;
    for (unsigned i = 0; i < f.field->width; ++i) {
        if (i > 0) out += ' ';
        out += hexByte(recordBytes(rec)[f.recordOffset + i], "%02X");
    }
    return out;
}

bool isReserved(std::string_view name) {
    // "Reversed" must match whole, the other two only as prefixes.
    return name.starts_with("Reserved") || name.starts_with("reserved") || name == "Reversed";
}

std::string fieldLine(const PrintSettingInfo& rec, const RecordField& f) {
    std::string line(f.member);
    if (f.memberEntries > 1) line += "[" + std::to_string(f.entry) + "]";
    line += ".";
    line += f.field->name;
    line += " = ";
    line += formatRecordField(rec, f);
    line += "\n";
    return line;
}

}  // namespace

std::string formatRecordField(const PrintSettingInfo& rec, const RecordField& f) {
    // Tested before the kind, so a secret's bytes are not even read, whatever its type.
    if (f.field->secret) return std::string(kRedactedValue);
    switch (f.field->kind) {
    case FieldKind::U8: return std::to_string(readAt<uint8_t>(rec, f.recordOffset));
    case FieldKind::I8: return std::to_string(readAt<int8_t>(rec, f.recordOffset));
    case FieldKind::U16: return std::to_string(readAt<uint16_t>(rec, f.recordOffset));
    case FieldKind::U32: return std::to_string(readAt<uint32_t>(rec, f.recordOffset));
    case FieldKind::Flags: return hexByte(readAt<uint8_t>(rec, f.recordOffset), "0x%02X");
    case FieldKind::Bits:
        return std::to_string(bits::get(readAt<uint8_t>(rec, f.recordOffset), f.field->firstBit, f.field->bitCount));
    case FieldKind::Bytes: return rawBytes(rec, f);
    case FieldKind::Text: return quotedText(rec, f);
    }
    return {};
}

std::string dumpRecordMember(const PrintSettingInfo& rec, std::string_view member, bool withReserved) {
    std::string out;
    for (const RecordField& f : recordFields()) {
        // The entries of a repeated member share its name and so all match; a name that no
        // descriptor carries gives an empty string.
        if (f.member != member || (!withReserved && isReserved(f.field->name))) continue;
        out += fieldLine(rec, f);
    }
    return out;
}

std::string dumpRecord(const PrintSettingInfo& rec, bool withReserved) {
    std::string out;
    for (const RecordField& f : recordFields()) {
        if (!withReserved && isReserved(f.field->name)) continue;
        out += fieldLine(rec, f);
    }
    return out;
}

}  // namespace lumetor::record
