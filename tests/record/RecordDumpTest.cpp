/*
 * Checks the text dump of a record: secrets come out as <hidden>, other fields as member, field
 * and value. The tests fill a zeroed record directly and search the dump for pieces of text, so
 * the order of its lines is left open. dumpRecord covers the whole record, dumpRecordMember a
 * single member.
 */
#include "JoinedText.h"
#include "RecordDump.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lumetor::record {

TEST(RecordDump, SecretsNeverAppearAndOtherFieldsDo) {
    PrintSettingInfo rec{};
    // Every secret field holds a value that must not show up anywhere in a dump.
    for (const RecordField& f : recordFields()) {
        if (!f.field->secret) continue;
        // The secret fields are found through the descriptors, so a field newly marked secret is
        // covered without a change here. The alternating K and q put the searched pair even into
        // the 2-byte WPAPass3.
        for (unsigned i = 0; i < f.field->width; ++i) recordBytes(rec)[f.recordOffset + i] = "Kq"[i % 2];
    }
    setRecordText(rec.prnNet1.MachineName, "office-printer");
    rec.prnNet25.UnitPrintCounter = 4242;
    rec.prnNet57.ReferenceFunctionState = -1;
    rec.NormalUse.setTray2Install(1);

    for (bool withReserved : {false, true}) {
        const std::string dump = dumpRecord(rec, withReserved);
        EXPECT_EQ(dump.find("Kq"), std::string::npos);
        EXPECT_NE(dump.find("prnNet2.AdminAccessCode = <hidden>"), std::string::npos);
        EXPECT_NE(dump.find("prnNet42.WPAPass3 = <hidden>"), std::string::npos);
        EXPECT_NE(dump.find("prnNet1.MachineName = \"office-printer\""), std::string::npos);
        EXPECT_NE(dump.find("prnNet25.UnitPrintCounter = 4242"), std::string::npos);
        EXPECT_NE(dump.find("prnNet57.ReferenceFunctionState = -1"), std::string::npos);
        EXPECT_NE(dump.find("NormalUse.Tray2Install = 1"), std::string::npos);
        // The byte behind the bit fields is dumped too: tray 2 is bit 4, hence 0x10.
        EXPECT_NE(dump.find("NormalUse.flags57 = 0x10"), std::string::npos);
    }
    EXPECT_TRUE(joinedTextIsSecret(JoinedText::WPAPassphrase));
    EXPECT_FALSE(joinedTextIsSecret(JoinedText::ProxyHost));
}

TEST(RecordDump, TextBytesOutsidePrintableAsciiAreEscaped) {
    PrintSettingInfo rec{};
    // The quote is escaped as well, so a name cannot end its own quoted text early. The zero bytes
    // after these five end the name.
    const uint8_t name[] = {'a', '"', 0x07, 0xC3, 0xA9};
    std::memcpy(rec.prnNet18.MachineName, name, sizeof name);
    const std::string dump = dumpRecordMember(rec, "prnNet18");
    EXPECT_NE(dump.find("prnNet18.MachineName = \"a\\x22\\x07\\xC3\\xA9\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Reserved"), std::string::npos);
}

TEST(RecordDump, JobLogEntriesAreNumbered) {
    PrintSettingInfo rec{};
    rec.JobHistory[7].Pages = 12;
    EXPECT_NE(dumpRecordMember(rec, "JobHistory").find("JobHistory[7].Pages = 12"), std::string::npos);
}

}  // namespace lumetor::record
