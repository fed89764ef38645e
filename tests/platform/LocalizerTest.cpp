/*
 * Checks text lookup and placeholder filling. A localizer is a callable from key to text that
 * hands back the key itself when it has no text, so a missing entry stays visible.
 */
#include "Localizer.h"

#include <gtest/gtest.h>

namespace lumetor::platform {
namespace {

TEST(Localizer, TableAnswersItsTextsAndOtherwiseTheKey) {
    const auto localize = tableLocalizer({{"IDOK", "OK"}});
    EXPECT_EQ(localize("IDOK"), "OK");
    EXPECT_EQ(localize("IDS_MISSING"), "IDS_MISSING");
    EXPECT_EQ(keyLocalizer()("IDS_X"), "IDS_X");
}

// The number picks the argument, not the position: "%2 before %1" with a and b gives "b before a".
// A number beyond the arguments stays as written, as "%3" does when there is one argument.
TEST(Localizer, PlaceholdersAreFilledWithoutReadingFormats) {
    const struct {
        const char* text;
        std::vector<std::string> args;
        const char* expected;
    } cases[] = {
        {"Service call %1.", {"502"}, "Service call 502."},
        {"From %1 to %2", {"0.50", "8.50"}, "From 0.50 to 8.50"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%s %d %n %x %%", {"502"}, "%s %d %n %x %%"},  // printf directives stay text
        {"only %1 and %3", {"x"}, "only x and %3"},
        {"%1", {"%2"}, "%2"},  // an argument is never read again
        {"ends with %", {"x"}, "ends with %"},
    };
    for (const auto& c : cases) EXPECT_EQ(substitutePlaceholders(c.text, c.args), c.expected) << c.text;
}

}  // namespace
}  // namespace lumetor::platform
