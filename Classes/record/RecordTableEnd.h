// Included after each expansion of the record's .def tables: forgets the row
// macros so that the next expansion defines its own. No include guard on purpose.
#undef RECORD_MEMBER_BEGIN
#undef RECORD_U8
#undef RECORD_I8
#undef RECORD_U16
#undef RECORD_U32
#undef RECORD_BYTES
#undef RECORD_TEXT
#undef RECORD_SECRET
#undef RECORD_FLAGS
#undef RECORD_BITS
#undef RECORD_MEMBER_END
#undef RECORD_MEMBER
#undef RECORD_ENTRIES
#undef RECORD_CHECK
#undef RECORD_NUMBER
