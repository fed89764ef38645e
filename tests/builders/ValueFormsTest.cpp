/*
 * Checks in one table the text that the value formatters and the word-table lookups give for
 * chosen inputs. Each row pairs a label with a callable and the string it should return, and a
 * single loop runs the callable and compares. A value without a word, or an index outside its
 * list, is expected to give an empty string. The rows share only a constant address, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ValueForms.h"
#include "WordTables.h"

namespace lumetor::builders {

namespace {

// The call is kept as a function so that formatters with different argument types fit one table
// and run beside the check that names their row.
struct FormCase {
    const char* what;
    std::function<std::string()> form;
    std::string expected;
};

// The 255 makes sure bytes are printed as unsigned: read as a signed char it would come out as -1.
const std::uint8_t kAddress[4] = {192, 168, 0, 255};

}  // namespace

TEST(ValueForms, EachFormAsATable) {
    const FormCase cases[] = {
        {"switch 1", [] { return switchValue(1); }, "ON"},
        {"switch 0", [] { return switchValue(0); }, "OFF"},
        {"switch 2 has no word", [] { return switchValue(2); }, ""},
        {"flag set", [] { return flagValue(true); }, "ON"},
        {"flag clear", [] { return flagValue(false); }, "OFF"},
        {"unsigned", [] { return unsignedValue(4294967295u); }, "4294967295"},
        {"unsigned zero", [] { return unsignedValue(0); }, "0"},
        {"signed", [] { return signedValue(-42); }, "-42"},
        {"unsigned 16 printed %d", [] { return signedValue(std::uint16_t{65535}); }, "65535"},
        {"signed byte 0xFD", [] { return signedByteValue(0xFD); }, "-3"},
        {"signed byte 0xF1", [] { return signedByteValue(0xF1); }, "-15"},
        {"signed byte 0x03", [] { return signedByteValue(0x03); }, "3"},
        {"signed byte 0x80", [] { return signedByteValue(0x80); }, "-128"},
        {"address", [] { return addressValue(kAddress); }, "192.168.0.255"},
        {"paper size word", [] { return std::string(wordFor(PaperSizeNameTable(), 86)); }, "YOH0ENV"},
        {"paper size miss", [] { return std::string(wordFor(PaperSizeNameTable(), 2)); }, ""},
        {"media 16 has no word", [] { return std::string(wordFor(MediaTypeNameTable(), 16)); }, ""},
        {"media 17 has no word", [] { return std::string(wordFor(MediaTypeNameTable(), 17)); }, ""},
        {"media 254", [] { return std::string(wordFor(MediaTypeNameTable(), 254)); }, "ANYTYPE"},
        {"index below the list", [] { return std::string(indexedWord(LanguageNameTable(), -1)); }, ""},
        {"index past the list", [] { return std::string(indexedWord(LanguageNameTable(), 22)); }, ""},
        {"last language", [] { return std::string(indexedWord(LanguageNameTable(), 21)); }, "KAZAKH"},
    };
    for (const FormCase& c : cases) {
        EXPECT_EQ(c.form(), c.expected) << c.what;
    }
}

}  // namespace lumetor::builders
