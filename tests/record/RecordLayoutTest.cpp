// The record's frame, checked against offsets worked out by hand rather than from
// the generator's own tables.
#include "PrintSettingInfo.h"
#include "RecordDescriptor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lumetor::record {

// These checks run at compile time, so a layout change stops the build before a block can be filed
// to a wrong place. The size is the start of the last member plus its 20 entries: 5444 + 20 * 64 =
// 6724.
static_assert(sizeof(PrintSettingInfo) == 6724);
static_assert(alignof(PrintSettingInfo) == 4);
static_assert(offsetof(PrintSettingInfo, NormalUse) == 0);
static_assert(offsetof(PrintSettingInfo, prnSystem2) == 128);
static_assert(offsetof(PrintSettingInfo, prnCfg1) == 320);
static_assert(offsetof(PrintSettingInfo, prnNet1) == 384);
static_assert(offsetof(PrintSettingInfo, prnNet11) == 1024);
static_assert(offsetof(PrintSettingInfo, prnNet12) == 1088);
static_assert(offsetof(PrintSettingInfo, prnNet19) == 1536);
static_assert(offsetof(PrintSettingInfo, prnNet20) == 1600);
static_assert(offsetof(PrintSettingInfo, prnNet49) == 3456);
// Up to here the network members are 64 bytes apart: prnNet50 is at 384 + 49 * 64 = 3520. Its 66
// bytes end at 3586, and the 4-byte alignment moves prnNet51 to 3588. All later members carry this
// shift of 4.
static_assert(offsetof(PrintSettingInfo, prnNet50) == 3520);
static_assert(offsetof(PrintSettingInfo, prnNet51) == 3588);  // 66 bytes plus 2 of alignment
static_assert(offsetof(PrintSettingInfo, prnNet58) == 4036);
static_assert(offsetof(PrintSettingInfo, ErrLog) == 4100);
static_assert(offsetof(PrintSettingInfo, JobHistory) == 4164);
static_assert(offsetof(PrintSettingInfo, JobHistory2) == 5444);
static_assert(sizeof(PrintSettingInfo::JobHistory) == 20 * 64);
static_assert(sizeof(PrintSettingInfo::JobHistory2) == 20 * 64);

namespace {

// One field with the place it must have in the record. The entry counts within the job logs and is
// 0 for members that occur once; the record offset already includes it, as in 4164 + 19 * 64 + 60
// = 5440 for the last JobTime.
struct FieldPlace {
    const char* member;
    unsigned entry;
    const char* field;
    unsigned recordOffset;
    unsigned width;
};

// Record offset = member offset + offset in the member, each added up by hand.
const FieldPlace kPlaces[] = {
    {"NormalUse", 0, "dwHeaderRemianMemory", 24, 4},  {"NormalUse", 0, "BrandID", 63, 1},
    {"prnSystem", 0, "TotalPageCounter", 64 + 44, 4}, {"prnSystem", 0, "MemorySize", 64 + 62, 2},
    {"prnSystem2", 0, "ModelName", 128 + 6, 32},      {"prnInput", 0, "Tray1Verticalmm", 192 + 12, 4},
    {"prnCfg", 0, "MonoPageCounter", 256 + 60, 4},    {"prnCfg1", 0, "EngineSerialNumber", 320 + 42, 12},
    {"prnNet1", 0, "MACAddress", 384 + 56, 6},        {"prnNet2", 0, "AdminAccessCode", 448 + 46, 8},
    {"prnNet19", 0, "ActiveInterface", 1536 + 39, 1}, {"prnNet25", 0, "UnitPrintCounter", 1920 + 44, 4},
    {"prnNet36", 0, "Reversed", 2624 + 10, 54},       {"prnNet50", 0, "Reserved", 3520 + 63, 3},
    {"prnNet51", 0, "CerReqID2", 3588 + 5, 6},        {"prnNet57", 0, "ReferenceFunctionState", 3972 + 57, 1},
    {"prnNet58", 0, "portNo", 4036 + 32, 2},          {"JobHistory", 19, "JobTime", 4164 + 19 * 64 + 60, 4},
    {"JobHistory2", 0, "JobName", 5444 + 6, 50},      {"JobHistory2", 19, "Reserved2", 5444 + 19 * 64 + 56, 8},
};

}  // namespace

TEST(RecordLayout, DescriptorsPlaceFieldsWhereTheyWereWorkedOut) {
    for (const FieldPlace& p : kPlaces) {
        SCOPED_TRACE(std::string(p.member) + "." + p.field);
        const RecordField* f = findRecordField(p.member, p.field, p.entry);
        // The lookup returns a null pointer for a field it does not know, so the test has to stop
        // here before the pointer is used.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->recordOffset, p.recordOffset);
        EXPECT_EQ(f->field->width, p.width);
    }
}

TEST(RecordLayout, SixtySevenMembersFromFrameWithTheirBlockCodes) {
    const auto members = recordMembers();
    // This has to be an ASSERT, because front() and back() below must not be called on an empty
    // list.
    ASSERT_EQ(members.size(), 67u);
    EXPECT_EQ(members.front().name, "NormalUse");
    EXPECT_EQ(members.back().name, "JobHistory2");
    unsigned end = 0;
    for (const MemberDescriptor& m : members) {
        SCOPED_TRACE(std::string(m.name));
        // Each member has to start exactly where the one before ended, which rules out gaps and
        // overlaps and also fixes the order of the list.
        EXPECT_EQ(m.recordOffset, end);
        // An entry's length is rounded up to a multiple of 4, then multiplied by the number of
        // entries: prnNet50 takes (66 + 3) / 4 * 4 = 68 bytes, and a job log 20 * 64 = 1280.
        end = m.recordOffset + m.entries * ((m.length + 3u) / 4u * 4u);
    }
    EXPECT_EQ(end, 6724u);
    EXPECT_EQ(findRecordMember("prnNet20")->firstBlockCode, 66);
    EXPECT_EQ(findRecordMember("prnNet50")->length, 66);
    // ErrLog has a place in the record but no status block fills it, so its code is the marker for
    // none.
    EXPECT_EQ(findRecordMember("ErrLog")->firstBlockCode, kRecordNoBlock);
}

// Access codes, passwords, passphrases, keys, the PIN and the community name, and
// nothing else.
TEST(RecordLayout, SecretFieldsAreExactlyTheCredentials) {
    // A set keeps one name for a field that repeats in several entries, and its order does not
    // depend on the descriptors.
    std::set<std::string> secrets;
    for (const RecordField& f : recordFields()) {
        if (f.field->secret) secrets.insert(std::string(f.member) + "." + std::string(f.field->name));
    }
    const std::set<std::string> expected = {
        "prnNet2.AdminAccessCode", "prnNet6.SNMPCmName",          "prnNet6.ServiceAccessCode",
        "prnNet7.SMTPpassWord",    "prnNet23.WifiDirectPassword", "prnNet41.WPAPass1",
        "prnNet42.WPAPass2",       "prnNet42.WPAPass3",           "prnNet43.WEPKey",
        "prnNet44.PINCode",        "prnNet49.HTTPAutPass",
    };
    // Comparing whole sets fails in both directions: when a credential loses its secret mark and
    // would appear in dumps, and when an ordinary field gains one and would be hidden. A new
    // credential field therefore needs the mark and a line in the list above.
    EXPECT_EQ(secrets, expected);
}

}  // namespace lumetor::record
