/*
 * Checks texts that are too long for one field of a status block and are therefore spread over
 * pieces in several record members. setJoinedText cuts a text into the pieces and joinedText puts
 * it together again, either piece by piece or as if the pieces were one field. A table of groups
 * with their piece widths drives a round trip at each boundary, and the later tests fix where the
 * pieces land, how the two ways of reading differ and where a multi-byte character may be cut.
 * Each test works on a record of its own, so their order does not matter.
 */
#include "JoinedText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace lumetor::record {

namespace {

// A text of `n` characters that shows where each character went.
std::string pattern(size_t n) {
    std::string s;
    // The characters run from '!' to 'z' and then start over, so two positions less than 90 apart
    // always differ. None of them is a NUL, which would end the text early, or part of a
    // multi-byte character.
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('!' + i % 90);
    return s;
}

struct GroupCase {
    JoinedText text;
    const char* name;
    // Expected piece widths in text order. The arrays behind these lists live as long as the table
    // because its entries are brace-initialised in place; copying a list out of a temporary would
    // leave it dangling.
    std::initializer_list<size_t> widths;
};

// The widths are written out here instead of being taken from joinedTextPieces, so that a changed
// piece table is noticed. The WPA passphrase, for example, has 22 + 40 + 2 = 64 bytes.
const GroupCase kGroups[] = {
    {JoinedText::SMTPServer, "SMTP server", {50, 14}},
    {JoinedText::AdminEmail, "administrator e-mail", {22, 42}},
    {JoinedText::SNMPManager, "SNMP manager", {26, 38}},
    {JoinedText::AlertEmail1, "alert 1 e-mail", {20, 44}},
    {JoinedText::AlertEmail2, "alert 2 e-mail", {20, 44}},
    {JoinedText::WPAPassphrase, "WPA passphrase", {22, 40, 2}},
    {JoinedText::ProxyHost, "proxy host", {52, 52, 24}},
    {JoinedText::GatewayLocation, "gateway location", {52, 52, 24}},
    {JoinedText::SenderMailAddress, "sender mail address", {50, 40}},
    {JoinedText::NDSContextName, "NDS context name", {58, 11}},
    {JoinedText::GatewayURL, "gateway URL", {58, 24}},
    {JoinedText::RescueGatewayURL, "rescue gateway URL", {58, 24}},
    {JoinedText::CertRequestID, "certificate request id", {58, 6}},
    {JoinedText::CertGatewayURL, "certificate gateway URL", {34, 48}},
};

}  // namespace

// At and around every piece boundary the text goes into the pieces one after
// another and reads back whole, under both ways of reading.
TEST(JoinedText, RoundTripAtEveryPieceBoundary) {
    for (const GroupCase& g : kGroups) {
        SCOPED_TRACE(g.name);
        const auto pieces = joinedTextPieces(g.text);
        ASSERT_EQ(pieces.size(), g.widths.size());
        size_t total = 0;
        size_t i = 0;
        for (size_t w : g.widths) {
            EXPECT_EQ(pieces[i++].width, w);
            total += w;
        }
        EXPECT_EQ(joinedTextWidth(g.text), total);

        // The set drops lengths that come up twice. For the SMTP server, 50 + 14, it ends up with
        // 0, 1, 49, 50, 51, 63, 64, 65 and 84.
        std::set<size_t> lengths = {0, 1, total - 1, total, total + 1, total + 20};
        size_t boundary = 0;
        for (size_t w : g.widths) {
            boundary += w;
            lengths.insert({boundary - 1, boundary, boundary + 1});
        }
        for (size_t n : lengths) {
            SCOPED_TRACE(n);
            PrintSettingInfo rec;
            // Old content must not show through. With a one-character text, a second piece that
            // was not emptied would add its Z's to the text read back.
            std::memset(&rec, 'Z', sizeof rec);
            const std::string text = pattern(n);
            const std::string stored = text.substr(0, std::min(n, total));
            // The return value counts the bytes stored, not the length asked for: 84 characters
            // into the SMTP server give 64.
            EXPECT_EQ(setJoinedText(rec, g.text, text), stored.size());
            EXPECT_EQ(joinedText(rec, g.text), stored);
            EXPECT_EQ(joinedText(rec, g.text, JoinRead::AsOneField), stored);
        }
    }
}

TEST(JoinedText, PiecesLandInTheirOwnFields) {
    PrintSettingInfo rec{};
    const std::string sixty = pattern(60);
    setJoinedText(rec, JoinedText::SMTPServer, sixty);
    EXPECT_EQ(recordText(rec.prnNet22.SMTPServerName), sixty.substr(0, 50));
    EXPECT_EQ(recordText(rec.prnNet23.SMTPServerName), sixty.substr(50));

    // A 22-character address fills piece 1 with no NUL and leaves piece 2 empty.
    std::memset(rec.prnNet17.SMTPEmailAddress, 'q', sizeof rec.prnNet17.SMTPEmailAddress);
    setJoinedText(rec, JoinedText::AdminEmail, pattern(22));
    EXPECT_EQ(std::memcmp(rec.prnNet3.SMTPEmailAddress, pattern(22).data(), 22), 0);
    EXPECT_EQ(recordText(rec.prnNet17.SMTPEmailAddress), "");

    // 63 characters of passphrase: 22 + 40, and the last one in the 2-byte end piece.
    const std::string pass = pattern(63);
    setJoinedText(rec, JoinedText::WPAPassphrase, pass);
    EXPECT_EQ(recordText(rec.prnNet42.WPAPass2), pass.substr(22, 40));
    EXPECT_EQ(recordText(rec.prnNet42.WPAPass3), pass.substr(62));

    // 110 characters of proxy host: 105 to 110 go into the third piece.
    const std::string host = pattern(110);
    setJoinedText(rec, JoinedText::ProxyHost, host);
    EXPECT_EQ(recordText(rec.prnNet58.proxyHost3), host.substr(104));
}

// Read piece by piece, each piece ends at its own NUL and the next one is still added. Read as one
// field, the first NUL ends the whole text, so the 10 characters in the 20-byte first piece hide
// whatever the later pieces hold.
TEST(JoinedText, ShortFirstPieceReadEachPieceOrAsOneField) {
    PrintSettingInfo rec{};
    setRecordText(rec.prnNet8.AlertEmail1, "ab@example");
    setRecordText(rec.prnNet10.AlertEmail1, ".org");
    EXPECT_EQ(joinedText(rec, JoinedText::AlertEmail1), "ab@example.org");
    EXPECT_EQ(joinedText(rec, JoinedText::AlertEmail1, JoinRead::AsOneField), "ab@example");

    setRecordText(rec.prnNet41.WPAPass1, "0123456789");
    setRecordText(rec.prnNet42.WPAPass2, "stale");
    setRecordText(rec.prnNet42.WPAPass3, "zz");
    EXPECT_EQ(joinedText(rec, JoinedText::WPAPassphrase, JoinRead::AsOneField), "0123456789");
}

TEST(JoinedText, CharacterMayStraddlePiecesButTheWholeIsCutAtABoundary) {
    PrintSettingInfo rec{};
    const std::string e = "\xC3\xA9";
    // Byte 50 and 51 form one character: it is split over the two pieces.
    const std::string straddling = pattern(49) + e + "tail";
    setJoinedText(rec, JoinedText::SMTPServer, straddling);
    EXPECT_EQ(rec.prnNet22.SMTPServerName[49], 0xC3);
    EXPECT_EQ(rec.prnNet23.SMTPServerName[0], 0xA9);
    EXPECT_EQ(joinedText(rec, JoinedText::SMTPServer, JoinRead::AsOneField), straddling);

    // 63 ASCII bytes then a two-byte character: the character does not fit in 64.
    setJoinedText(rec, JoinedText::SMTPServer, pattern(63) + e);
    EXPECT_EQ(joinedText(rec, JoinedText::SMTPServer), pattern(63));
}

TEST(JoinedText, JobLogFileNameJoinsBothHalvesOfTheEntry) {
    PrintSettingInfo rec{};
    // All 30 bytes are filled, so the first half has no NUL and must end at its width. Entry 4
    // gets a different second half to show that both halves are taken from the same entry.
    std::memset(rec.JobHistory[3].FileName, 'f', sizeof rec.JobHistory[3].FileName);
    setRecordText(rec.JobHistory2[3].JobName, "-part2");
    setRecordText(rec.JobHistory2[4].JobName, "other");
    EXPECT_EQ(jobLogFileName(rec, 3), std::string(30, 'f') + "-part2");
    // The number of entries is the first index past the end; it must give an empty text instead of
    // reading beyond the log.
    EXPECT_EQ(jobLogFileName(rec, kJobHistoryEntries), "");
}

}  // namespace lumetor::record
