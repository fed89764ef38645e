// The wireless tab: the state texts, the cascade mode -> authentication ->
// encryption -> fields, the Wi-Fi bit, the passphrase split, the checks at
// their boundary lengths, and the WPS row's hold on Apply.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FakeControls.h"
#include "FakeTabContext.h"
#include "NetworkFakes.h"
#include "InputFormatter.h"
#include "JoinedText.h"
#include "WirelessTab.h"

namespace {

using namespace lumetor::settings;
using lumetor::formatter::InputFormatter;
using lumetor::testing::FakePopUp;
using lumetor::testing::FakeRows;
using lumetor::testing::FakeWidget;
using FakeText = lumetor::testing::NetText;

// A fresh fixture is built for each test, so no test sees another's record or widgets. The tests
// play both sides: they set the printer record and the fakes, call the tab's handlers as the
// window would, then read the fakes or the collected record. The tab works on the fakes and the
// context, so it is declared last: members are built in declaration order and destroyed in
// reverse.
class WirelessTabTest : public ::testing::Test {
protected:
    // The controls are passed by position, so this list has to follow the order in which the tab's
    // set of controls declares them. The text lookup returns the key in angle brackets, which lets
    // the tests name the key shown without depending on a translation.
    WirelessTabTest()
        : tab({status,    mac,        communMode,  ssid,      channel,   signal,     setSSID, setSSIDL, setMode,
               setModeL,  setChannel, setChannelL, setAuth,   setAuthL,  setEnc,     setEncL, wpa,      wpaL,
               wepLength, wepLengthL, wepKeyID,    wepKeyIDL, wepFormat, wepFormatL, wepKey,  wepKeyL,  connectMethod,
               wpsMethod, pin,        pinL,        getPIN,    connect,   connectBox, wpsBox},
              context, [](const std::string& key) { return "<" + key + ">"; }) {
        // Clearing comes before the support bit, which it would otherwise wipe. Tests therefore
        // start from a record of zeros on a printer with Wi-Fi, and set only the fields they are
        // about.
        std::memset(&printer, 0, sizeof printer);
        printer.NormalUse.setWiFiSupport(1);
        tab.prepare();
    }

    // Turning Apply off after the fill makes a later true the result of what the test did once the
    // tab was open.
    void open() {
        tab.fill(printer);
        apply = false;
    }
    // Collects into a copy, so the printer's record stays as the tab was filled from it and can be
    // compared with the result.
    Record collected() {
        Record copy = printer;
        tab.collect(copy);
        return copy;
    }
    // Changes the record only; the controls follow at the next open().
    void useEncryption(int auth, int encryption) {
        printer.prnNet41.Authentication = static_cast<std::uint8_t>(auth);
        printer.prnNet41.Encryption = static_cast<std::uint8_t>(encryption);
    }

    FakeText status, mac, communMode, ssid, channel, signal, setSSID, wpa, wepKey, pin;
    FakeWidget setSSIDL, setModeL, setChannelL, setAuthL, setEncL, wpaL, wepLengthL, wepKeyIDL, wepFormatL, wepKeyL,
        pinL, getPIN, connect, connectBox, wpsBox;
    FakePopUp setMode, setChannel, setAuth, setEnc, wepLength, wepKeyID, wepFormat;
    FakeRows connectMethod, wpsMethod;
    lumetor::testing::FakeTabContext context;
    // References to the context's own flags, so a test can read what the tab did to them and also
    // set Apply as if an edit had been made.
    bool& apply = context.applyEnabled;
    bool& highlighted = context.highlighted;
    Record printer{};
    WirelessTab tab;
};

// The signal cases sit on both sides of each limit: 81 is good and 80 fair, 61 fair and 60 poor,
// 41 poor and 40 unavailable. The percentage is shown in front of the word in all of them.
TEST_F(WirelessTabTest, StateTextsFollowTheRecord) {
    struct Case {
        int signal;
        const char* shown;
    };
    const Case cases[] = {{81, "81% <IDS_WIFI_GOOD>"}, {80, "80% <IDS_WIFI_FAIR>"}, {61, "61% <IDS_WIFI_FAIR>"},
                          {60, "60% <IDS_WIFI_POOR>"}, {41, "41% <IDS_WIFI_POOR>"}, {40, "40% <IDS_WIFI_UNAVAIL>"}};
    for (const Case& c : cases) {
        printer.prnNet40.SignalState = static_cast<std::uint8_t>(c.signal);
        open();
        EXPECT_EQ(signal.value, c.shown);
    }
    // A record of zeros.
    EXPECT_EQ(status.value, "<IDS_INACTIVE>");
    // An address of six zero bytes and channel 0 mean there is nothing to show, so neither is
    // printed as a number.
    EXPECT_EQ(mac.value, "<IDS_WIFI_UNAVAIL>");
    EXPECT_EQ(channel.value, "<IDS_WIFI_UNAVAIL>");
    EXPECT_EQ(communMode.value, "<IDS_WIFI_INFRA>");

    // The bytes cover both formatting rules: 0x04 must keep its leading zero as 04, and 0x1a must
    // come out in capitals as 1A.
    const std::uint8_t address[6] = {0x00, 0x1a, 0x2B, 0xc3, 0x04, 0xff};
    std::memcpy(printer.prnNet40.WIFIMacAddress, address, 6);
    printer.prnNet40.WifiStatus = 2;
    printer.prnNet40.Channel = 6;
    printer.prnNet40.CommuniMode = 1;
    // Only the six letters are copied; the zeros already in the record end the name.
    std::memcpy(printer.prnNet40.SSID, "office", 6);
    open();
    EXPECT_EQ(mac.value, "00:1A:2B:C3:04:FF");
    EXPECT_EQ(status.value, "<IDS_WIFI_CONNECTED>");
    EXPECT_EQ(channel.value, "6");
    EXPECT_EQ(communMode.value, "<IDS_WIFI_ADHOC>");
    EXPECT_EQ(ssid.value, "office");
    // Values past the lists leave the texts as they were.
    printer.prnNet40.WifiStatus = 8;
    printer.prnNet40.CommuniMode = 3;
    open();
    EXPECT_EQ(status.value, "<IDS_WIFI_CONNECTED>");
    EXPECT_EQ(communMode.value, "<IDS_WIFI_ADHOC>");
}

TEST_F(WirelessTabTest, TheCascadeOffersAndEnablesWhatTheChoiceNeeds) {
    struct Case {
        int auth;
        std::vector<std::int64_t> encryptions;
        int encryption;
        bool wpa;
        bool wep;
    };
    // Authentication 0 offers no encryption or WEP, the other three offer a single encryption
    // each. Encryption 1 opens the WEP fields, 2 and 3 open the passphrase, and 0 opens neither,
    // which is why authentication 0 appears twice.
    const Case cases[] = {
        {0, {0, 1}, 0, false, false}, {0, {0, 1}, 1, false, true}, {1, {1}, 1, false, true},
        {2, {2}, 2, true, false},     {3, {3}, 3, true, false},
    };
    for (const Case& c : cases) {
        useEncryption(c.auth, c.encryption);
        open();
        EXPECT_EQ(setAuth.tags(), (std::vector<std::int64_t>{0, 1, 2, 3})) << c.auth;
        EXPECT_EQ(setEnc.tags(), c.encryptions) << c.auth;
        EXPECT_EQ(setEnc.selectedTag(), c.encryption) << c.auth;
        EXPECT_EQ(wpa.enabled, c.wpa) << c.auth;
        EXPECT_EQ(wpaL.enabled, c.wpa) << c.auth;
        for (bool enabled : {wepKey.enabled, wepLength.enabled, wepKeyID.enabled, wepFormat.enabled, wepKeyL.enabled}) {
            EXPECT_EQ(enabled, c.wep) << c.auth;
        }
        EXPECT_FALSE(apply) << "a fill is no edit";
    }
}

// Starts on a passphrase setting, so the change has to swap the encryption list and also move the
// enabled fields from the passphrase to the WEP key. The test calls the handler itself after
// choosing the item.
TEST_F(WirelessTabTest, ChoosingSharedKeyLeavesOnlyWEPAndTurnsApplyOn) {
    useEncryption(2, 2);
    open();
    setAuth.choose(1);
    tab.AuthenticationChanged();
    EXPECT_EQ(setEnc.tags(), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(wepKey.enabled);
    EXPECT_TRUE(wepFormat.enabled);
    EXPECT_FALSE(wpa.enabled);
    EXPECT_TRUE(apply);
}

TEST_F(WirelessTabTest, AModeWithoutAnItemKeepsTheAuthenticationMenu) {
    // Mode 1 in the settings block has no item in the mode menu, so the cascade stops before the
    // authentication and encryption menus are filled.
    printer.prnNet41.CommuniMode = 1;
    open();
    EXPECT_TRUE(setAuth.items.empty());  // none on the first fill
    EXPECT_TRUE(setEnc.items.empty());
}

TEST_F(WirelessTabTest, WithoutWiFiEverySettingIsDisabled) {
    // With Wi-Fi supported, this choice would enable the passphrase, so finding it disabled shows
    // that the support bit overrides the cascade.
    useEncryption(2, 2);
    printer.NormalUse.setWiFiSupport(0);
    open();
    for (bool enabled : {setSSID.enabled, setMode.enabled, setAuth.enabled, setEnc.enabled, wpa.enabled,
                         wepLength.enabled, wepKeyID.enabled, wepFormat.enabled, wepKey.enabled, connect.enabled,
                         wpsMethod.enabled, pin.enabled, getPIN.enabled, connectMethod.enabled}) {
        EXPECT_FALSE(enabled);
    }
    EXPECT_TRUE(!wpsBox.visible);
    EXPECT_TRUE(!connectBox.visible);
}

TEST_F(WirelessTabTest, TheWEPKeyFieldTakesTheInputKindOfItsFormat) {
    // Format 1 takes text and 0 hex digits. The kind has to be set by the fill as well as by the
    // handler, so both routes are checked.
    printer.prnNet42.WEPFormat = 1;
    open();
    EXPECT_EQ(wepKey.kind, InputFormatter::kWepAscii);
    wepFormat.choose(0);
    tab.WEPFormatChanged();
    EXPECT_EQ(wepKey.kind, InputFormatter::kWepHex);
    EXPECT_EQ(wpa.kind, InputFormatter::kWpaPassphrase);
    EXPECT_EQ(setSSID.kind, InputFormatter::kSsid);
}

TEST_F(WirelessTabTest, ThePassphraseIsSplitOverItsThreePiecesAndReadBackWhole) {
    useEncryption(2, 2);
    open();
    struct Case {
        std::size_t length;
        std::size_t inFirst, inSecond, inThird;
    };
    // The pieces hold 22, 40 and 2 characters, 64 together. A length of 22 exactly fills the first
    // and must leave the second empty; 63 gives 22 + 40 + 1.
    const Case cases[] = {{22, 22, 0, 0}, {63, 22, 40, 1}, {64, 22, 40, 2}, {8, 8, 0, 0}};
    for (const Case& c : cases) {
        std::string text;
        for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
        wpa.value = text;
        const Record copy = collected();
        // Counts the characters before the first zero. A full piece has no terminator, so the
        // search is bounded by the piece's width, which is then the answer.
        const auto filled = [](const std::uint8_t* piece, std::size_t width) {
            return static_cast<std::size_t>(std::find(piece, piece + width, 0) - piece);
        };
        EXPECT_EQ(filled(copy.prnNet41.WPAPass1, 22), c.inFirst) << c.length;
        EXPECT_EQ(filled(copy.prnNet42.WPAPass2, 40), c.inSecond) << c.length;
        EXPECT_EQ(filled(copy.prnNet42.WPAPass3, 2), c.inThird) << c.length;
        EXPECT_EQ(lumetor::record::joinedText(copy, lumetor::record::JoinedText::WPAPassphrase), text);
    }
}

TEST_F(WirelessTabTest, AnUneditedTabCollectsThePrinterRecordUnchanged) {
    useEncryption(0, 1);
    std::memcpy(printer.prnNet41.SSID, "office", 6);
    std::memcpy(printer.prnNet43.WEPKey, "0123456789", 10);
    printer.prnNet42.WEPLen = 0;
    open();
    const Record copy = collected();
    // Compares whole records, so a field that the fill and the collection translate differently
    // shows up even when no other check names it.
    EXPECT_EQ(std::memcmp(&copy, &printer, sizeof copy), 0);

    setSSID.value = "lab";
    wepKeyID.choose(3);
    const Record edited = collected();
    // The new name is shorter than the old one, so the comparison also needs it to be ended
    // properly: writing only three letters over "office" would read back as "labice".
    EXPECT_STREQ(reinterpret_cast<const char*>(edited.prnNet41.SSID), "lab");
    EXPECT_EQ(edited.prnNet42.WEPID, 3);
}

TEST_F(WirelessTabTest, ChecksHoldKeysToTheirLengthsAndHexKeysToHexDigits) {
    struct Case {
        int encryption;
        int length;
        int format;
        std::string key;
        bool sent;
    };
    // A passphrase needs at least 8 characters. WEP length 0 takes 10 hex digits or 5 characters,
    // length 1 takes 26 or 13, and a key one shorter or longer is refused. Without encryption an
    // empty key passes.
    const Case cases[] = {
        {2, 0, 0, "1234567", false},
        {2, 0, 0, "12345678", true},
        {3, 0, 0, "", false},
        {1, 0, 0, "0123456789", true},
        {1, 0, 0, "012345678", false},
        {1, 0, 0, "01234567ab", true},
        {1, 0, 0, "01234567gz", false},  // letters that are not hex digits
        {1, 0, 1, "abcde", true},
        {1, 0, 1, "abcdef", false},
        {1, 1, 0, std::string(26, 'F'), true},
        {1, 1, 0, std::string(25, 'F'), false},
        {1, 1, 0, std::string(25, 'F') + "Q", false},
        {1, 1, 1, std::string(13, 'x'), true},
        {1, 1, 1, std::string(12, 'x'), false},
        {1, 1, 1, std::string(14, 'x'), false},
        {0, 0, 0, "", true},
    };
    for (const Case& c : cases) {
        // WEP is offered under authentication 0, while encryptions 2 and 3 go with the
        // authentication of the same number. Another pairing would not keep the encryption under
        // test in the menu.
        useEncryption(c.encryption == 1 ? 0 : c.encryption, c.encryption);
        printer.prnNet42.WEPLen = static_cast<std::uint8_t>(c.length);
        printer.prnNet42.WEPFormat = static_cast<std::uint8_t>(c.format);
        open();
        // The keys are typed after the fill, which would overwrite them. The field not in use
        // stays empty and must not fail the check.
        wpa.value = c.encryption >= 2 ? c.key : "";
        wepKey.value = c.encryption == 1 ? c.key : "";
        wpa.focused = wepKey.focused = 0;
        EXPECT_EQ(tab.check(), c.sent ? CheckResult::Send : CheckResult::FormatError) << c.key;
        const int focused = c.encryption >= 2 ? wpa.focused : wepKey.focused;
        // A refused key puts the focus once on the field at fault; an accepted one moves no focus.
        EXPECT_EQ(focused, c.sent ? 0 : 1) << c.key;
    }
}

TEST_F(WirelessTabTest, TheWPSRowHoldsApplyAndLeavingItGivesBackWhatItTook) {
    open();
    EXPECT_FALSE(tab.holdsApply());
    // Stands for an edit made before the user turns to the WPS row, so there is an enabled Apply
    // to take away and later give back.
    apply = true;
    connectMethod.row = 1;
    tab.CofigurationMethodChanged();
    EXPECT_TRUE(tab.holdsApply());
    EXPECT_FALSE(apply);
    EXPECT_FALSE(setSSID.enabled);
    EXPECT_TRUE(wpsMethod.enabled);
    EXPECT_TRUE(connect.enabled);  // push button
    EXPECT_FALSE(pin.enabled);
    connectMethod.row = 0;
    tab.CofigurationMethodChanged();
    EXPECT_TRUE(apply);
    EXPECT_FALSE(highlighted);
    EXPECT_TRUE(setSSID.enabled);
    EXPECT_FALSE(connect.enabled);

    // With Apply already off it stays off.
    apply = false;
    // The second round shows that leaving the row restores the state Apply had on entry; simply
    // turning it on would pass the first round but fail here.
    connectMethod.row = 1;
    tab.CofigurationMethodChanged();
    connectMethod.row = 0;
    tab.CofigurationMethodChanged();
    EXPECT_FALSE(apply);
}

TEST_F(WirelessTabTest, ThePINMethodEnablesThePINAndItsButtonInsteadOfConnect) {
    // The record itself can open the tab on the WPS row, without the row handler being called
    // first.
    printer.prnNet41.ConfigMethod = 1;
    open();
    EXPECT_EQ(connectMethod.row, 1);
    wpsMethod.row = 1;
    tab.WPSMethodChanged();
    EXPECT_TRUE(pin.enabled);
    EXPECT_TRUE(getPIN.enabled);
    EXPECT_FALSE(connect.enabled);
    wpsMethod.row = 0;
    tab.WPSMethodChanged();
    EXPECT_FALSE(pin.enabled);
    EXPECT_TRUE(connect.enabled);
}

}  // namespace
