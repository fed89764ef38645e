// The gate's decisions on the codes the printer reported.
#include <gtest/gtest.h>

#include <cstring>

#include "AccessCodeGate.h"

using lumetor::record::PrintSettingInfo;

namespace {

using namespace lumetor::mainwindow;

// The byte counts are passed separately because a code may hold a zero byte or fill its field
// without a terminator, where strlen would give the wrong length. The record starts zeroed, so a
// shorter code is followed by zeros. Each count must fit its field.
PrintSettingInfo recordWith(bool inUse, const char* admin, std::size_t adminBytes, const char* service,
                            std::size_t serviceBytes) {
    PrintSettingInfo record{};
    record.prnSystem.bAccessCode = inUse ? 1 : 0;
    std::memcpy(record.prnNet2.AdminAccessCode, admin, adminBytes);
    std::memcpy(record.prnNet6.ServiceAccessCode, service, serviceBytes);
    return record;
}

TEST(AccessCodeGateTest, Decisions) {
    // Admin "1234" padded with zero bytes; service a full eight bytes, no terminator.
    const AccessCodeSnapshot codes(recordWith(true, "1234", 4, "ABCDEFGH", 8));
    struct Case {
        const char* entry;
        GateDecision decision;
    };
    const Case cases[] = {
        {"1234", GateDecision::OpenAllTabs},    {"ABCDEFGH", GateDecision::OpenAllTabs},
        {"", GateDecision::OpenPaperInputOnly}, {"123", GateDecision::WrongCode},
        {"12345", GateDecision::WrongCode},     {"ABCDEFGHI", GateDecision::WrongCode},
        {"ABCDEFG", GateDecision::WrongCode},   {"abcdefgh", GateDecision::WrongCode},
    };
    // The near misses are one character short, one too long or in the other case, so a prefix
    // match or a comparison that ignores case would fail here.
    for (const Case& c : cases) EXPECT_EQ(decideAccessCode(codes, c.entry), c.decision) << c.entry;
    // The explicit length keeps the trailing zero in the entry: five bytes against a four-byte
    // code, so no match.
    EXPECT_EQ(decideAccessCode(codes, std::string_view("1234\0", 5)), GateDecision::WrongCode);
}

TEST(AccessCodeGateTest, BytesAfterTheFirstZeroAreNotPartOfTheCode) {
    // Six bytes are stored, but the code ends at the first zero and is just "12".
    const AccessCodeSnapshot codes(recordWith(true, "12\0XYZ", 6, "", 0));
    EXPECT_EQ(decideAccessCode(codes, "12"), GateDecision::OpenAllTabs);
    EXPECT_EQ(decideAccessCode(codes, std::string_view("12\0XYZ", 6)), GateDecision::WrongCode);
    // An empty service code matches no typed entry.
    EXPECT_FALSE(codes.matches("X"));
}

TEST(AccessCodeGateTest, NoCodeInUse) {
    const AccessCodeSnapshot none(recordWith(false, "1234", 4, "", 0));
    // With the flag off an empty entry opens every tab; with it on, the same entry gives
    // OpenPaperInputOnly.
    EXPECT_EQ(decideAccessCode(none, ""), GateDecision::OpenAllTabs);
    // A typed entry is still compared (the settings window's switch).
    EXPECT_EQ(decideAccessCode(none, "1234"), GateDecision::OpenAllTabs);
    EXPECT_EQ(decideAccessCode(none, "9999"), GateDecision::WrongCode);
    // A default snapshot, built from no record, acts like one with no code in use.
    EXPECT_EQ(decideAccessCode(AccessCodeSnapshot(), ""), GateDecision::OpenAllTabs);
}

TEST(AccessCodeGateTest, WipedSnapshotLetsNoCodeThrough) {
    // Both codes are set, so a wipe that cleared only one of them would be noticed.
    AccessCodeSnapshot codes(recordWith(true, "1234", 4, "5678", 4));
    codes.wipe();
    EXPECT_FALSE(codes.matches("1234"));
    EXPECT_FALSE(codes.matches("5678"));
}

}  // namespace
