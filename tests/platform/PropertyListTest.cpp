/*
 * Checks the property list reader and the resource bundle that uses it. XML text becomes a tree of
 * typed values; lookups by key give null for what is absent, and accessors convert or refuse by
 * type. Files that are malformed or nest too deep give no tree. The bundle tests write files to a
 * scratch folder, then look up resources and read Info.plist values through that reader.
 */
#include "Bundle.h"
#include "PropertyList.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace lumetor::platform {
namespace {

// Holds character references as well as nested values: &#233; must come out as the two UTF-8 bytes
// C3 A9, and &amp; as a plain ampersand.
const char* kSample = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>Rows</key><array>
    <dict><key>Main</key><integer>5</integer><key>Sub</key><integer>-1</integer>
          <key>Text</key><string>12</string><key>On</key><true/></dict>
  </array>
  <key>Name</key><string>Caf&#233; &amp; bar</string>
  <key>Ratio</key><real>2.5</real>
</dict></plist>)";

TEST(PropertyList, ReadsNestedValuesWithTheirTypes) {
    const auto plist = PropertyList::fromXml(kSample);
    ASSERT_TRUE(plist);
    const auto* rows = (*plist)["Rows"].array();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    const auto& row = (*rows)[0];
    EXPECT_EQ(row["Main"].integer(), 5);
    EXPECT_EQ(row["Sub"].integer(), -1);  // negative integers survive the parse
    EXPECT_EQ(row["On"].boolean(), true);
    EXPECT_EQ(*(*plist)["Name"].string(), "Caf\xc3\xa9 & bar");
    // A real read as an integer loses its fraction: 2.5 gives 2.
    EXPECT_EQ((*plist)["Ratio"].integer(), 2);
}

// Spaces around the digits are accepted, but one stray character refuses the whole text: "12a"
// gives nothing, not 12. A boolean is not taken as 0 or 1.
TEST(PropertyList, NumbersStoredAsTextReadAsIntegers) {
    const struct {
        PropertyList value;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {PropertyList(std::string("12")), 12},
        {PropertyList(std::string(" -1 ")), -1},
        {PropertyList(std::string("12a")), std::nullopt},
        {PropertyList(std::string("")), std::nullopt},
        {PropertyList(true), std::nullopt},
        {PropertyList(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.integer(), c.expected);
}

// Conversion cuts towards zero, so -2.9 gives -2. The range is lopsided: -2^63 fits and is
// accepted, while 2^63 does not. Converting an out-of-range double or a NaN is undefined behaviour
// in C++, so these must be refused beforehand.
TEST(PropertyList, RealsReadAsIntegersOnlyWhenTheyFit) {
    const struct {
        double value;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {-2.9, -2},
        {9223372036854775808.0, std::nullopt},  // 2^63: one past the largest
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(PropertyList(c.value).integer(), c.expected) << c.value;
}

TEST(PropertyList, MissingKeysAndWrongTypesGiveNull) {
    const auto plist = PropertyList::fromXml(kSample);
    ASSERT_TRUE(plist);
    EXPECT_TRUE((*plist)["Absent"].isNull());
    // Looking up a key in a string gives null instead of failing, so lookups can be chained
    // without a check at each step.
    EXPECT_TRUE((*plist)["Name"]["Inner"].isNull());
    EXPECT_EQ((*plist)["Name"].array(), nullptr);
}

TEST(PropertyList, RejectsTextThatIsNoPropertyList) {
    EXPECT_FALSE(PropertyList::fromXml(""));
    EXPECT_FALSE(PropertyList::fromXml("<plist><dict><key>a</key>"));
    EXPECT_FALSE(PropertyList::fromXml("not xml at all"));
}

// `arrays` arrays one inside the other, in a plist element of their own.
std::string nestedArrays(std::size_t arrays) {
    // The result nests `arrays` + 2 elements deep: with kMaxPropertyListNesting - 2 it reaches the
    // limit exactly and is read, and one array more is refused.
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)";
    for (std::size_t i = 0; i < arrays; ++i) xml += "<array>";
    xml += "<string>deep</string>";
    for (std::size_t i = 0; i < arrays; ++i) xml += "</array>";
    return xml + "</plist>";
}

TEST(PropertyList, RefusesFilesThatNestTooDeep) {
    const struct {
        std::string xml;
        bool read;
    } cases[] = {
        // The plist element and the string count as well.
        {nestedArrays(kMaxPropertyListNesting - 2), true},
        {nestedArrays(kMaxPropertyListNesting - 1), false},
        // 1.5 MB, under the size cap: it overflowed the stack.
        {nestedArrays(100'000), false},
        // Tags inside a comment and empty elements open nothing.
        {"<plist><!-- " + nestedArrays(100) + " --><array><array/><dict/></array></plist>", true},
    };
    for (const auto& c : cases) {
        // The text is cut to 120 characters because one case is 1.5 MB long and would flood a
        // failure message.
        SCOPED_TRACE(c.xml.substr(0, 120));
        EXPECT_EQ(PropertyList::fromXml(c.xml).has_value(), c.read);
    }
    // The deepest accepted file reads down to its innermost value.
    const auto plist = PropertyList::fromXml(nestedArrays(kMaxPropertyListNesting - 2));
    ASSERT_TRUE(plist);
    // Walks by pointer into `plist`, which must outlive the loop. It stops at the string, whose
    // array() is null.
    const PropertyList* value = &*plist;
    while (value->array() && !value->array()->empty()) value = &value->array()->front();
    ASSERT_TRUE(value->string());
    EXPECT_EQ(*value->string(), "deep");
}

class BundleTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // Bundle looks for it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    lumetor::testing::ScratchFolder scratch_;
    // Refers to the path inside scratch_, so it must stay declared after it: members are
    // initialised in declaration order.
    const std::filesystem::path& dir_ = scratch_.path();
};

TEST_F(BundleTest, FindsResourcesByNameAndTypeInsideTheFolderOnly) {
    write("Ready.png", "x");
    write("Info.plist", kSample);
    Bundle bundle(dir_);
    EXPECT_TRUE(bundle.pathForResource("Ready", "png"));
    EXPECT_TRUE(bundle.pathForResource("Ready.png"));
    EXPECT_FALSE(bundle.pathForResource("Missing.png"));
    // This path leads back to the Ready.png that exists, so a mere existence check would accept
    // it; it must be refused for leaving the folder.
    EXPECT_FALSE(bundle.pathForResource("../" + dir_.filename().string() + "/Ready.png"));
    EXPECT_FALSE(bundle.pathForResource(".."));
    EXPECT_FALSE(bundle.pathForResource(""));
    ASSERT_TRUE(bundle.infoValue("Name").string());
    EXPECT_EQ(*bundle.infoValue("Name").string(), "Caf\xc3\xa9 & bar");
}

TEST_F(BundleTest, WithoutInfoPlistEveryValueIsNull) {
    Bundle bundle(dir_);
    EXPECT_FALSE(bundle.infoDictionary());
    EXPECT_TRUE(bundle.infoValue("SupportedModels").isNull());
}

// A refused Info.plist looks the same to callers as none at all: no dictionary, and null for the
// value asked for.
TEST_F(BundleTest, AnInfoPlistNestedTooDeepCountsAsMissing) {
    write("Info.plist", nestedArrays(100'000));
    Bundle bundle(dir_);
    EXPECT_FALSE(bundle.infoDictionary());
    EXPECT_TRUE(bundle.infoValue("SupportedModels").isNull());
}

// The resource folder is found from the executable's: one level up from bin, then share/lumetor.
TEST(Bundle, MainBundleLivesBesideTheExecutablesFolder) {
    EXPECT_EQ(Bundle::resourceDirForExecutableDir("/opt/lumetor/bin"),
              std::filesystem::path("/opt/lumetor/share/lumetor"));
}

}  // namespace
}  // namespace lumetor::platform
