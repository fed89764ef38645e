// The printer-data record: the latest copy of every 64-byte status block the
// printer has sent, each filed whole into its own member. The members and their
// fields are generated from the .def tables next to this file, and every offset is
// checked at compile time, so a field of the wrong width cannot move the members
// behind it unnoticed.
#pragma once

#include "RecordBits.h"
#include "RecordText.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace lumetor::record {

static_assert(std::endian::native == std::endian::little, "record fields are little-endian and are read in place");

inline constexpr size_t kStatusBlockSize = 64;
inline constexpr size_t kPrintSettingInfoSize = 6724;
inline constexpr int kRecordNoBlock = -1;

// One status block as it travels: a four-character magic, the block code (signed)
// and the member's data.
struct ReverseDataBlock {
    uint32_t dwFlag;
    int8_t cmdIndex;
    uint8_t data[59];
};
static_assert(sizeof(ReverseDataBlock) == kStatusBlockSize);
static_assert(offsetof(ReverseDataBlock, cmdIndex) == 4 && offsetof(ReverseDataBlock, data) == 5);

// ---- member structs -------------------------------------------------------------
#define RECORD_MEMBER_BEGIN(Type) struct Type {
#define RECORD_U8(name, offset) uint8_t name;
#define RECORD_I8(name, offset) int8_t name;
#define RECORD_U16(name, offset) uint16_t name;
#define RECORD_U32(name, offset) uint32_t name;
#define RECORD_BYTES(name, offset, width) uint8_t name[width];
#define RECORD_TEXT(name, offset, width) uint8_t name[width];
#define RECORD_SECRET(name, offset, width) uint8_t name[width];
#define RECORD_FLAGS(offset) uint8_t flags##offset;
#define RECORD_BITS(name, offset, firstBit, count)                                                \
    constexpr uint8_t name() const noexcept { return bits::get(flags##offset, firstBit, count); } \
    constexpr void set##name(unsigned value) noexcept { bits::set(flags##offset, firstBit, count, value); }
#define RECORD_MEMBER_END(Type) \
    }                           \
    ;
#include "RecordFieldsAll.def"
#include "RecordTableEnd.h"

// ---- the record -------------------------------------------------------------------
struct PrintSettingInfo {
#define RECORD_MEMBER(Type, name, recordOffset, length, blockCode) Type name;
#define RECORD_ENTRIES(Type, name, recordOffset, entryCount, firstBlockCode) Type name[entryCount];
#include "RecordFrame.def"
#include "RecordTableEnd.h"
};

inline constexpr size_t kJobHistoryEntries = std::extent_v<decltype(PrintSettingInfo::JobHistory)>;

// ---- layout checks: every field's offset and type, every member's place -----------
namespace layout {

template <typename Field, typename Expected>
inline constexpr bool kFieldIs = std::is_same_v<Field, Expected>;

#define RECORD_MEMBER_BEGIN(Type) \
    namespace check_##Type {      \
        using M = Type;           \
        static_assert(std::is_standard_layout_v<M> && std::is_trivially_copyable_v<M>);
#define RECORD_CHECK(name, offset, Expected) \
    static_assert(offsetof(M, name) == (offset) && kFieldIs<decltype(M::name), Expected>, #name);
#define RECORD_U8(name, offset) RECORD_CHECK(name, offset, uint8_t)
#define RECORD_I8(name, offset) RECORD_CHECK(name, offset, int8_t)
#define RECORD_U16(name, offset) RECORD_CHECK(name, offset, uint16_t)
#define RECORD_U32(name, offset) RECORD_CHECK(name, offset, uint32_t)
#define RECORD_BYTES(name, offset, width) RECORD_CHECK(name, offset, uint8_t[width])
#define RECORD_TEXT(name, offset, width) RECORD_CHECK(name, offset, uint8_t[width])
#define RECORD_SECRET(name, offset, width) RECORD_CHECK(name, offset, uint8_t[width])
#define RECORD_FLAGS(offset) RECORD_CHECK(flags##offset, offset, uint8_t)
#define RECORD_BITS(name, offset, firstBit, count) static_assert((count) >= 1 && (firstBit) + (count) <= 8, #name);
#define RECORD_MEMBER_END(Type) }
#include "RecordFieldsAll.def"
#include "RecordTableEnd.h"

// A member takes its length rounded up to the record's alignment of 4.
constexpr size_t paddedLength(size_t length) { return (length + 3) / 4 * 4; }

#define RECORD_MEMBER(Type, name, recordOffset, length, blockCode)            \
    static_assert(offsetof(PrintSettingInfo, name) == (recordOffset), #name); \
    static_assert(sizeof(Type) == paddedLength(length) && alignof(Type) == 4, #name);
#define RECORD_ENTRIES(Type, name, recordOffset, entryCount, firstBlockCode)      \
    static_assert(offsetof(PrintSettingInfo, name) == (recordOffset), #name);     \
    static_assert(sizeof(Type) == kStatusBlockSize && alignof(Type) == 4, #name); \
    static_assert(sizeof(PrintSettingInfo::name) == (entryCount)*kStatusBlockSize, #name);
#include "RecordFrame.def"
#include "RecordTableEnd.h"

static_assert(sizeof(PrintSettingInfo) == kPrintSettingInfoSize);
static_assert(alignof(PrintSettingInfo) == 4);
static_assert(std::is_standard_layout_v<PrintSettingInfo>);
static_assert(std::is_trivially_copyable_v<PrintSettingInfo>);

}  // namespace layout

// The record's bytes, for filing whole blocks and for descriptor-driven reads.
inline uint8_t* recordBytes(PrintSettingInfo& rec) noexcept { return reinterpret_cast<uint8_t*>(&rec); }
inline const uint8_t* recordBytes(const PrintSettingInfo& rec) noexcept {
    return reinterpret_cast<const uint8_t*>(&rec);
}

}  // namespace lumetor::record
