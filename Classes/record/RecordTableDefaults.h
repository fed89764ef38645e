// Included before expanding the record's .def tables when only some rows matter:
// every row macro not defined yet expands to nothing. No include guard on purpose.
#ifndef RECORD_MEMBER_BEGIN
#define RECORD_MEMBER_BEGIN(Type)
#endif
#ifndef RECORD_U8
#define RECORD_U8(name, offset)
#endif
#ifndef RECORD_I8
#define RECORD_I8(name, offset)
#endif
#ifndef RECORD_U16
#define RECORD_U16(name, offset)
#endif
#ifndef RECORD_U32
#define RECORD_U32(name, offset)
#endif
#ifndef RECORD_BYTES
#define RECORD_BYTES(name, offset, width)
#endif
#ifndef RECORD_TEXT
#define RECORD_TEXT(name, offset, width)
#endif
#ifndef RECORD_SECRET
#define RECORD_SECRET(name, offset, width)
#endif
#ifndef RECORD_FLAGS
#define RECORD_FLAGS(offset)
#endif
#ifndef RECORD_BITS
#define RECORD_BITS(name, offset, firstBit, count)
#endif
#ifndef RECORD_MEMBER_END
#define RECORD_MEMBER_END(Type)
#endif
#ifndef RECORD_MEMBER
#define RECORD_MEMBER(Type, name, recordOffset, length, blockCode)
#endif
#ifndef RECORD_ENTRIES
#define RECORD_ENTRIES(Type, name, recordOffset, entryCount, firstBlockCode)
#endif
