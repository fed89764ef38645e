// A table of every field of the printer-data record, generated from the same .def
// tables as the structs: for tests, for dumps, and for anything that must treat
// fields generically (for example to keep secret fields out of logs).
#pragma once

#include "PrintSettingInfo.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumetor::record {

enum class FieldKind : uint8_t {
    U8,
    I8,
    U16,
    U32,
    Bytes,  // raw bytes: addresses, version bytes, reserved
    Text,   // fixed-width NUL-padded text
    Flags,  // the byte holding the bit fields that follow it
    Bits,
};

struct FieldDescriptor {
    std::string_view name;
    uint16_t offset;  // inside the member
    uint16_t width;   // bytes; a bit field names its byte's width (1)
    FieldKind kind;
    uint8_t firstBit;
    uint8_t bitCount;
    bool secret;  // access codes, passwords, passphrases, keys, PIN, community name
};

struct MemberDescriptor {
    std::string_view name;
    uint16_t recordOffset;
    uint16_t length;         // bytes without alignment
    uint8_t entries;         // 1, or the job log's entry count
    int16_t firstBlockCode;  // kRecordNoBlock when no block fills it
    std::span<const FieldDescriptor> fields;
};

// One field of one entry of one member, with its place in the whole record.
struct RecordField {
    std::string_view member;
    uint8_t memberEntries;  // 1, or the job log's entry count
    uint8_t entry;          // 0 unless the member has several entries
    const FieldDescriptor* field;
    uint16_t recordOffset;
};

std::span<const MemberDescriptor> recordMembers();
std::span<const RecordField> recordFields();

// Null when the record has no such member or field.
const MemberDescriptor* findRecordMember(std::string_view member);
const RecordField* findRecordField(std::string_view member, std::string_view field, unsigned entry = 0);

namespace descriptor_tables {

#define RECORD_MEMBER_BEGIN(Type) inline constexpr FieldDescriptor k##Type[] = {
#define RECORD_NUMBER(name, offset, width, kind) {#name, offset, width, FieldKind::kind, 0, 0, false},
#define RECORD_U8(name, offset) RECORD_NUMBER(name, offset, 1, U8)
#define RECORD_I8(name, offset) RECORD_NUMBER(name, offset, 1, I8)
#define RECORD_U16(name, offset) RECORD_NUMBER(name, offset, 2, U16)
#define RECORD_U32(name, offset) RECORD_NUMBER(name, offset, 4, U32)
#define RECORD_BYTES(name, offset, width) RECORD_NUMBER(name, offset, width, Bytes)
#define RECORD_TEXT(name, offset, width) RECORD_NUMBER(name, offset, width, Text)
#define RECORD_SECRET(name, offset, width) {#name, offset, width, FieldKind::Text, 0, 0, true},
#define RECORD_FLAGS(offset) RECORD_NUMBER(flags##offset, offset, 1, Flags)
#define RECORD_BITS(name, offset, firstBit, count) {#name, offset, 1, FieldKind::Bits, firstBit, count, false},
#define RECORD_MEMBER_END(Type) \
    }                           \
    ;
#include "RecordFieldsAll.def"
#include "RecordTableEnd.h"

// The fields of a member cover its bytes exactly once, in order, and the bits of
// each flag byte at most once: a row with a wrong offset or width cannot compile.
template <size_t N>
constexpr bool fieldsTile(const FieldDescriptor (&fields)[N], size_t length) {
    size_t next = 0;
    unsigned usedBits = 0;
    for (const FieldDescriptor& f : fields) {
        if (f.kind == FieldKind::Bits) {
            if (next == 0 || f.offset != next - 1) return false;
            const unsigned bits = ((1u << f.bitCount) - 1u) << f.firstBit;
            if ((usedBits & bits) != 0 || f.firstBit + f.bitCount > 8) return false;
            usedBits |= bits;
            continue;
        }
        if (f.offset != next || f.width == 0) return false;
        next += f.width;
        usedBits = 0;
    }
    return next == length;
}

#define RECORD_MEMBER(Type, name, recordOffset, length, blockCode) static_assert(fieldsTile(k##Type, length), #name);
#define RECORD_ENTRIES(Type, name, recordOffset, entryCount, firstBlockCode) \
    static_assert(fieldsTile(k##Type, kStatusBlockSize), #name);
#include "RecordFrame.def"
#include "RecordTableEnd.h"

}  // namespace descriptor_tables

}  // namespace lumetor::record
