// The remote tab: the proxy switch and fields, the split proxy host, the port,
// the command buttons' availability.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FakeControls.h"
#include "FakeTabContext.h"
#include "NetworkFakes.h"
#include "InputFormatter.h"
#include "JoinedText.h"
#include "RemoteTab.h"

namespace {

using namespace lumetor::settings;
using lumetor::testing::FakeWidget;
using FakeSwitch = lumetor::testing::NetCheck;
using FakeText = lumetor::testing::NetText;
namespace record = lumetor::record;

// tab is built from the controls and the context, so it has to stay declared after them: members
// are initialised in declaration order, whatever the initialiser list says. The same holds for
// apply and printer, which are references into context.
class RemoteTabTest : public ::testing::Test {
protected:
    RemoteTabTest()
        : tab({proxy, url, port, user, password, request, location, reference, registration, commTest}, context) {
        // Each case starts from zeros and sets just the fields it is about.
        std::memset(&printer, 0, sizeof printer);
        commTest.visible = false;  // as the page has it
        commTest.enabled = false;
        tab.prepare();
    }
    // Collects into a copy, so the printer's record stays as it was and can be compared with the
    // result. Whatever the tab does not write keeps the printer's value.
    Record collected() {
        Record copy = printer;
        tab.collect(copy);
        return copy;
    }

    FakeSwitch proxy;
    FakeText url, port, user, password, request, location;
    FakeWidget reference, registration, commTest;
    lumetor::testing::FakeTabContext context;
    bool& apply = context.applyEnabled;
    Record& printer = context.printer;
    RemoteTab tab;
};

TEST_F(RemoteTabTest, ARecordOfZerosShowsTheProxyOffAndNoCommands) {
    tab.fill(printer);
    EXPECT_FALSE(proxy.checked);
    EXPECT_EQ(port.value, "0");
    // These four follow the proxy switch, whereas the request number can be typed with the proxy
    // off.
    for (const FakeText* field : {&url, &port, &user, &password}) EXPECT_FALSE(field->enabled);
    EXPECT_TRUE(request.enabled);
    // Both commands are off because the request number is empty, although their function states
    // are 0.
    EXPECT_FALSE(reference.enabled);
    EXPECT_FALSE(registration.enabled);
    EXPECT_FALSE(commTest.visible);
    EXPECT_EQ(url.kind, lumetor::formatter::InputFormatter::kQuotedFree127);
    EXPECT_EQ(port.kind, lumetor::formatter::InputFormatter::kPort);
    EXPECT_EQ(password.kind, lumetor::formatter::InputFormatter::kQuotedFree31);
    const Record copy = collected();
    // Collecting without an edit has to give back the same bytes, or an untouched tab would look
    // changed.
    EXPECT_EQ(std::memcmp(&copy, &printer, sizeof copy), 0);
}

TEST_F(RemoteTabTest, TheProxyHostIsLaidOverItsThreePiecesAndAShorterOneClearsTheRest) {
    // The host's length and the number of its characters expected in each of the three pieces.
    struct Case {
        std::size_t length;
        std::size_t inFirst, inSecond, inThird;
    };
    // The pieces hold 52, 52 and 24 characters, 128 in all. A host of 110 fills two and leaves 110
    // - 104 = 6 for the third. The order matters: 10 comes straight after 128, so the second and
    // third pieces are full beforehand and must come out empty.
    const Case cases[] = {{52, 52, 0, 0}, {60, 52, 8, 0}, {110, 52, 52, 6}, {128, 52, 52, 24}, {10, 10, 0, 0}};
    tab.fill(printer);
    for (const Case& c : cases) {
        std::string host;
        for (std::size_t i = 0; i < c.length; ++i) host += static_cast<char>('a' + i % 26);
        url.value = host;
        const Record copy = collected();
        // Counts the bytes before the first zero. A full piece has no terminator, in which case
        // std::find answers the end and the count is the width.
        const auto filled = [](const std::uint8_t* piece, std::size_t width) {
            return static_cast<std::size_t>(std::find(piece, piece + width, 0) - piece);
        };
        EXPECT_EQ(filled(copy.prnNet56.proxyHost1, 52), c.inFirst) << c.length;
        EXPECT_EQ(filled(copy.prnNet57.proxyHost2, 52), c.inSecond) << c.length;
        EXPECT_EQ(filled(copy.prnNet58.proxyHost3, 24), c.inThird) << c.length;
        printer = copy;  // read back, then shortened by the next case
        tab.fill(printer);
        EXPECT_EQ(url.value, host);
    }
}

TEST_F(RemoteTabTest, PortUserPasswordAndRequestNumberGoToTheirFields) {
    printer.prnNet58.proxyEnable = 1;
    printer.prnNet58.portNo = 8080;
    tab.fill(printer);
    EXPECT_EQ(port.value, "8080");
    EXPECT_TRUE(url.enabled);
    port.value = "3128";
    user.value = "operator";
    // Forty characters are typed and 32 arrive in the record; the excess is cut off without an
    // error.
    password.value = std::string(40, 'p');
    request.value = "REQ-1";
    const Record copy = collected();
    EXPECT_EQ(copy.prnNet58.portNo, 3128);
    EXPECT_EQ(record::recordText(copy.prnNet45.HTTPAutUser), "operator");
    EXPECT_EQ(record::recordText(copy.prnNet49.HTTPAutPass), std::string(32, 'p'));
    EXPECT_EQ(record::recordText(copy.prnNet47.INstalID), "REQ-1");
    // The switch was set by fill from the record's 1 and is written back as 1.
    EXPECT_EQ(copy.prnNet58.proxyEnable, 1);
}

TEST_F(RemoteTabTest, CommandButtonsFollowTheFunctionStatesAndTheRequestNumber) {
    // The request number and the record's states go in; the last four are the expected states of
    // the buttons.
    struct Case {
        const char* request;
        int referenceState, registrationState, commState, testCall, registered;
        bool reference, registration, commShown, commEnabled;
    };
    // Reference and registration each need a request number and their own state at 0, so 1 and -1
    // both turn a button off without touching the other. The communication test is shown when
    // testCall is 1 and enabled only with registered at 2 and its own state at 0; the last row
    // shows that it needs no request number.
    const Case cases[] = {
        {"", 0, 0, 0, 0, 0, false, false, false, false},  {"R1", 0, 0, 0, 0, 0, true, true, false, false},
        {"R1", 1, 0, 0, 0, 0, false, true, false, false}, {"R1", 0, -1, 0, 0, 0, true, false, false, false},
        {"R1", 0, 0, 0, 1, 2, true, true, true, true},    {"R1", 0, 0, 0, 1, 1, true, true, true, false},
        {"R1", 0, 0, 1, 1, 2, true, true, true, false},   {"", 0, 0, 0, 1, 2, false, false, true, true},
    };
    for (const Case& c : cases) {
        // Put back by hand so that a row cannot pass on what the row before it left behind.
        commTest.visible = false;
        commTest.enabled = false;
        // The copy below takes no terminator along, so the field must be cleared first; otherwise
        // the empty number of the last row would leave "R1" standing.
        std::memset(printer.prnNet47.INstalID, 0, sizeof printer.prnNet47.INstalID);
        std::memcpy(printer.prnNet47.INstalID, c.request, std::strlen(c.request));
        printer.prnNet57.ReferenceFunctionState = static_cast<std::int8_t>(c.referenceState);
        printer.prnNet57.RegistrationFunctionState = static_cast<std::int8_t>(c.registrationState);
        printer.prnNet57.CommunicationFunctionState = static_cast<std::int8_t>(c.commState);
        printer.prnNet58.testCallFunc = static_cast<std::uint8_t>(c.testCall);
        printer.prnNet58.registrationStatus = static_cast<std::uint8_t>(c.registered);
        tab.fill(printer);
        EXPECT_EQ(reference.enabled, c.reference);
        EXPECT_EQ(registration.enabled, c.registration);
        EXPECT_EQ(commTest.visible, c.commShown);
        EXPECT_EQ(commTest.enabled, c.commEnabled);
    }
}

// setProxyState compares the switch with the printer's proxyEnable, which is 0 here. On differs,
// so Apply stays on; off matches, so Apply goes off even though it was already on before the
// switch was touched. The proxy fields follow the switch in the same call.
TEST_F(RemoteTabTest, TheSwitchTurnsApplyOnExactlyWhileItDiffersFromThePrinter) {
    tab.fill(printer);
    apply = true;  // another edit turned it on
    proxy.checked = true;
    tab.setProxyState();
    EXPECT_TRUE(apply);
    EXPECT_TRUE(url.enabled);
    proxy.checked = false;
    tab.setProxyState();
    EXPECT_FALSE(apply);
    EXPECT_FALSE(password.enabled);
}

}  // namespace
