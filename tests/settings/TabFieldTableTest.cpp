// Every tab of the settings window, one case each: filled from a record and
// collected without an edit, the record keeps every byte, bytes after a
// text's end and values outside a field's range included; and "edited" says
// no. Half the seeds also set the codes the tab's pop-ups have items for, so
// that each row is filled from a real choice as well as from none.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "FakeControls.h"
#include "BusyRecord.h"
#include "FakeTabContext.h"
#include "IPv6Tab.h"
#include "MaintenanceTab.h"
#include "Network1Tab.h"
#include "Network2Tab.h"
#include "Network3Tab.h"
#include "NetworkFakes.h"
#include "PaperInputTab.h"
#include "PrinterTab.h"
#include "RemoteTab.h"
#include "SystemTab.h"
#include "WirelessTab.h"

namespace {

using namespace lumetor::settings;
using lumetor::testing::busyRecord;
using lumetor::testing::FakeNote;
using lumetor::testing::FakePopUp;
using lumetor::testing::FakeRows;
using lumetor::testing::FakeTabContext;
using lumetor::testing::FakeText;
using lumetor::testing::FakeWidget;
using lumetor::testing::NetCheck;
using lumetor::testing::NetPopUp;
using lumetor::testing::NetShown;
using lumetor::testing::NetTable;
using lumetor::testing::NetText;

constexpr unsigned kSeeds = 24;

class Texts final : public PaperInputTexts {
public:
    int marketingArea() const override { return 0; }
    std::string paperSizeKey(unsigned code) const override { return "size" + std::to_string(code); }
    std::string paperTypeKey(unsigned code) const override { return "type" + std::to_string(code); }
    std::optional<std::string> trayPriorityKey(int code) const override { return "tray" + std::to_string(code); }
    std::optional<std::string> bypassPriorityKey(int code) const override { return "bypass" + std::to_string(code); }
};

using UseTab = std::function<void(SettingsTab&)>;

struct TabCase {
    const char* name;
    // Builds the tab over fake controls and hands it to `use`.
    void (*withTab)(FakeTabContext& context, const UseTab& use);
    // Sets codes the tab's pop-ups offer.
    void (*chooseCodes)(Record& record);
};

void paperInput(FakeTabContext& context, const UseTab& use) {
    FakePopUp p[11];
    StepperTextWithUnitModel s[4];
    Texts texts;
    PaperInputTab tab({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], s[0], s[1], s[2], s[3]},
                      texts, context);
    use(tab);
}

void maintenance(FakeTabContext&, const UseTab& use) {
    StepperFieldModel s[kRegistrationCount];
    FakeWidget testSheet;
    MaintenanceTab tab({{&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7]}, testSheet});
    use(tab);
}

void system(FakeTabContext& context, const UseTab& use) {
    FakePopUp p[11];
    StepperFieldModel s[3];
    FakeNote note;
    FakeText comment, webAddress;
    FakeWidget button, label, pdl;
    SystemTab tab({p[0], s[0], p[1], p[2], p[3],   p[4], p[5],  s[1],       note,  comment,
                   p[6], s[2], p[7], p[8], button, p[9], p[10], webAddress, label, pdl},
                  context, {[] { return 1; }, [] { return std::string(); }, [](const std::string&) {}, [] {}});
    use(tab);
}

void ipv6(FakeTabContext& context, const UseTab& use) {
    NetPopUp p[3];
    NetText t[10];
    IPv6Tab tab({p[0], p[1], t[0], t[1], t[2], t[3], t[4], t[5], t[6], p[2], t[7], t[8], t[9]}, context);
    use(tab);
}

void network1(FakeTabContext& context, const UseTab& use) {
    NetTable table;
    NetPopUp p[8];
    NetText t[7];
    Network1Tab tab({table, p[0], p[1], p[2], p[3], p[4], p[5], t[0], t[1], p[6], t[2], t[3], t[4], p[7], t[5], t[6]},
                    context);
    use(tab);
}

void network2(FakeTabContext&, const UseTab& use) {
    NetPopUp p[2];
    NetText t[6];
    StepperFieldModel port;
    NetShown box;
    Network2Tab tab({p[0], port, t[0], t[1], t[2], t[3], t[4], t[5], p[1], box});
    use(tab);
}

void network3(FakeTabContext&, const UseTab& use) {
    NetText t[4];
    NetCheck b[12];
    Network3Tab tab(
        {{t[0], t[1], b[0], b[1], b[2], b[3], b[4], b[5]}, {t[2], t[3], b[6], b[7], b[8], b[9], b[10], b[11]}});
    use(tab);
}

void wireless(FakeTabContext& context, const UseTab& use) {
    NetText t[10];
    FakeWidget w[15];
    FakePopUp p[7];
    FakeRows connectMethod, wpsMethod;
    WirelessTab tab({t[0], t[1], t[2],          t[3],      t[4], t[5],  t[6],  w[0],  p[0],  w[1], p[1], w[2],
                     p[2], w[3], p[3],          w[4],      t[7], w[5],  p[4],  w[6],  p[5],  w[7], p[6], w[8],
                     t[8], w[9], connectMethod, wpsMethod, t[9], w[10], w[11], w[12], w[13], w[14]},
                    context, [](const std::string& key) { return key; });
    use(tab);
}

void printer(FakeTabContext& context, const UseTab& use) {
    FakePopUp p[5];
    StepperFieldModel s[4];
    PrinterTab tab({p[0], s[0], s[1], s[2], s[3], p[1], p[2], p[3], p[4]}, context);
    use(tab);
}

void remote(FakeTabContext& context, const UseTab& use) {
    NetCheck proxy;
    NetText t[6];
    FakeWidget w[3];
    RemoteTab tab({proxy, t[0], t[1], t[2], t[3], t[4], t[5], w[0], w[1], w[2]}, context);
    use(tab);
}

const TabCase kTabs[] = {
    {"paper input", paperInput,
     [](Record& r) {
         r.NormalUse.Tray1PaperSize = kCustomPaperSize;
         r.NormalUse.BypassTrayPaperSize = kCustomPaperSize;
         r.prnInput.Tray1CustomUnit = 1;
         r.prnInput.MPTCustomUnit = 2;
         r.prnInput.SizeDetectError = 1;
     }},
    {"maintenance", maintenance, [](Record& r) { r.prnInput.Tray1HorizonReg = 0xF6; }},
    {"system", system,
     [](Record& r) {
         r.prnSystem.bAutoContinue = 1;
         r.prnSystem.wCopies = 12;
         r.prnSystem.bAccessCode = 1;
         r.prnNet19.ImageDensity = 0xFE;
     }},
    {"IPv6", ipv6,
     [](Record& r) {
         r.prnNet36.IPV6 = 1;
         r.prnNet36.IPv6DNSMethod = 0;
         r.prnNet36.IPV6DHCP = 1;
     }},
    {"network 1", network1,
     [](Record& r) {
         r.prnNet1.bDHCP = 0;
         r.prnNet4.DNSMethod = 0;
         r.prnNet2.USBIOTimeOut = 60;
         r.prnNet2.EthernetSpeed = 2;
     }},
    {"network 2", network2,
     [](Record& r) {
         r.prnNet3.SMTPAuthentication = 1;
         r.prnNet36.IPSecActivated = 1;
     }},
    {"network 3", network3, [](Record& r) { r.prnNet8.flags5 = 0xA5; }},
    {"wireless", wireless,
     [](Record& r) {
         r.prnNet41.CommuniMode = 0;
         r.prnNet41.Authentication = 0;
         r.prnNet41.Encryption = 1;
         r.prnNet42.WEPLen = 1;
         r.prnNet42.WEPFormat = 0;
     }},
    {"printer", printer,
     [](Record& r) {
         r.prnNet7.Orientation = 1;
         r.prnNet7.CourierFont = 2;
         r.prnNet7.FontSize = 41;
     }},
    {"remote", remote, [](Record& r) { r.prnNet58.proxyEnable = 1; }},
};

TEST(TabFieldTable, EveryTabFilledAndCollectedUntouchedKeepsEveryByte) {
    for (const TabCase& tabCase : kTabs) {
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            Record printer = busyRecord(seed);
            if (seed % 2 == 0) tabCase.chooseCodes(printer);
            FakeTabContext context;
            context.printer = printer;
            tabCase.withTab(context, [&](SettingsTab& tab) {
                tab.prepare();
                tab.fill(printer);
                Record copy = printer;
                tab.collect(copy);
                EXPECT_TRUE(sameRecord(copy, printer)) << tabCase.name << ", seed " << seed;
                EXPECT_FALSE(tab.edited(printer)) << tabCase.name << ", seed " << seed;
            });
        }
    }
}

}  // namespace
