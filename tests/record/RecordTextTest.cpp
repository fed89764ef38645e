#include "PrintSettingInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lumetor::record {

namespace {

unsigned gTextFieldsChecked = 0;

template <size_t N>
void expectFullFieldReadsItsWidth(uint8_t (&field)[N], const char* name) {
    SCOPED_TRACE(name);
    ++gTextFieldsChecked;
    std::memset(field, 'A', N);
    EXPECT_EQ(recordText(field), std::string(N, 'A'));
    field[N / 2] = 0;
    EXPECT_EQ(recordText(field), std::string(N / 2, 'A'));
}

// One checker per member type, from the member tables.
#define RECORD_MEMBER_BEGIN(Type)                                     \
    [[maybe_unused]] void checkTextFields([[maybe_unused]] Type& m) { \
        [[maybe_unused]] const std::string type = #Type;
#define RECORD_TEXT(name, offset, width) expectFullFieldReadsItsWidth(m.name, (type + "." #name).c_str());
#define RECORD_SECRET(name, offset, width) RECORD_TEXT(name, offset, width)
#define RECORD_MEMBER_END(Type) }
#include "RecordTableDefaults.h"
#include "RecordFieldsAll.def"
#include "RecordTableEnd.h"

}  // namespace

// Every text field of the record, through its own struct field: a field filled to
// its width has no terminator and must read as exactly its width, never beyond.
TEST(RecordText, EveryTextFieldFilledToItsWidthReadsExactlyItsWidth) {
    // The whole record holds 'B' so that a read running past a field shows.
    PrintSettingInfo rec;
    std::memset(&rec, 'B', sizeof rec);
    gTextFieldsChecked = 0;
#define RECORD_MEMBER(Type, name, recordOffset, length, blockCode) checkTextFields(rec.name);
#define RECORD_ENTRIES(Type, name, recordOffset, entryCount, firstBlockCode) \
    for (auto& entry : rec.name) checkTextFields(entry);
#include "RecordFrame.def"
#include "RecordTableEnd.h"
    EXPECT_GT(gTextFieldsChecked, 100u);
}

TEST(RecordText, WriteZeroesTheFieldAndCopiesAtMostItsWidth) {
    uint8_t field[8];
    std::memset(field, 'x', sizeof field);
    EXPECT_EQ(setRecordText(field, "abc"), 3u);
    const uint8_t expectShort[8] = {'a', 'b', 'c', 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(field, expectShort, 8), 0);

    EXPECT_EQ(setRecordText(field, "0123456789"), 8u);
    EXPECT_EQ(std::memcmp(field, "01234567", 8), 0);
    EXPECT_EQ(recordText(field), "01234567");

    EXPECT_EQ(setRecordText(field, ""), 0u);
    EXPECT_EQ(recordText(field), "");
}

TEST(RecordText, WriteCutsAtUtf8CharacterBoundary) {
    struct Case {
        const char* what;
        std::string text;
        std::string stored;
    };
    const std::string e = "\xC3\xA9";             // two bytes
    const std::string euro = "\xE2\x82\xAC";      // three bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // four bytes
    const Case cases[] = {
        {"fits exactly", "abc" + e, "abc" + e},
        {"two-byte char split after its first byte", "abcd" + e, "abcd"},
        {"three-byte char split after one byte", "abcd" + euro, "abcd"},
        {"three-byte char split after two bytes", "abc" + euro, "abc"},
        {"four-byte char split after three bytes", "ab" + clef, "ab"},
        {"four-byte char at the start does not fit", clef + clef, clef},
        {"not UTF-8: cut at the width", "abcd\x80\x80\x80\x80\x80", "abcd\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t field[5];
        setRecordText(field, c.text);
        EXPECT_EQ(recordText(field), c.stored);
    }
}

}  // namespace lumetor::record
