/*
 * Checks how a handler turns status numbers, warning flags and model types into texts, codes and
 * picture names, and how two free string functions treat odd input. Most tests build a handler
 * from the small table and texts below, so an expected value can be traced to its row; the icon
 * tests use the table the handler brings itself. Lookups leave state behind: statusString sets
 * what statusCode and printingCode report, and warningString may then replace the status code, so
 * the order of calls matters.
 */
#include "KMZString.h"
#include "QAVZStringHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using lumetor::record::NormalUseBlock;
using lumetor::record::PrintSettingInfo;

namespace lumetor::strings {

namespace {

// The braces fill StatusTableRow by position, so swapping two of the numbers in a call would still
// compile and only show up as a wrong lookup.
StatusTableRow row(int main, int sub, int scCode, std::string id, int code, bool printing = false) {
    return StatusTableRow{main, sub, scCode, std::move(id), code, printing};
}

// A small status table: an exact row before its main status's wildcard, a
// wildcard, a service call, a row for the power-off bytes and a row without a code.
std::vector<StatusTableRow> fixtureTable() {
    // Row order is part of the fixture: with the 2/-1 row above 2/0, status 2/0 would answer 10007
    // instead of 10014.
    return {
        row(0, 0, 0, "IDS_ROW_ZERO", 11111),
        row(2, 0, 0, "IDS_PRINTING", 10014, true),
        row(2, -1, 0, "IDS_BUSY", 10007),
        row(2, 1, 0, "IDS_NEVER", 22222),  // shadowed by the wildcard above
        row(8, 2, 502, "IDS_UNUSED", 50002),
        row(9, 1, 0, "IDS_NOCODE", 0, true),
        row(10, 1, 0, "", 10023),
    };
}

lumetor::platform::Localizer fixtureTexts() {
    // A key left out here, such as IDS_WARNING_TONEREND, comes back as the key itself. Adding a
    // text for it would break the warning cases that expect the bare key.
    return lumetor::platform::tableLocalizer({
        {"IDS_STSPOWEROFF", "Off"},
        {"IDS_FUNCTIONPROBLEM", "Call %1 (%d%n%s)"},
        {"IDS_PRINTING", "Printing"},
        {"IDS_BUSY", "Busy"},
        {"IDS_NOCODE", "No code"},
        {"IDS_PLAIN", "Plain paper"},
        {"IDS_WARNING_USBDEV", "USB"},
        {"IDS_WARNING_TRANSFEREND", "Transfer"},
    });
}

QAVZStringHandler fixtureHandler() {
    // With two paper types, 2 is the first number past the end of the list.
    return QAVZStringHandler(fixtureTable(), std::vector<std::string>{"IDS_MEDIA_0", "IDS_MEDIA_1"}, fixtureTexts());
}

TEST(StatusString, WalksTheTableInOrderWithWildcardAndPowerOffRules) {
    const struct {
        unsigned main, sub;
        const char* text;
        int statusCode, printingCode;
    } cases[] = {
        {0, 0, "Off", 90001, 0},           // both zero: power off even though a row exists
        {2, 0, "Printing", 10014, 10014},  // exact row, printing
        {2, 1, "Busy", 10007, 0},          // the wildcard comes first in the table
        {2, 77, "Busy", 10007, 0},
        {8, 2, "Call 502 (%d%n%s)", 50002, 0},  // service call: code in its placeholder only
        {9, 1, "No code", 0, 0},                // status code 0 stays 0, printing too
        {10, 1, "", 10023, 0},                  // no key: empty text
        {3, 0, "Off", 90001, 0},                // no row
        {0, 5, "Off", 90001, 0},
    };
    // One handler serves all the cases, so each lookup must also overwrite what the one before it
    // left: after 2/0, the 2/1 case has to bring printingCode back from 10014 to 0, and 9/1 has to
    // bring statusCode from 50002 to 0.
    auto handler = fixtureHandler();
    for (const auto& c : cases) {
        // Has to run before the two checks below, which read the codes it stores.
        EXPECT_EQ(handler.statusString(c.main, c.sub), c.text) << c.main << "/" << c.sub;
        EXPECT_EQ(handler.statusCode(), c.statusCode) << c.main << "/" << c.sub;
        EXPECT_EQ(handler.printingCode(), c.printingCode) << c.main << "/" << c.sub;
    }
}

TEST(StatusString, WithoutATableEveryStatusIsPowerOff) {
    // Only texts are passed, so no row can match and 1/0 ends in the same answer as a status
    // missing from a filled table.
    QAVZStringHandler handler(fixtureTexts());
    EXPECT_EQ(handler.statusString(1, 0), "Off");
    EXPECT_EQ(handler.statusCode(), 90001);
}

// 90001 is the power-off code and gets that text instead of the service call text. Other numbers
// replace %1 alone, and %d, %n and %s stay as they are, so the text must never be used as a printf
// format. -1 is written as a 32-bit unsigned number, 2^32 - 1 = 4294967295.
TEST(StatusString, ServiceCallTextTakesTheCodeAsUnsignedText) {
    auto handler = fixtureHandler();
    EXPECT_EQ(handler.getStringForSCCode(90001), "Off");
    EXPECT_EQ(handler.getStringForSCCode(7), "Call 7 (%d%n%s)");
    EXPECT_EQ(handler.getStringForSCCode(-1), "Call 4294967295 (%d%n%s)");
}

TEST(StatusTableFromPlist, ReadsNumbersStoredAsText) {
    // The first entry mixes string and integer values for its numbers, and both must be read. The
    // second has only MainStatus: it still becomes a row, with 0 for the missing SubStatus and an
    // empty StringID.
    const auto plist = lumetor::platform::PropertyList::fromXml(R"(<plist version="1.0"><array>
        <dict><key>MainStatus</key><string>5</string><key>SubStatus</key><string>-1</string>
              <key>SCCode</key><integer>0</integer><key>StringID</key><string>IDS_X</string>
              <key>StatusCode</key><string>40317</string><key>SetPrintingStatus</key><true/></dict>
        <dict><key>MainStatus</key><integer>1</integer></dict></array></plist>)");
    ASSERT_TRUE(plist);
    const auto rows = statusTableFromPropertyList(*plist);
    // An assertion that stops the test, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mainStatus, 5);
    EXPECT_EQ(rows[0].subStatus, kAnySubStatus);
    EXPECT_EQ(rows[0].statusCode, 40317);
    EXPECT_TRUE(rows[0].setPrintingStatus);
    EXPECT_EQ(rows[1].subStatus, 0);
    EXPECT_TRUE(rows[1].stringID.empty());
    EXPECT_FALSE(paperTypeTableFromPropertyList(lumetor::platform::PropertyList()));
}

// Sets one named warning flag of the general status block.
using Setter = void (*)(NormalUseBlock&);
// The lambdas capture nothing, which is what lets them convert to the plain function pointer type
// Setter.
const std::map<std::string, Setter> kFlags = {
    {"USB_warn", [](NormalUseBlock& s) { s.setUSB_warn(1); }},
    {"NW_warn", [](NormalUseBlock& s) { s.setNW_warn(1); }},
    {"K_Irregular", [](NormalUseBlock& s) { s.setK_Irregular(1); }},
    {"K_TonerEnd", [](NormalUseBlock& s) { s.setK_TonerEnd(1); }},
    {"OPCEnd", [](NormalUseBlock& s) { s.setOPCEnd(1); }},
    {"FuserEnd", [](NormalUseBlock& s) { s.setFuserEnd(1); }},
    {"Transfer_warn", [](NormalUseBlock& s) { s.setTransfer_warn(1); }},
    {"C_Irregular", [](NormalUseBlock& s) { s.setC_Irregular(1); }},
    {"K_NearEnd", [](NormalUseBlock& s) { s.setK_NearEnd(1); }},
    {"OPCNearEnd", [](NormalUseBlock& s) { s.setOPCNearEnd(1); }},
    {"M_Irregular", [](NormalUseBlock& s) { s.setM_Irregular(1); }},
    {"Waste_warn", [](NormalUseBlock& s) { s.setWaste_warn(1); }},
};

// Several flags can be set at once, and the earlier rule wins: OPCEnd with FuserEnd gives the
// toner end code 10701, not 10696, which FuserEnd gives alone. Transfer_warn and C_Irregular share
// code 10697 and differ only in their text, so both text and code are compared.
TEST(WarningString, FirstRuleThatHoldsGivesTextAndCode) {
    const struct {
        std::vector<std::string> flags;
        const char* text;
        int statusCode;
    } cases[] = {
        {{"USB_warn"}, "USB", 10607},
        {{"USB_warn", "K_TonerEnd"}, "USB", 10607},
        {{"NW_warn", "K_Irregular"}, "IDS_WARNING_NETDEV", 10608},
        {{"K_Irregular"}, "IDS_WARNING_IRRETONER", 10609},
        {{"K_TonerEnd"}, "IDS_WARNING_TONEREND", 10701},
        {{"OPCEnd", "FuserEnd"}, "IDS_WARNING_TONEREND", 10701},
        {{"FuserEnd"}, "IDS_WARNING_FUSEREND", 10696},
        {{"Transfer_warn", "C_Irregular"}, "Transfer", 10697},
        {{"C_Irregular"}, "IDS_WARNING_PAPERFEEDEND", 10697},
        {{"K_NearEnd"}, "IDS_WARNING_TONERNEAREND", 10687},
        {{"OPCNearEnd"}, "IDS_WARNING_TONERNEAREND", 10687},
        {{"M_Irregular"}, "IDS_WARNING_TONERNEAREND", 10687},
        {{"Waste_warn"}, "", 10014},  // no rule: the status lookup's code stays
        {{}, "", 10014},
    };
    for (const auto& c : cases) {
        // A new handler for each case, since warningString changes the stored status code and
        // would otherwise carry it into the next case.
        auto handler = fixtureHandler();
        handler.statusString(2, 0);  // statusCode 10014
        // The braces clear the record, so only the flags named in the case are set.
        PrintSettingInfo record{};
        // at() throws for a name that is not in kFlags, so a misspelt flag fails the test instead
        // of being passed over.
        for (const auto& flag : c.flags) kFlags.at(flag)(record.NormalUse);
        // Called before statusCode is read: where a rule holds it replaces 10014, and where none
        // holds it must leave 10014 alone.
        EXPECT_EQ(handler.warningString(record), c.text) << c.text;
        EXPECT_EQ(handler.statusCode(), c.statusCode) << c.text;
    }
}

// IDS_PLAIN has the text "Plain paper" in the fixture, so getting the key back proves that no
// translation takes place. The IDS_MEDIA keys have no text and could not show this.
TEST(PaperTypeString, AnswersKeysInEveryCase) {
    auto handler = fixtureHandler();
    EXPECT_EQ(handler.paperTypeString(0), "IDS_MEDIA_0");
    EXPECT_EQ(handler.paperTypeString(1), "IDS_MEDIA_1");
    EXPECT_EQ(handler.paperTypeString(2), "IDS_PLAIN");  // equal to the length: the key, not its text
    // The largest 32-bit value, which would turn into -1 and slip under an upper bound check if
    // the number were handled as signed.
    EXPECT_EQ(handler.paperTypeString(0xFFFFFFFFu), "IDS_PLAIN");
    // No list at all takes the same fallback as a number past its end, even for 1, which is valid
    // in the fixture's list.
    QAVZStringHandler withoutList(fixtureTable(), std::nullopt, fixtureTexts());
    EXPECT_EQ(withoutList.paperTypeString(1), "IDS_PLAIN");
}

// The product depends on the type alone, while the mode goes with the name. Brand 2 with type 5
// has no name, so its mode is 3, yet the product is still qavz_mf. Among the named rows, SN goes
// with mode 1, SF with mode 2 and the rest with mode 3.
TEST(ModelNames, BrandAndModelWordsAndScanModes) {
    const struct {
        int brand, type;
        std::optional<std::string> name;
        int mode;
        const char* product;
    } cases[] = {
        {0, 5, "ORVAN LM 530SN", 1, "qavz_mf"}, {0, 6, "ORVAN LM 530SFN", 2, "qavz_mf"},
        {1, 4, "LM 415SFL", 2, "qavz_mf"},      {1, 8, "LM 6460SF", 2, "qavz_mf"},
        {0, 0, "ORVAN LM 415L", 3, "qavz_p"},   {1, 3, "LM 6460DN", 3, "qavz_p"},
        {0, 9, std::nullopt, 3, "qavz_p"},      {2, 5, std::nullopt, 3, "qavz_mf"},
        {-1, 5, std::nullopt, 3, "qavz_mf"},    {0, -1, std::nullopt, 3, "qavz_p"},
    };
    auto handler = fixtureHandler();
    for (const auto& c : cases) {
        // Two different areas must give the same name and mode, so the area has no say in either.
        for (int area : {0, 7}) {
            EXPECT_EQ(handler.getPrinterModelName(area, c.brand, c.type), c.name) << c.brand << "/" << c.type;
            EXPECT_EQ(handler.getPrinterMode(area, c.brand, c.type), c.mode) << c.brand << "/" << c.type;
        }
        EXPECT_EQ(handler.getProductNameByPrinterID(c.type), c.product);
        EXPECT_EQ(handler.baseImageByCode(40317, c.type), std::string("base_") + c.product + ".png");
    }
    EXPECT_EQ(QAVZStringHandler::getDefaultBaseICON(), "base_qavz.png");
}

// The codes include 12345, which the icon table does not have, to show that only the installed
// flag and the type decide the answer.
TEST(Pictures, TrayTwoPictureOnlyWhenInstalled) {
    auto handler = fixtureHandler();
    for (int code : {10001, 40317, 12345, 90001}) {
        EXPECT_EQ(handler.trayImageInstalled(false, code, 5), std::nullopt);
        EXPECT_EQ(handler.trayImageInstalled(true, code, 5), "tray2_qavz_mf.png");
        EXPECT_EQ(handler.trayImageInstalled(true, code, 1), "tray2_qavz_p.png");
    }
}

// 1 and 9 put the number into the file name, while 0, 10 and 16 lie outside the special names and
// give the plain base picture. Type 0 supplies the qavz_p part.
TEST(Pictures, ImageNamesByPictureNumber) {
    auto handler = fixtureHandler();
    const std::map<int, std::string> names = {
        {0, "base_qavz_p.png"},
        {1, "base_mode1_qavz_p.png"},
        {9, "base_mode9_qavz_p.png"},
        {10, "base_qavz_p.png"},
        {11, "tray2_qavz_p.png"},
        {12, "tray2_redline_qavz_p.png"},
        {13, "tray2_part_redline_qavz_p.png"},
        {14, "tray2_cen_redline_qavz_p.png"},
        {15, "M_Duplex_Vorlis_qavz_p.png"},
        {16, "base_qavz_p.png"},
    };
    for (const auto& [n, name] : names) EXPECT_EQ(handler.getBaseICONName(n, 0), name) << n;
}

// Every code of the family's icon table, as groups of status icon and overlays.
TEST(IconTable, EveryCodeGivesItsIconAndOverlays) {
    // Overlays are listed in drawing order, so for 42001 tray1.png ends up on top of front.png.
    const struct {
        const char* icon;
        std::vector<std::string> overlays;
        std::vector<int> codes;
    } groups[] = {
        {"Caution.png", {}, {10503, 10507, 10607, 10608, 10609, 10696, 10697, 10698, 30016, 40321}},
        {"Caution.png", {"front.png"}, {10691, 36200, 36500}},
        {"Caution.png", {"tray1.png"}, {36000, 36300}},
        {"Caution.png", {"tray2.png"}, {36100, 36400}},
        {"CoverOpen.png", {"back.png", "front.png"}, {40317}},
        {"Error.png", {}, {10002, 10504, 10508, 90001}},
        {"Info.png", {}, {10007, 10023, 10112, 10113, 10501, 10502, 10505, 10506, 10606, 10610, 10612, 10700}},
        {"Jam.png", {"front.png"}, {42009}},
        {"Jam.png", {"back.png", "front.png"}, {44103}},
        {"Jam.png", {"tray1.png"}, {40319}},
        {"Jam.png", {"front.png", "tray1.png"}, {42001}},
        {"Jam.png", {"tray2.png"}, {37300, 42050}},
        {"N_Deted_Jam.png", {"tray1.png"}, {41200}},
        {"N_Deted_Jam.png", {"tray2.png"}, {41300}},
        {"No Delected.png", {}, {10693, 10694, 10695}},
        {"No Delected.png", {"front.png"}, {40409}},
        {"No Delected.png", {"tray1.png"}, {41003}},
        {"Paper End.png", {"front.png"}, {41100}},
        {"Print.png", {}, {10014}},
        {"Ready.png", {}, {10001}},
        {"Save Mode1.png", {}, {10510}},
        {"Save Mode2.png", {}, {10509}},
        {"Service.png",
         {},
         {10688, 10699, 50002, 50006, 50007, 50110, 50601, 50603, 50604, 50605, 50617, 50640, 50641, 50642, 50643,
          50644, 50645, 50660}},
        {"Toner_NearEnd.png", {}, {10687}},
        {"TonerEnd.png", {}, {10701}},
        {"TonerEnd.png", {"front.png"}, {40314}},
        {"Warmingup.png", {}, {10003, 10024}},
        {"Waste Toner full.png", {"front.png"}, {41002}},
        {"Waste Toner Near full.png", {}, {10604}},
    };
    auto handler = fixtureHandler();
    int codes = 0;
    for (const auto& group : groups) {
        for (int code : group.codes) {
            ++codes;
            EXPECT_EQ(handler.extraImageByCode(code), (StatusPicture{group.icon, group.overlays})) << code;
            // 11 is the picture number that getBaseICONName turns into the tray2 picture.
            EXPECT_EQ(handler.getTray2ICONIndexOfStatusCode(code), 11) << code;
        }
    }
    // The tally catches a code dropped from the groups by accident, which the loop alone would not
    // notice. A change to the icon table has to be matched in this number and the next.
    EXPECT_EQ(codes, 77);
    EXPECT_EQ(handler.getStatusCount(), 78);
    EXPECT_EQ(handler.extraImageByCode(12345), (StatusPicture{"Caution.png", {}}));
    // For a code not in the table the third argument comes back unchanged; -7 is easy to tell from
    // an ordinary index.
    EXPECT_EQ(handler.getValueOfICONTable(12345, 1, -7), -7);
}

TEST(IconTable, TheNeutralHandlerHasNoTableAndAnswersDefaults) {
    // The base class on its own, with no table and no texts: it answers no picture for 40317,
    // where the family handler falls back to Caution.png even for a code it does not know.
    StringHandler neutral;
    EXPECT_EQ(neutral.getStatusCount(), 0);
    EXPECT_EQ(neutral.getExtraICONIndexOfStatusCode(40317), 0);
    EXPECT_EQ(neutral.getTray2ICONIndexOfStatusCode(40317), 11);
    EXPECT_EQ(neutral.extraImageByCode(40317), std::nullopt);
    EXPECT_EQ(neutral.getPrinterModelName(0, 0, 5), std::nullopt);
    EXPECT_EQ(neutral.getPrinterMode(0, 0, 5), 0);
    EXPECT_EQ(neutral.getLocalizedString("IDS_X"), "IDS_X");
    PrintSettingInfo record{};
    // A flag that gives the family handler its first warning must still give an empty text here.
    record.NormalUse.setUSB_warn(1);
    EXPECT_EQ(neutral.warningString(record), "");
}

// The text to search comes first, the part to find second. A plain std::string find reports an
// empty part at position 0, so that case needs its own answer of false.
TEST(KMZString, ContainsIsCaseSensitiveAndNeverFindsEmpty) {
    EXPECT_TRUE(lumetor::strings::containsString("530SN", "SN"));
    EXPECT_FALSE(lumetor::strings::containsString("530SN", "sn"));
    EXPECT_FALSE(lumetor::strings::containsString("530SN", ""));
    EXPECT_FALSE(lumetor::strings::containsString("", ""));
    EXPECT_FALSE(lumetor::strings::containsString("SN", "530SN"));
}

TEST(KMZString, EmailMustMatchAsAWhole) {
    // Dots may separate parts but not start, end or double up on either side of the single @.
    // Blanks and slashes pass before the @, while the delete character and bytes above 127 do not.
    // The trailing newline case matters because some pattern matchers let an end anchor match just
    // before it.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"a@b", true},
        {"first.last@mail.example.org", true},
        {"with blank@x", true},
        {"a/b@c", true},
        {"user@[192.0.2.1]", true},
        {"a..b@c", false},
        {".a@b", false},
        {"a.@b", false},
        {"a@.b", false},
        {"a@b.", false},
        {"a@b@c", false},
        {"@b", false},
        {"a@", false},
        {"", false},
        {"a\x7f@b", false},
        {"\xc3\xa9@b", false},
        {"a@b\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(lumetor::strings::isValidEmail(c.text), c.valid) << c.text;
    // The length 5 is given because a plain C string would end at the zero byte and leave just
    // "a", which fails for lacking an @ and would say nothing about the zero byte.
    EXPECT_FALSE(lumetor::strings::isValidEmail(std::string_view("a\0b@c", 5)));
}

}  // namespace

}  // namespace lumetor::strings
