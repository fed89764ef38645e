/*
 * Expands the record's frame table into member descriptors at compile time, then flattens them
 * into one row per field per entry. The lookups scan these constant arrays and return pointers
 * into them, which stay valid for the whole run.
 */
#include "RecordDescriptor.h"

#include <array>

namespace lumetor::record {

namespace {

using namespace descriptor_tables;

constexpr MemberDescriptor kMembers[] = {
#define RECORD_MEMBER(Type, name, recordOffset, length, blockCode) {#name, recordOffset, length, 1, blockCode, k##Type},
#define RECORD_ENTRIES(Type, name, recordOffset, entryCount, firstBlockCode) \
    {#name, recordOffset, kStatusBlockSize, entryCount, firstBlockCode, k##Type},
#include "RecordFrame.def"
#include "RecordTableEnd.h"
};

// A member with several entries counts its fields once for each entry; the total sizes the flat
// array, so both loops must agree.
constexpr size_t countFields() {
    size_t count = 0;
    for (const MemberDescriptor& m : kMembers) count += m.entries * m.fields.size();
    return count;
}

constexpr size_t kFieldCount = countFields();

constexpr std::array<RecordField, kFieldCount> flattenFields() {
    std::array<RecordField, kFieldCount> out{};
    size_t i = 0;
    for (const MemberDescriptor& m : kMembers) {
        for (unsigned entry = 0; entry < m.entries; ++entry) {
            for (const FieldDescriptor& f : m.fields) {
                // Entries lie one status block apart: a field at offset 4 in entry 2 sits 2 * 64 +
                // 4 = 132 bytes past the member's start.
                const size_t offset = m.recordOffset + entry * kStatusBlockSize + f.offset;
                out[i++] =
                    RecordField{m.name, m.entries, static_cast<uint8_t>(entry), &f, static_cast<uint16_t>(offset)};
            }
        }
    }
    return out;
}

constexpr std::array<RecordField, kFieldCount> kFields = flattenFields();

// Adding or removing a frame row means updating this count.
static_assert(std::size(kMembers) == 67);

}  // namespace

std::span<const MemberDescriptor> recordMembers() { return kMembers; }

std::span<const RecordField> recordFields() { return kFields; }

const MemberDescriptor* findRecordMember(std::string_view member) {
    for (const MemberDescriptor& m : kMembers) {
        if (m.name == member) return &m;
    }
    return nullptr;
}

const RecordField* findRecordField(std::string_view member, std::string_view field, unsigned entry) {
    for (const RecordField& f : kFields) {
        // An entry number beyond the member's entries matches no row and ends in null.
        if (f.member == member && f.entry == entry && f.field->name == field) return &f;
    }
    return nullptr;
}

}  // namespace lumetor::record
