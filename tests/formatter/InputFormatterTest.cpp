/*
 * Checks which texts the input formatter accepts for each numbered kind of field. One table pairs
 * a kind and a text with the expected answer, and a second one builds texts at and just past a
 * length limit; both go through the same helper, which asks the static and the object form. The
 * last tests put the Qt validator in front of the formatter and check that it gives the same
 * verdict on a QString.
 */
#include <gtest/gtest.h>

#include <QString>
#include <ostream>
#include <string>

#include "InputFormatter.h"
#include "InputFormatterValidator.h"

namespace lumetor::formatter {

namespace {

// The kind is a plain int so that the table can also hold numbers that stand for no kind, such as
// -1 and 28.
struct Case {
    int kind;
    std::string text;
    bool accepted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw object bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << "kind " << c.kind << " \"" << c.text << "\" -> " << (c.accepted ? "accepted" : "refused");
}

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// 16 digits four times make 64. These strings must stay above the tables that use them, since
// globals in one source file are initialised from top to bottom.
const std::string k64Hex = repeat("0123456789abcdef", 4);
// Tells the two byte limits apart: 40 bytes are too many for kind 8, which takes 32, but fit kind
// 9, although the 20 characters would fit both.
const std::string k20TwoByte = repeat("\xC3\xA9", 20);  // "é" x 20: 20 characters, 40 bytes

class InputFormatterTable : public ::testing::TestWithParam<Case> {};

// Both ways of asking must give the same answer; note that the static one takes the text before
// the kind.
void expectAnswer(const Case& c) {
    EXPECT_EQ(InputFormatter::isValidInput(c.text, c.kind), c.accepted)
        << "kind " << c.kind << " text \"" << c.text << "\"";
    EXPECT_EQ(InputFormatter(c.kind).isValid(c.text), c.accepted);
}

TEST_P(InputFormatterTable, AnswersAsTheKindSays) { expectAnswer(GetParam()); }

const Case kCases[] = {
    // IPv4 host address, also while it is typed
    {1, "192.168.1.20", true},
    {1, "127.0.0.1", false},
    {1, "224.1.1.1", false},
    {1, "255.1.1.1", false},
    {1, "223.255.255.254", true},
    {1, "192.168.", true},
    {1, "1.2.3.4.5", false},
    {1, "256.1.1.1", false},
    {1, "1.2.3.256", false},
    {1, "0.0.0.0", false},
    {1, "0.0.0.", true},
    {1, "1234.1.1.1", false},
    {1, "1.a.1.1", false},
    {1, "1.2.3.4 ", false},
    // IPv4 mask
    {18, "255.255.255.0", true},
    {18, "255.255.255.255", false},
    {18, "0.0.0.0", false},
    {18, "255.255.", true},
    {18, "255.255.255.256", false},
    // hexadecimal groups
    {0, "fe80::1", true},
    {0, "12345::1", false},
    {0, "1:2:3:4:5:6:7:8", true},
    {0, "1:2:3:4:5:6:7:8:9", false},
    {0, "FE80::ABCD", true},
    {0, "fe80::g", false},
    {0, "::", true},
    // printer address with optional interface
    {4, "192.168.1.20", true},
    {4, "fe80::1", true},
    {4, "FE80::1", true},
    {4, "fe80::1%en0", true},
    {4, "fe80::1%enp3s0", true},
    {4, "fe80::1%wlo1", true},
    {4, "fe80::1%", true},
    {4, "fe80::1%eth0%eth1", false},
    {4, "fe80::1%en 0", false},
    {4, "1.2.3.4%en0", false},
    {4, "en0", false},
    {4, "1.2.3.4.5", true},
    {4, "1.2.3.4.5.6", false},
    {4, "1:2:3:4:5:6:7:8:9", true},
    {4, "1:2:3:4:5:6:7:8:9:0", false},
    {4, "printer.local", false},
    {4, "fe80::1/64", false},
    // digits
    {2, "0123456789", true},
    {2, "12a", false},
    {5, "123", true},
    {5, "1234", false},
    {5, "1a", false},
    // any text
    {3, "\"anything\" \xC3\xA9", true},
    // names and hosts
    {6, "example-host.local_1", true},
    {6, "a:b", false},
    {17, "corp.example", true},
    {17, "corp example", false},
    {7, "fe80::1", true},
    {19, "manager:1.example", true},
    {19, "manager/1", false},
    {24, "smtp.example.com", true},
    {24, "smtp@example.com", false},
    // byte counts
    {8, k20TwoByte, false},
    {9, k20TwoByte, true},
    {9, repeat("x", 65), false},
    {10, "\"quoted\"", true},
    // access code
    {11, "Ab-1._9z", true},
    {11, "Ab 1", false},
    {11, "123456789", false},
    {11, "\xC3\xA9", false},
    // quoted-free texts
    {12, "Room 2, left", true},
    {12, "say \"hi\"", false},
    {12, repeat("c", 33), false},
    {13, "user@example.com", true},
    {13, "\"", false},
    {13, repeat("c", 64), true},
    {14, "public", true},
    {14, "pub\"lic", false},
    {14, repeat("c", 16), false},
    {15, "proxy\"", false},
    {16, "\"", false},
    {12, "tab\there", false},
    {12, "caf\xC3\xA9", false},
    // printable texts
    {20, "My \"home\" net", true},
    {20, repeat("s", 33), false},
    {20, "line\nbreak", false},
    {21, "\"", true},
    {26, "\"direct\"", true},
    {26, repeat("d", 33), false},
    // WEP key in hex format
    {22, "0a1B2c3D4e", true},
    {22, "0a1b-2c", false},
    // WPA passphrase
    {23, k64Hex, true},
    {23, k64Hex.substr(0, 63) + "g", false},
    {23, repeat("~", 63), true},
    {23, "pass \"phrase\"", true},
    {23, repeat("p", 65), false},
    {23, "pass\x01", false},
    // prefix length
    {25, "0", true},
    {25, "64", true},
    {25, "128", true},
    {25, "129", false},
    {25, "064", false},
    {25, "+64", false},
    {25, "-1", false},
    {25, " 64", false},
    {25, "1280", false},
    // port
    {27, "8080", true},
    {27, "65535", true},
    {27, "1", true},
    {27, "0", false},
    {27, "080", false},
    {27, "65536", false},
    {27, "99999999999999999999", false},
    {27, "80a", false},
    // the empty text passes every kind; unknown kinds pass everything
    {0, "", true},
    {1, "", true},
    {4, "", true},
    {11, "", true},
    {25, "", true},
    {27, "", true},
    {28, "\"\xC3\xA9 anything", true},
    {-1, "\x01\x02", true},
};

// The generated test names end in the row's index, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Kinds, InputFormatterTable, ::testing::ValuesIn(kCases));

// The longest text a kind takes: it passes, and one piece more is refused.
struct LengthLimit {
    int kind;
    std::string prefix;
    std::string piece;
    // The prefix is not counted: "fe80::1%" with 15 pieces is 23 characters long.
    int longest;  // pieces after the prefix
};

void PrintTo(const LengthLimit& l, std::ostream* os) {
    *os << "kind " << l.kind << " \"" << l.prefix << "\" + " << l.longest << " x \"" << l.piece << "\"";
}

// The pieces are characters the kind accepts, so the longer text can fail by its length alone.
// Kind 4 has two limits: 15 for the interface name, reached at 23 characters in total, and 43 for
// the text as a whole.
const LengthLimit kLengthLimits[] = {
    {4, "fe80::1%", "a", 15},  // the interface name
    {4, "", "1", 43},         {6, "", "a", 32},   {7, "", "h", 64},  {8, "", "x", 32},
    {10, "", "x", 15},        {15, "", "p", 127}, {16, "", "u", 31}, {21, "", "w", 63},
};

class InputFormatterLengths : public ::testing::TestWithParam<LengthLimit> {};

TEST_P(InputFormatterLengths, TheLongestTextPassesAndOneMoreIsRefused) {
    // Testing both sides of the limit catches a bound that is off by one in either direction.
    const LengthLimit& l = GetParam();
    expectAnswer({l.kind, l.prefix + repeat(l.piece, l.longest), true});
    expectAnswer({l.kind, l.prefix + repeat(l.piece, l.longest + 1), false});
}

INSTANTIATE_TEST_SUITE_P(Kinds, InputFormatterLengths, ::testing::ValuesIn(kLengthLimits));

TEST(InputFormatterValidator, RefusesExactlyWhatTheFormatterRefuses) {
    InputFormatterValidator validator(InputFormatter::kPrinterAddress);
    // The validator takes the text and the cursor position by reference, so both have to be
    // variables.
    int pos = 0;
    QString typed = QStringLiteral("fe80::1%eth0");
    EXPECT_EQ(validator.validate(typed, pos), QValidator::Acceptable);
    // The space in the interface name is what gets this text refused.
    QString bad = QStringLiteral("fe80::1%lo 0");
    EXPECT_EQ(validator.validate(bad, pos), QValidator::Invalid);
    EXPECT_EQ(bad, QStringLiteral("fe80::1%lo 0")) << "the formatter never changes the text";
}

TEST(InputFormatterValidator, CountsBytesOfTheUtf8Form) {
    InputFormatterValidator shortNames(InputFormatter::kBytes32);
    InputFormatterValidator longNames(InputFormatter::kBytes64);
    // The QString holds 20 UTF-16 units. Counting those would let the text pass the 32 limit, so
    // the refusal below shows that the 40 bytes of UTF-8 are counted.
    QString text = QString::fromUtf8(k20TwoByte.c_str());
    int pos = 0;
    EXPECT_EQ(shortNames.validate(text, pos), QValidator::Invalid);
    EXPECT_EQ(longNames.validate(text, pos), QValidator::Acceptable);
}

}  // namespace

}  // namespace lumetor::formatter
