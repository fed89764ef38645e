// One golden record per settings builder, from small fixtures whose values
// were worked out by hand.

#include <gtest/gtest.h>

#include <string>

#include "RecordText.h"
#include "SettingRecordBuilders.h"

using lumetor::record::PrintSettingInfo;
using lumetor::record::setRecordText;

namespace lumetor::builders {

namespace {

// Turns a refused record into a text no builder produces, so the comparison in the test fails
// readably instead of reading an empty optional.
std::string built(const BuiltRecord& record) {
    EXPECT_TRUE(record.has_value());
    return record.value_or("<refused>");
}

// The framework makes a new fixture for each test, so a test starts from a record of zeros. A
// field it does not set is an empty text or the code 0, and the expected rows below rely on that.
class TabRecords : public ::testing::Test {
protected:
    PrintSettingInfo info{};
};

}  // namespace

// A code without a word, such as size 2 or type 16, keeps its row and sends an empty value. The
// number of rows therefore depends on the custom sizes alone, not on whether the codes are known.
// The expected text is one concatenation, so it fixes the order of the rows as well as their
// words.
TEST_F(TabRecords, PaperInputWithoutCustomSizesHasNineEntries) {
    info.NormalUse.Tray1PaperSize = 9;
    info.NormalUse.Tray1Type = 1;
    info.NormalUse.Tray2PaperSize = 2;  // no word
    info.NormalUse.Tray2Type = 16;      // no word
    info.NormalUse.BypassTrayPaperSize = 86;
    info.NormalUse.BypassType = 254;
    info.prnInput.Tray1Horizontalmm = 2100;  // not sent without a custom size
    info.prnInput.TrayPriority = 3;
    info.prnInput.BypassSetting = 2;
    info.prnInput.SizeDetectError = 1;
    EXPECT_EQ(built(BuildSetPaperInput(info)), entry("INTRAY1SIZE", "A4") + entry("MEDIATYPETRAY1", "PLAIN") +
                                                   entry("INTRAY2SIZE", "") + entry("MEDIATYPETRAY2", "") +
                                                   entry("INTRAYMSIZE", "YOH0ENV") + entry("MEDIATYPEBP", "ANYTYPE") +
                                                   entry("PRIORITYTRAY", "BYPASSTRAY") +
                                                   entry("BYPASSSETTING", "CUSTOM") + entry("SIZEDETECTERROR", "ON"));
}

// Size 255 on a tray adds three rows, its unit, width and length, so two custom trays give 9 + 6 =
// 15. The added rows stand between the media types and the tray priority.
TEST_F(TabRecords, PaperInputWithBothCustomSizesHasFifteenEntries) {
    info.NormalUse.Tray1PaperSize = 255;
    info.NormalUse.BypassTrayPaperSize = 255;
    info.prnInput.Tray1CustomUnit = 1;
    info.prnInput.Tray1Horizontalmm = 2100;
    info.prnInput.Tray1Verticalmm = 2970;
    // Set although tray 1 is in millimetres: only the pair of the chosen unit is sent, so 850 must
    // not appear for this tray. MPHorizontalmm plays the same part for the bypass tray.
    info.prnInput.Tray1Widthinch = 850;
    info.prnInput.MPTCustomUnit = 2;  // anything but 1 is inches
    info.prnInput.MPHorizontalmm = 1;
    info.prnInput.BPWidthinch = 850;
    info.prnInput.BPLengthinch = 1400;
    info.prnInput.TrayPriority = 0;  // no word
    info.prnInput.SizeDetectError = 0;
    EXPECT_EQ(built(BuildSetPaperInput(info)),
              entry("INTRAY1SIZE", "CUSTOM") + entry("MEDIATYPETRAY1", "") + entry("INTRAY2SIZE", "") +
                  entry("MEDIATYPETRAY2", "") + entry("INTRAYMSIZE", "CUSTOM") + entry("MEDIATYPEBP", "") +
                  entry("TRAY1CUSTOMSIZEUNIT", "MM") + entry("TRAY1CUSTOMWIDTHMM", "2100") +
                  entry("TRAY1CUSTOMLENGTHMM", "2970") + entry("BPTRAYCUSTOMSIZEUNIT", "INCH") +
                  entry("BPTRAYCUSTOMWIDTHINCH", "850") + entry("BPTRAYCUSTOMLENGTHINCH", "1400") +
                  entry("PRIORITYTRAY", "") + entry("BYPASSSETTING", "MACHINE") + entry("SIZEDETECTERROR", "OFF"));
}

// The fields hold unsigned bytes that are sent as two's complement values: 0xF1 is 241, and 241 -
// 256 = -15. 0x80 and 0x7F are the two ends of the range, -128 and 127, and 0xF6 gives -10.
TEST_F(TabRecords, RegistrationOffsetsAreSignedBytes) {
    info.prnInput.Tray1HorizonReg = 0xF1;
    info.prnInput.Tray1VerticalReg = 3;
    info.prnInput.tray2HorizonReg = 0x80;
    info.prnInput.tray2VerticalReg = 0x7F;
    info.prnInput.BypassHorizonReg = 0xFF;
    info.prnInput.BypassVerticalReg = 0;
    info.prnInput.duplexHorizonReg = 10;
    info.prnInput.duplexVerticalReg = 0xF6;
    EXPECT_EQ(built(BuildSetRegistration(info)),
              entry("POSITIONREGTRAY1HORIZ", "-15") + entry("POSITIONREGTRAY1VERT", "3") +
                  entry("POSITIONREGTRAY2HORIZ", "-128") + entry("POSITIONREGTRAY2VERT", "127") +
                  entry("POSITIONREGBYPASSTRAYHORIZ", "-1") + entry("POSITIONREGBYPASSTRAYVERT", "0") +
                  entry("POSITIONREGDTRAYHORIZ", "10") + entry("POSITIONREGDTRAYVERT", "-10"));
}

// The record draws on prnSystem, prnNet19 and NormalUse, and its rows follow an order of their own
// rather than that of the fields.
TEST_F(TabRecords, System) {
    info.prnSystem.bAutoContinue = 1;
    setRecordText(info.prnNet19.MachineComment, "Second floor");
    info.prnSystem.wCopies = 999;
    info.prnSystem.bA4LetterOverride = 0;
    info.prnSystem.bTwoSidedPrint = 2;
    info.prnSystem.bBlankPagePrint = 3;  // no word
    info.prnSystem.bLowPowerMode = 1;
    // The power-save mode and its timer are separate rows: 1 becomes the word 30S, while the 240
    // below is sent as a plain number.
    info.prnSystem.bEnergySaveSetting = 1;
    info.prnSystem.EnergySaveTime = 240;
    info.prnSystem.bPrintErrorPage = 0;
    info.prnSystem.LanguageSetting = 22;
    info.prnNet19.LowHumidity = 1;
    // A signed byte like the registration offsets: 0xFD is 253, and 253 - 256 = -3.
    info.prnNet19.ImageDensity = 0xFD;
    info.prnSystem.bAccessCode = 1;
    info.NormalUse.TonerEndSettingMode = 1;
    EXPECT_EQ(built(BuildSetSystem(info)),
              entry("AUTOCONTINUE", "ON") + entry("MACHINECOMMENT", "Second floor") + entry("COPIES", "999") +
                  entry("SUBPAPER", "OFF") + entry("2SIDEDPRINT", "LONGEDGE") + entry("BLANKPAGES", "") +
                  entry("LOWPOWERSTANDBY", "ON") + entry("POWERSAVE", "30S") + entry("POWERSAVETIMER", "240") +
                  entry("PRINTPSERR", "OFF") + entry("LANGUAGE", "KAZAKH") + entry("LOWHUMIDITY", "ON") +
                  entry("ADJUSTIMAGEDENSITY", "-3") + entry("ACCESSCODE", "ON") +
                  entry("TONERENDSETTING", "STOPPRINTING"));
}

// Codes 1 and 22 are the outermost ones with a word in these tests, ENGLISH and KAZAKH. The loop
// takes the neighbours 0 and 23 on either side, and 255 as the largest byte.
TEST_F(TabRecords, LanguageOutsideTheTableIsEmpty) {
    for (std::uint8_t code : {0, 23, 255}) {
        info.prnSystem.LanguageSetting = code;
        // The tag of the next entry is part of the search, which proves that nothing stands
        // between the zero length and the following row.
        EXPECT_NE(built(BuildSetSystem(info)).find(entry("LANGUAGE", "") + "@KMZ_SET"), std::string::npos) << int(code);
    }
    info.prnSystem.LanguageSetting = 1;
    EXPECT_NE(built(BuildSetSystem(info)).find(entry("LANGUAGE", "ENGLISH")), std::string::npos);
}

// Written out by hand instead of through entry(), so the lengths 015 and 008 are checked without
// the help of the test's own framing function. The code must arrive with all eight characters.
TEST_F(TabRecords, AdministratorAccessCodeOfAFullField) {
    setRecordText(info.prnNet2.AdminAccessCode, "12345678");
    EXPECT_EQ(built(BuildSetAdminAccessCode(info)), "@KMZ_SET015ADMINACCESSCODE00812345678");
}

// Row names are compared letter for letter, including IPV6ACTIVIVATED and IPV6MANAULPRIMARYDNS, so
// a name changed in the builder or here alone breaks the match. The secondary DNS server is left
// unset and still has its row, with an empty value.
TEST_F(TabRecords, IPv6) {
    info.prnNet36.IPV6DHCP = 0;
    info.prnNet36.IPV6 = 1;
    info.prnNet36.IPv6DNSMethod = 1;
    info.prnNet36.PrefixLength = 64;
    setRecordText(info.prnNet31.ManualAddress, "fd00::10");
    setRecordText(info.prnNet32.Gateway, "fd00::1");
    setRecordText(info.prnNet37.IPv6PrimaryDNSServerManual, "fd00::53");
    setRecordText(info.prnNet39.IPv6DomainNameManual, "example.test");
    EXPECT_EQ(built(BuildSetIPv6(info)),
              entry("IPV6DHCP", "OFF") + entry("IPV6ACTIVIVATED", "ON") + entry("IPV6DNSMETHOD", "AUTO") +
                  entry("PREFIXLENGTH", "64") + entry("MANUALADDRESS", "fd00::10") + entry("IPV6GATEWAY", "fd00::1") +
                  entry("IPV6MANAULPRIMARYDNS", "fd00::53") + entry("IPV6MANUALSECONDARYDNS", "") +
                  entry("IPV6MANUALDOMAINNAME", "example.test"));
}

TEST_F(TabRecords, Network1) {
    info.prnNet1.bDHCP = 1;
    info.prnNet4.USBSerialNo = 0;
    info.prnNet2.bWifi = 1;
    setRecordText(info.prnNet44.WiFiDirectSSID, "direct");
    setRecordText(info.prnNet23.WifiDirectPassword, "pa55word");
    info.prnNet44.WiFiDirectType = 3;
    const std::uint8_t ip[4] = {192, 0, 2, 17}, mask[4] = {255, 255, 255, 0}, gw[4] = {192, 0, 2, 1},
                       dns[4] = {0, 0, 0, 0};
    std::copy(std::begin(ip), std::end(ip), info.prnNet3.IPAddress1);
    std::copy(std::begin(mask), std::end(mask), info.prnNet3.SubnetMask1);
    std::copy(std::begin(gw), std::end(gw), info.prnNet3.GateWayAddr1);
    std::copy(std::begin(dns), std::end(dns), info.prnNet3.DNSHostName1);
    setRecordText(info.prnNet4.DNSDomainName1, "lan");
    info.prnNet4.DNSMethod = 0;
    info.prnNet2.EthernetSpeed = 4;
    // The largest 16-bit value has to come out as 65535; read as signed it would be -1.
    info.prnNet2.USBIOTimeOut = 65535;
    info.prnNet2.NETIOTimeOut = 90;
    EXPECT_EQ(built(BuildSetNetwork1(info)),
              entry("DHCP", "ON") + entry("USBSERFLAG", "OFF") + entry("WIFIACTIVATED", "ON") +
                  entry("WIFIDIRECTSSID", "direct") + entry("WIFIDIRECTPASSWORD", "pa55word") +
                  entry("WIFITYPE", "5GHZ") + entry("IPADDR", "192.0.2.17") + entry("SUBNETMASK", "255.255.255.0") +
                  entry("GATEWAYADDR", "192.0.2.1") + entry("DNSSERVERIP", "0.0.0.0") + entry("DNSDOMAINNAME", "lan") +
                  entry("DNSSET", "MANUAL") + entry("ETHERNETSPEED", "100MFULL") + entry("USBTIMEOUT", "65535") +
                  entry("NETWORKTIMEOUT", "90"));
    // Code 0 has a word of its own here, unlike the fields where 0 leaves the value empty.
    info.prnNet44.WiFiDirectType = 0;
    EXPECT_NE(built(BuildSetNetwork1(info)).find(entry("WIFITYPE", "24GHZ")), std::string::npos);
}

// Long texts are split over two blocks, and the second piece counts only when the first is filled
// to its width. The server name has 50 + 12 = 62 characters and the administrator's address 22 +
// 12 = 34, while the short manager address stands alone.
TEST_F(TabRecords, Network2JoinsOnlyAfterAFullFirstPiece) {
    const std::string server50(50, 's');
    setRecordText(info.prnNet22.SMTPServerName, server50);
    setRecordText(info.prnNet23.SMTPServerName, "tail.example");
    setRecordText(info.prnNet6.SNMPCmName, "community");
    setRecordText(info.prnNet5.ManagerIPAddr1, "192.0.2.9");  // short: the rest is ignored
    setRecordText(info.prnNet16.ManagerIPAddr2, "ignored");
    setRecordText(info.prnNet6.SMTPusrName, "mailer");
    setRecordText(info.prnNet7.SMTPpassWord, "s3cret");
    const std::string mail22 = "administrator.mail.xy@";  // 22 characters, fills the first piece
    // Guards the fixture itself: with one character fewer the first piece would not be full, and
    // the expected join would no longer apply.
    ASSERT_EQ(mail22.size(), 22u);
    setRecordText(info.prnNet3.SMTPEmailAddress, mail22);
    setRecordText(info.prnNet17.SMTPEmailAddress, "example.test");
    info.prnNet36.IPSecActivated = 0;
    info.prnNet3.SMTPAuthentication = 2;
    info.prnNet3.PortNumber = 587;
    EXPECT_EQ(built(BuildSetNetwork2(info)),
              entry("SMTPSERVERADDR", server50 + "tail.example") + entry("SNMPCMMNAME", "community") +
                  entry("SNMPIPADDR", "192.0.2.9") + entry("SMTPUSERNAME", "mailer") + entry("SMTPPASSWORD", "s3cret") +
                  entry("SMTPADMINEMALADDR", mail22 + "example.test") + entry("IPSECACTIVATED", "OFF") +
                  entry("SMTPAUTH", "POPBEFORESMTP") + entry("SMTPPORTNO", "587"));
}

// Alert addresses follow another rule than the other split texts: the second piece is appended
// whatever the length of the first. So 12 characters plus "test" give one address, and an empty
// first piece leaves the second as the whole address.
TEST_F(TabRecords, Network3AppendsAlertAddressesAndSendsTheEventBits) {
    setRecordText(info.prnNet8.DisplayName1, "Ops");
    setRecordText(info.prnNet8.AlertEmail1, "ops@example.");  // 12 characters
    setRecordText(info.prnNet10.AlertEmail1, "test");
    setRecordText(info.prnNet9.AlertEmail2, "");
    setRecordText(info.prnNet11.AlertEmail2, "late@example.test");
    // 0x24 is 4 + 32, so exactly the low toner and jam rows of the first address are ON.
    info.prnNet8.flags5 = 0x24;  // low toner (bit 2) and jammed (bit 5)
    // Six rows are sent for the eight bits set here; the other two bits add nothing to the record.
    info.prnNet9.flags5 = 0xFF;
    EXPECT_EQ(built(BuildSetNetwork3(info)),
              entry("EMAIL1NAME", "Ops") + entry("EMAIL1ADDRESS", "ops@example.test") + entry("EMAIL2NAME", "") +
                  entry("EMAIL2ADDRESS", "late@example.test") + entry("EMAIL1LOWTONER", "ON") +
                  entry("EMAIL1NOTONER", "OFF") + entry("EMAIL1NOPAPER", "OFF") + entry("EMAIL1JAM", "ON") +
                  entry("EMAIL1DOOROPEN", "OFF") + entry("EMAIL1SC", "OFF") + entry("EMAIL2LOWTONER", "ON") +
                  entry("EMAIL2NOTONER", "ON") + entry("EMAIL2NOPAPER", "ON") + entry("EMAIL2JAM", "ON") +
                  entry("EMAIL2DOOROPEN", "ON") + entry("EMAIL2SC", "ON"));
}

// With ConfigMethod 0 the record ends at the method row. The PIN is filled in to show that a
// stored value is not sent in manual mode.
TEST_F(TabRecords, WirelessManualCarriesNoWpsRows) {
    setRecordText(info.prnNet41.SSID, "office");
    info.prnNet41.CommuniMode = 1;
    info.prnNet41.Channel = 11;
    info.prnNet41.Authentication = 2;
    info.prnNet41.Encryption = 2;
    // The three pieces are 22, 40 and 2 characters long. The first two are full, so the passphrase
    // runs on to 64 characters.
    const std::string first22 = "abcdefghijklmnopqrstuv";
    setRecordText(info.prnNet41.WPAPass1, first22);
    setRecordText(info.prnNet42.WPAPass2, "0123456789012345678901234567890123456789");  // full 40
    setRecordText(info.prnNet42.WPAPass3, "XY");
    info.prnNet42.WEPLen = 1;
    // The key number is stored from zero and sent from one, so 3 becomes #4.
    info.prnNet42.WEPID = 3;
    info.prnNet42.WEPFormat = 0;
    setRecordText(info.prnNet43.WEPKey, "0a1b2c3d4e");
    info.prnNet41.ConfigMethod = 0;
    setRecordText(info.prnNet44.PINCode, "12345670");
    const std::string passphrase = first22 + "0123456789012345678901234567890123456789" + "XY";
    EXPECT_EQ(built(BuildSetWireless(info)),
              entry("SSIDSET", "office") + entry("COMMUNIMODESET", "AD-HOC") + entry("CHANNELSET", "11") +
                  entry("AUTHENTICATION", "WPA2-PSK") + entry("ENCRYPTION", "AES") + entry("WPAPASS", passphrase) +
                  entry("WEPKEYLEN", "128BITS") + entry("WEPKEYID", "#4") + entry("WEPFORMAT", "HEX") +
                  entry("WEPKEY", "0a1b2c3d4e") + entry("CONFIGMETHOD", "MANUAL"));
    // The separate WPS record follows the same rule and shrinks to the one method row.
    EXPECT_EQ(built(BuildSetWPS(info)), entry("CONFIGMETHOD", "MANUAL"));
}

// The first passphrase piece is shorter than 22 characters, so the second must not be joined to
// it.
TEST_F(TabRecords, WirelessWithWpsEndsWithPinAndMethod) {
    setRecordText(info.prnNet41.WPAPass1, "short pass");  // 10 characters end the value
    setRecordText(info.prnNet42.WPAPass2, "never sent");
    info.prnNet41.ConfigMethod = 1;
    info.prnNet42.WPSMethod = 1;
    setRecordText(info.prnNet44.PINCode, "12345670");
    const std::string wps =
        entry("CONFIGMETHOD", "WPS") + entry("PINCODE", "12345670") + entry("WPSMETHOD", "ENROLLEE");
    const std::string wireless = built(BuildSetWireless(info));
    EXPECT_NE(wireless.find(entry("WPAPASS", "short pass")), std::string::npos);
    // Compares the tail only, which shows that the wireless record closes with the same three
    // rows, in the same order, that BuildSetWPS sends on its own.
    EXPECT_EQ(wireless.substr(wireless.size() - wps.size()), wps);
    EXPECT_EQ(built(BuildSetWPS(info)), wps);
}

TEST_F(TabRecords, PrinterPcl) {
    info.prnNet7.Orientation = 1;
    info.prnNet7.FormLines = 64;
    info.prnNet7.FontNumber = 4099;
    // The size is stored in quarter points and sent with two decimals: 18 / 4 = 4.50, with a space
    // in front to make five characters. The pitch of 44 is sent as it is.
    info.prnNet7.FontSize = 18;
    info.prnNet7.FontPitch = 44;
    info.prnNet7.SymbolSet = 41;
    info.prnNet7.CourierFont = 0;
    info.prnNet7.bExtA4width = 1;
    info.prnNet7.bAppendCR2LF = 0;
    EXPECT_EQ(built(BuildSetPrinterPCL(info)),
              entry("ORIENTATION", "LANDSCAPE") + entry("FORMLINES", "64") + entry("FONTNUMBER", "4099") +
                  entry("PTSIZE", " 4.50") + entry("PITCH", "44") + entry("SYMSET", "ITCZD") + entry("COURIER", "") +
                  entry("WIDEA4", "ON") + entry("CRTOLF", "OFF"));
    // The other end of the font sizes: 3999 / 4 = 999.75 takes six characters, so five is a least
    // width and not a limit.
    info.prnNet7.FontSize = 3999;
    // One past the 41 used above, and already without a word, so the row stays and its value is
    // empty.
    info.prnNet7.SymbolSet = 42;
    info.prnNet7.CourierFont = 2;
    const std::string record = built(BuildSetPrinterPCL(info));
    EXPECT_NE(record.find(entry("PTSIZE", "999.75")), std::string::npos);
    EXPECT_NE(record.find(entry("SYMSET", "")), std::string::npos);
    EXPECT_NE(record.find(entry("COURIER", "DARK")), std::string::npos);
}

// Each host piece depends on the one before it. The first has 52 characters and is full, so the
// second is added, for 52 + 13 = 65 in total. The second is not full, so the third stays out.
TEST_F(TabRecords, RemoteProxyJoinsTheHostPieces) {
    info.prnNet58.proxyEnable = 1;
    const std::string host52(52, 'h');
    setRecordText(info.prnNet56.proxyHost1, host52);
    setRecordText(info.prnNet57.proxyHost2, "proxy.example");
    setRecordText(info.prnNet58.proxyHost3, "never sent");
    setRecordText(info.prnNet45.HTTPAutUser, "user");
    setRecordText(info.prnNet49.HTTPAutPass, "pass");
    info.prnNet58.portNo = 8080;
    setRecordText(info.prnNet47.INstalID, "ID-1");
    EXPECT_EQ(built(BuildSetRemoteProxy(info)), entry("HTTPPROXYUSE", "ENABLE") +
                                                    entry("HTTPPROXYHOST", host52 + "proxy.example") +
                                                    entry("HTTPPROXAUTUSR", "user") + entry("HTTPPROXAUTPASS", "pass") +
                                                    entry("HTTPPROXPORTNO", "8080") + entry("INSTLID", "ID-1"));
    // Only 1 is shown to enable the proxy; 2 gives DISABLE. Position 0 also fixes this row as the
    // first of the record.
    info.prnNet58.proxyEnable = 2;
    EXPECT_EQ(built(BuildSetRemoteProxy(info)).find(entry("HTTPPROXYUSE", "DISABLE")), 0u);
}

// The pieces of a split text count only while every piece before them is full
// (the alert addresses, which append whatever the first length, are above).
TEST_F(TabRecords, AShortFirstPieceEndsEveryJoinedValue) {
    setRecordText(info.prnNet22.SMTPServerName, "mail.example");
    setRecordText(info.prnNet23.SMTPServerName, "stale");
    setRecordText(info.prnNet3.SMTPEmailAddress, "admin@example");
    setRecordText(info.prnNet17.SMTPEmailAddress, "stale");
    setRecordText(info.prnNet5.ManagerIPAddr1, "192.0.2.9");
    setRecordText(info.prnNet16.ManagerIPAddr2, "stale");
    setRecordText(info.prnNet41.WPAPass1, "pass");
    // The second and third passphrase pieces are full here, yet they must stay out, because the
    // first one already ended the value.
    setRecordText(info.prnNet42.WPAPass2, std::string(40, 'p'));
    setRecordText(info.prnNet42.WPAPass3, "pp");
    setRecordText(info.prnNet56.proxyHost1, "proxy.example");
    setRecordText(info.prnNet57.proxyHost2, "stale");
    setRecordText(info.prnNet58.proxyHost3, "stale");
    const std::string network2 = built(BuildSetNetwork2(info));
    const std::string wireless = built(BuildSetWireless(info));
    const std::string remote = built(BuildSetRemoteProxy(info));
    // The first member is a reference, so the three records above must be named variables that
    // live as long as this table; temporaries would be gone before the loop.
    const std::pair<const std::string&, std::string> cases[] = {
        {network2, entry("SMTPSERVERADDR", "mail.example")}, {network2, entry("SMTPADMINEMALADDR", "admin@example")},
        {network2, entry("SNMPIPADDR", "192.0.2.9")},        {wireless, entry("WPAPASS", "pass")},
        {remote, entry("HTTPPROXYHOST", "proxy.example")},
    };
    for (const auto& [record, expected] : cases) {
        // The entry carries its length, so a longer joined value cannot match by its beginning:
        // "mail.example" is framed with 012, while with "stale" added it would be framed with 017.
        EXPECT_NE(record.find(expected), std::string::npos) << expected;
    }
}

}  // namespace lumetor::builders
