// The bundle against the code: every text key the code uses has an English
// text, every picture the code names exists, and the tables in Info.plist
// agree with the model list and the string handler.
#include "Bundle.h"
#include "QAVZStringHandler.h"
#include "StatusTables.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

using namespace lumetor::strings;

namespace {

namespace fs = std::filesystem;

// Gives each test the bundle with the English texts installed. When the installation fails, the
// ASSERT in SetUp keeps the test body from running. app_ is declared after the argument members it
// refers to.
class Resources : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lumetor::platform::installTranslations(bundle_, QLocale(QLocale::English))); }
    bool hasText(const std::string& key) const {
        // A lookup without a result gives back the key, so a text equal to its key counts as
        // missing: "IDOK" gives "OK" and passes, "IDS_NO_SUCH_KEY" gives itself and does not.
        return lumetor::platform::localizedString(key.c_str()).toStdString() != key;
    }
    bool hasPicture(const std::string& name) const { return bundle_.pathForResource(name).has_value(); }

    int argc_ = 1;
    char name_[16] = "resources";
    char* argv_[2] = {name_, nullptr};
    QCoreApplication app_{argc_, argv_};
    lumetor::platform::Bundle bundle_{LUMETOR_TEST_SHARE_DIR};
};

// Every match of `pattern`'s first group in the program's own sources (not the tests).
std::set<std::string> literalsInCode(const std::regex& pattern) {
    std::set<std::string> found;
    for (const char* folder : {"Classes", "Scan4KMZ", "platform", "devicelink"}) {
        const fs::path root = fs::path(LUMETOR_TEST_SOURCE_DIR) / folder;
        // An absent folder is passed over silently, which is why the callers check that enough
        // literals were found.
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".def")) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The match iterators point into this string, so it has to be a named variable that
            // outlives the loop.
            const std::string source = text.str();
            // Group 1 leaves out the surrounding quotes, and the set folds a literal used in
            // several places into one.
            for (std::sregex_iterator it(source.begin(), source.end(), pattern), end; it != end; ++it)
                found.insert((*it)[1].str());
        }
    }
    return found;
}

// Reads one entry a line, without what follows a '#' and without spaces or tabs at the ends. Blank
// lines and pure comments give no entry, and a file that cannot be opened gives an empty list.
std::vector<std::string> listFile(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        // For "  ab c " the first kept character is at 2 and the last at 5, so the length is 5 - 2
        // + 1 = 4 and "ab c" remains.
        lines.push_back(line.substr(first, line.find_last_not_of(" \t") - first + 1));
    }
    return lines;
}

// Keeps the order of the array. An item that is not text is replaced by a marker and not dropped,
// so that it shows up as a mismatch in the tests; a value that is no array gives an empty list.
std::vector<std::string> stringsOf(const lumetor::platform::PropertyList& list) {
    std::vector<std::string> strings;
    if (const auto* items = list.array())
        for (const auto& item : *items) strings.push_back(item.string() ? *item.string() : "<not text>");
    return strings;
}

TEST_F(Resources, EveryTextKeyInTheCodeHasAnEnglishText) {
    // The quote must follow a letter or digit in the "ID..._" form, so "IDS_TRAY1" is taken as a
    // key, while a prefix such as "IDS_" or "IDS_TRAY_", which code could complete at run time, is
    // not.
    const auto keys = literalsInCode(std::regex(R"re("(ID[A-Z]*_[A-Za-z0-9_ ]*[A-Za-z0-9]|IDOK|ALERT_[A-Z_!]+)")re"));
    EXPECT_GT(keys.size(), 50u);  // the scan found the code
    for (const auto& key : keys) EXPECT_TRUE(hasText(key)) << key;
}

TEST_F(Resources, EveryKeyOfTheBundleTablesHasAnEnglishText) {
    for (const auto& row : statusTableFromPropertyList(bundle_.infoValue("StatusTable"))) {
        // A status row may go without a text; only the keys that are given are looked up.
        if (!row.stringID.empty()) {
            EXPECT_TRUE(hasText(row.stringID)) << row.stringID;
        }
    }
    for (const auto& key : stringsOf(bundle_.infoValue("PaperType"))) EXPECT_TRUE(hasText(key)) << key;
    const auto* tags = bundle_.infoValue("UIStringTable").array();
    ASSERT_TRUE(tags);
    for (const auto& row : *tags) {
        ASSERT_TRUE(row["STRING"].string());
        EXPECT_TRUE(hasText(*row["STRING"].string())) << *row["STRING"].string();
        // A TAG that is missing or not an integer counts as 0 and fails here.
        EXPECT_GE(row["TAG"].integer().value_or(0), 1);
    }
}

TEST_F(Resources, TextsWithArgumentsCarryTheirPlaceholders) {
    // Only the presence of each placeholder is checked, so a translation may place "%2" before
    // "%1".
    const struct {
        const char* key;
        std::vector<const char*> placeholders;
    } cases[] = {
        {"IDS_FUNCTIONPROBLEM", {"%1"}},    {"IDS_PROGRESSDLG_SCANPAGES", {"%1"}}, {"IDS_OUTRANGE_INCH", {"%1", "%2"}},
        {"IDS_OUTRANGE_CM", {"%1", "%2"}},  {"IDS_OUTRANGE_PIXEL", {"%1", "%2"}},  {"IDS_REPLACECONFIGITEM", {"%s"}},
        {"IDS_DELETEITEMWARNNING", {"%s"}},
    };
    for (const auto& c : cases) {
        const auto text = lumetor::platform::localizedString(c.key).toStdString();
        for (const char* placeholder : c.placeholders) EXPECT_NE(text.find(placeholder), std::string::npos) << c.key;
    }
}

TEST_F(Resources, EveryPictureTheCodeNamesExistsAndLoads) {
    // Leaves out literals with '%' or '/', so a format such as "bar_%c.bmp" or a path is not
    // mistaken for a picture's name.
    const auto names = literalsInCode(std::regex(R"re("([^"%/\n]+\.(png|bmp|cur))")re"));
    // The loop below would pass without checking anything if the scan found no names.
    EXPECT_GT(names.size(), 10u);
    for (const auto& name : names) {
        ASSERT_TRUE(hasPicture(name)) << name;
        // A file that exists but cannot be decoded gives a null image.
        EXPECT_FALSE(QImage(QString::fromStdString(bundle_.pathForResource(name)->string())).isNull()) << name;
    }
}

TEST_F(Resources, EveryPictureTheHandlerComposesExists) {
    QAVZStringHandler handler;
    for (int type = 0; type <= 9; ++type) {
        EXPECT_TRUE(hasPicture(*handler.baseImageByCode(0, type))) << type;
        EXPECT_TRUE(hasPicture(*handler.trayImageInstalled(true, 0, type))) << type;
    }
    EXPECT_TRUE(hasPicture(QAVZStringHandler::getDefaultBaseICON()));
    // Every code the bundle's status table and the warnings give, power off, and a code outside the table.
    std::set<int> codes = {90001, 10607, 10608, 10609, 10701, 10696, 10697, 10687, 12345};
    // The set drops codes that are in the list above as well, so each is tried once.
    for (const auto& row : statusTableFromPropertyList(bundle_.infoValue("StatusTable")))
        codes.insert(static_cast<int>(row.statusCode));
    for (int code : codes) {
        const auto picture = handler.extraImageByCode(code);
        // Stops the test here when there is no picture, before it is dereferenced.
        ASSERT_TRUE(picture);
        EXPECT_TRUE(hasPicture(picture->icon)) << code;
        for (const auto& overlay : picture->overlays) EXPECT_TRUE(hasPicture(overlay)) << code;
    }
}

TEST_F(Resources, MainWindowPicturesAndCursors) {
    for (const char* name : {"bar_g.bmp", "bar_c.bmp", "bar_m.bmp", "bar_y.bmp", "bar_k.bmp", "label.png", "pend.bmp",
                             "tnend.bmp", "Toner.bmp", "p100.bmp", "tend.bmp", "dend.bmp", "dnend.bmp", "device.bmp",
                             "wtfull.bmp", "wtnfull.bmp", "wtoner.bmp"})
        EXPECT_TRUE(hasPicture(name)) << name;
    for (const char* name : {"Cursor0.cur", "Cursor1.cur", "Cursor2.cur"}) {
        ASSERT_TRUE(hasPicture(name)) << name;
        // A reader is used for its errorString: a failed read gives a null image of size 0 x 0,
        // which fails the size check with the reason in the message.
        QImageReader reader(QString::fromStdString(bundle_.pathForResource(name)->string()));
        const QImage cursor = reader.read();
        EXPECT_EQ(cursor.size(), QSize(24, 24)) << name << " " << reader.errorString().toStdString();
        EXPECT_EQ(cursor.pixelColor(12, 12).alpha(), 255) << name;  // drawn through the hot spot
    }
}

TEST_F(Resources, SupportedModelsAreTheSharedListAndNamesTheHandlerMakes) {
    const auto models = stringsOf(bundle_.infoValue("SupportedModels"));
    // Compares order as well as content, so a model added to one list has to be added at the same
    // place in the other.
    EXPECT_EQ(models, listFile(fs::path(LUMETOR_TEST_SOURCE_DIR) / "resources" / "models.txt"));
    QAVZStringHandler handler;
    std::set<std::string> made;
    // Two brands with nine types each make 18 lookups. Every listed model has to be among the
    // names made, but a name that is made and not listed is no failure.
    for (int brand = 0; brand <= 1; ++brand)
        for (int type = 0; type <= 8; ++type) made.insert(*handler.getPrinterModelName(0, brand, type));
    for (const auto& model : models) EXPECT_TRUE(made.count(model)) << model;
    EXPECT_EQ(*handler.getPrinterModelName(0, 0, 5), "ORVAN LM 530SN");  // the emulator's default bytes
    EXPECT_TRUE(std::count(models.begin(), models.end(), "ORVAN LM 530SN"));

    const auto ids = stringsOf(bundle_.infoValue("NETWORK_ID"));
    // Held to the same order and content as its text file, like the models.
    EXPECT_EQ(ids, listFile(fs::path(LUMETOR_TEST_SOURCE_DIR) / "resources" / "network-ids.txt"));
    for (const auto& id : ids) EXPECT_GE(id.size(), 4u) << id;
}

// A device as udev sees it: its keys ("ACTION", "ENV{DEVTYPE}", "ATTR{product}") and values.
using UdevDevice = std::map<std::string, std::string>;

// Whether `value` matches a udev pattern: shell globs separated by '|'.
bool udevMatches(const std::string& pattern, const std::string& value) {
    // One matching alternative is enough, and a glob has to cover the whole value: "*LM 530SN*|*LM
    // 9*" matches "Printer ORVAN LM 530SN USB", while "LM 530SN" alone does not. An empty pattern
    // has no alternatives and matches nothing, not even an empty value.
    std::stringstream alternatives(pattern);
    for (std::string glob; std::getline(alternatives, glob, '|');)
        if (fnmatch(glob.c_str(), value.c_str(), 0) == 0) return true;
    return false;
}

// The keys a rule line adds to the device's TAG, when every match key of it holds.
std::vector<std::string> tagsAdded(const std::string& rule, const UdevDevice& device) {
    // Splits each part of a rule into name, operator and value: ENV{DEVTYPE}=="usb_device" gives
    // ENV{DEVTYPE}, == and usb_device. Assignments with a plain = are recognised but have no
    // effect here.
    static const std::regex key(R"re(([A-Z_]+(?:\{[^}]*\})?)\s*(==|!=|\+=|=)\s*"([^"]*)")re");
    std::vector<std::string> tags;
    for (std::sregex_iterator it(rule.begin(), rule.end(), key), end; it != end; ++it) {
        const std::string name = (*it)[1], op = (*it)[2], value = (*it)[3];
        const auto found = device.find(name);
        // A key the device lacks counts as empty text, so a comparison == "usb" fails on it and !=
        // "usb" holds.
        const std::string actual = found == device.end() ? std::string() : found->second;
        // Returning an empty list also drops tags collected earlier on the line, so a TAG written
        // before a failing match adds nothing.
        if (op == "==" && !udevMatches(value, actual)) return {};
        if (op == "!=" && udevMatches(value, actual)) return {};
        if (op == "+=" && name == "TAG") tags.push_back(value);
    }
    return tags;
}

TEST_F(Resources, TheUdevRuleOpensThisFamilysPrintersOnly) {
    std::vector<std::string> rules;
    std::ifstream in(LUMETOR_TEST_UDEV_RULE);
    ASSERT_TRUE(in) << LUMETOR_TEST_UDEV_RULE;
    // Each remaining line is judged as a whole rule. Lines are not joined and jumps between them
    // are not followed, so a rule has to carry all its match keys on its own line for this test.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rules.push_back(line);
    ASSERT_FALSE(rules.empty());
    // Describes a USB device being plugged in with this product name and interface list, and tells
    // whether at least one rule gives it the "uaccess" tag, by which systemd-logind lets the user
    // at the active seat open a device.
    const auto seatGets = [&](const std::string& product, const std::string& interfaces) {
        const UdevDevice device = {{"ACTION", "add"},
                                   {"SUBSYSTEM", "usb"},
                                   {"ENV{DEVTYPE}", "usb_device"},
                                   {"ENV{ID_USB_INTERFACES}", interfaces},
                                   {"ATTR{product}", product}};
        for (const auto& rule : rules)
            for (const auto& tag : tagsAdded(rule, device))
                if (tag == "uaccess") return true;
        return false;
    };
    // Interfaces stand between colons, with one at each end too, so a glob such as "*:070102:*"
    // finds an entry wherever it is in the list.
    constexpr char kPrinterAndScanner[] = ":070102:ff0000:";
    for (const auto& model : listFile(fs::path(LUMETOR_TEST_SOURCE_DIR) / "resources" / "models.txt")) {
        EXPECT_TRUE(seatGets(model, kPrinterAndScanner)) << model;
        // The model also has to be recognised inside a longer product string.
        EXPECT_TRUE(seatGets("Printer " + model + " USB", kPrinterAndScanner)) << model;
    }
    // The first row has a supported name without the printer interface, and the last two have the
    // interfaces without a supported name, so neither may be enough by itself.
    const struct {
        const char* product;
        const char* interfaces;
    } strangers[] = {
        {"ORVAN LM 530SN", ":ff0000:"},        // no printer interface: not a printer of ours
        {"Other Laser 2000", ":070102:"},      // another vendor's printer
        {"IPP USB Printer", ":070104:"},       // IPP over USB alone
        {"ORVAN LM 999", kPrinterAndScanner},  // a model the program does not support
        {"", kPrinterAndScanner},              // no product string at all
    };
    for (const auto& device : strangers)
        EXPECT_FALSE(seatGets(device.product, device.interfaces)) << device.product << " " << device.interfaces;
}

TEST_F(Resources, InfoAndDefaultPreferences) {
    EXPECT_EQ(*bundle_.infoValue("CFBundleDisplayName").string(), "Lumetor");
    EXPECT_FALSE(bundle_.infoValue("CFBundleShortVersionString").string()->empty());
    const auto paperTypes = paperTypeTableFromPropertyList(bundle_.infoValue("PaperType"));
    ASSERT_TRUE(paperTypes);
    EXPECT_EQ((*paperTypes)[1], "IDS_PLAIN");
    EXPECT_FALSE(statusTableFromPropertyList(bundle_.infoValue("StatusTable")).empty());

    const auto defaults = lumetor::platform::PropertyList::fromFile(*bundle_.pathForResource("AppInfo", "plist"));
    ASSERT_TRUE(defaults);
    EXPECT_EQ((*defaults)["ShowScanButton"].boolean(), true);
    const auto interval = (*defaults)["TimerInterval"].integer();
    // Ends the test when the value is missing or no integer, before the range checks dereference
    // it; 1 and 5 are both allowed.
    ASSERT_TRUE(interval);
    EXPECT_GE(*interval, 1);
    EXPECT_LE(*interval, 5);
}

}  // namespace
