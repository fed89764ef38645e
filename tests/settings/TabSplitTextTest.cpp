// Every text a tab shows from pieces shows what an unedited Apply sends: the
// tab is filled from a record whose first piece ends early and whose next
// piece still holds old bytes, collected untouched, and the tab's setting
// record is built from the copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "FakeControls.h"
#include "FakeTabContext.h"
#include "JoinedText.h"
#include "Network2Tab.h"
#include "Network3Tab.h"
#include "NetworkFakes.h"
#include "RemoteTab.h"
#include "SettingRecordBuilders.h"
#include "WirelessTab.h"

namespace {

using namespace lumetor::settings;
using lumetor::record::JoinedText;
using lumetor::testing::FakePopUp;
using lumetor::testing::FakeRows;
using lumetor::testing::FakeTabContext;
using lumetor::testing::FakeWidget;
using lumetor::testing::NetCheck;
using lumetor::testing::NetPopUp;
using lumetor::testing::NetShown;
using lumetor::testing::NetText;

// A setting record's entries by name: each entry is "@KMZ_SET", then the name
// and the value, each after its length in three digits.
std::map<std::string, std::string> entries(const std::string& record) {
    std::map<std::string, std::string> out;
    const std::string tag = "@KMZ_SET";
    std::size_t at = 0;
    const auto next = [&]() {
        const std::size_t length = std::stoul(record.substr(at, 3));
        std::string text = record.substr(at + 3, length);
        at += 3 + length;
        return text;
    };
    while (record.compare(at, tag.size(), tag) == 0) {
        at += tag.size();
        std::string name = next();
        out[name] = next();
    }
    return out;
}

// Fills the tab from `printer`, collects it untouched into `copy` and answers the text the field shows.
using ShowAndCollect = std::function<std::string(const Record& printer, Record& copy)>;

std::string network2(const Record& printer, Record& copy, int field) {
    NetPopUp p[2];
    NetText t[6];
    StepperFieldModel port;
    NetShown box;
    Network2Tab tab({p[0], port, t[0], t[1], t[2], t[3], t[4], t[5], p[1], box});
    tab.prepare();
    tab.fill(printer);
    tab.collect(copy);
    return t[field].value;
}

std::string network3(const Record& printer, Record& copy, int field) {
    NetText t[4];
    NetCheck b[12];
    Network3Tab tab(
        {{t[0], t[1], b[0], b[1], b[2], b[3], b[4], b[5]}, {t[2], t[3], b[6], b[7], b[8], b[9], b[10], b[11]}});
    tab.prepare();
    tab.fill(printer);
    tab.collect(copy);
    return t[field].value;
}

std::string wireless(const Record& printer, Record& copy) {
    NetText t[10];
    FakeWidget w[15];
    FakePopUp p[7];
    FakeRows connectMethod, wpsMethod;
    FakeTabContext context;
    WirelessTab tab({t[0], t[1], t[2],          t[3],      t[4], t[5],  t[6],  w[0],  p[0],  w[1], p[1], w[2],
                     p[2], w[3], p[3],          w[4],      t[7], w[5],  p[4],  w[6],  p[5],  w[7], p[6], w[8],
                     t[8], w[9], connectMethod, wpsMethod, t[9], w[10], w[11], w[12], w[13], w[14]},
                    context, [](const std::string& key) { return key; });
    tab.prepare();
    tab.fill(printer);
    tab.collect(copy);
    return t[7].value;
}

std::string remote(const Record& printer, Record& copy) {
    NetCheck proxy;
    NetText t[6];
    FakeWidget w[3];
    FakeTabContext context;
    RemoteTab tab({proxy, t[0], t[1], t[2], t[3], t[4], t[5], w[0], w[1], w[2]}, context);
    tab.prepare();
    tab.fill(printer);
    tab.collect(copy);
    return t[0].value;
}

struct SplitCase {
    const char* name;
    JoinedText text;
    ShowAndCollect showAndCollect;
    lumetor::builders::BuiltRecord (*build)(const Record&);
    const char* entry;
};

TEST(TabSplitText, EachSplitTextShowsWhatAnUneditedApplySends) {
    using namespace std::placeholders;
    const SplitCase cases[] = {
        {"SMTP server", JoinedText::SMTPServer, std::bind(network2, _1, _2, 0), lumetor::builders::BuildSetNetwork2,
         "SMTPSERVERADDR"},
        {"administrator address", JoinedText::AdminEmail, std::bind(network2, _1, _2, 3),
         lumetor::builders::BuildSetNetwork2, "SMTPADMINEMALADDR"},
        {"SNMP manager", JoinedText::SNMPManager, std::bind(network2, _1, _2, 5), lumetor::builders::BuildSetNetwork2,
         "SNMPIPADDR"},
        {"alert 1 address", JoinedText::AlertEmail1, std::bind(network3, _1, _2, 1),
         lumetor::builders::BuildSetNetwork3, "EMAIL1ADDRESS"},
        {"alert 2 address", JoinedText::AlertEmail2, std::bind(network3, _1, _2, 3),
         lumetor::builders::BuildSetNetwork3, "EMAIL2ADDRESS"},
        {"WPA passphrase", JoinedText::WPAPassphrase, wireless, lumetor::builders::BuildSetWireless, "WPAPASS"},
        {"proxy host", JoinedText::ProxyHost, remote, lumetor::builders::BuildSetRemoteProxy, "HTTPPROXYHOST"},
    };
    for (const SplitCase& c : cases) {
        const auto pieces = lumetor::record::joinedTextPieces(c.text);
        ASSERT_GE(pieces.size(), 2u) << c.name;
        // Short first pieces ("a@b.c"), old bytes after them, and a first piece filled to its end.
        for (const bool firstFull : {false, true}) {
            Record printer{};
            auto* bytes = reinterpret_cast<std::uint8_t*>(&printer);
            const std::string first = firstFull ? std::string(pieces[0].width, 'x') : std::string("a@b.c");
            std::memcpy(bytes + pieces[0].recordOffset, first.data(), first.size());
            std::memcpy(bytes + pieces[1].recordOffset, "stale", 5);
            Record copy = printer;
            const std::string shown = c.showAndCollect(printer, copy);
            const lumetor::builders::BuiltRecord sent = c.build(copy);
            ASSERT_TRUE(sent.has_value()) << c.name;
            const auto sentEntries = entries(*sent);
            ASSERT_EQ(sentEntries.count(c.entry), 1u) << c.name << ": " << *sent;
            EXPECT_EQ(shown, sentEntries.at(c.entry)) << c.name << (firstFull ? ", first piece full" : "");
            EXPECT_EQ(shown.substr(0, first.size()), first) << c.name;
        }
    }
}

}  // namespace
