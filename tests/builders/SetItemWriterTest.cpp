/*
 * Tests the framing of one entry and its limit, then how RecordAssembler carries a single refusal
 * through to finish() and copyRecordInto.
 */
#include <gtest/gtest.h>

#include <string>

#include "SetItemWriter.h"

namespace lumetor::builders {

TEST(AppendSetItem, FramesNameAndValueWithThreeDigitLengths) {
    std::string out;
    ASSERT_TRUE(AppendSetItem(out, "COPIES", "1"));
    EXPECT_EQ(out, "@KMZ_SET006COPIES0011");
    EXPECT_EQ(out.size(), 21u);
    ASSERT_TRUE(AppendSetItem(out, "LANGUAGE", ""));
    EXPECT_EQ(out, "@KMZ_SET006COPIES0011@KMZ_SET008LANGUAGE000");
}

TEST(AppendSetItem, RefusesWhatThreeDigitsCannotFrame) {
    std::string out = "kept";
    // 999 is the longest length three digits can spell. At 1000 the call answers false and leaves
    // the text collected so far unchanged, for the value and the name alike.
    EXPECT_TRUE(AppendSetItem(out, "N", std::string(999, 'v')));
    const std::string framed = out;
    EXPECT_FALSE(AppendSetItem(out, "N", std::string(1000, 'v')));
    EXPECT_FALSE(AppendSetItem(out, std::string(1000, 'N'), "v"));
    EXPECT_EQ(out, framed);
}

TEST(RecordAssembler, OneRefusedEntryRefusesTheWholeRecord) {
    RecordAssembler record;
    record.add("A", "1");
    record.add("B", std::string(1000, 'x'));
    record.add("C", "3");
    EXPECT_FALSE(record.finish().has_value());
    EXPECT_EQ(copyRecordInto(record.finish(), nullptr, 0), kRefusedRecordLength);
}

}  // namespace lumetor::builders
