// The device URI parse, rule by rule.

#include <gtest/gtest.h>

#include <string>

#include "DeviceURI.h"

namespace {

using namespace lumetor::zentrel;

struct URICase {
    std::string text;
    DeviceURIStatus status;
    LinkKind kind;
    uint16_t vendor = 0;
    uint16_t product = 0;
    std::string serial = "";
    std::string address = "";
    std::string scope = "";
};

constexpr auto Ok = DeviceURIStatus::Ok;
constexpr auto Refused = DeviceURIStatus::Refused;
constexpr auto File = DeviceURIStatus::NamesAFile;
constexpr auto USB = LinkKind::USB;
constexpr auto Net = LinkKind::Network;

URICase usb(std::string text, uint16_t vendor, uint16_t product, std::string serial) {
    return {std::move(text), Ok, USB, vendor, product, std::move(serial)};
}
URICase net(std::string text, std::string address, std::string scope = "") {
    return {std::move(text), Ok, Net, 0, 0, "", std::move(address), std::move(scope)};
}
URICase refused(std::string text, LinkKind kind, DeviceURIStatus status = Refused) {
    return {std::move(text), status, kind};
}

TEST(DeviceURITest, ParsesEachFormInTheRulesOrder) {
    const std::string serial63(63, 'S');
    const std::string host255(255, '1');
    const URICase cases[] = {
        // USB: decimal ids after the first "usb:", cut to 16 bits; serial to the end.
        usb("usb:1234,5678,E123456", 1234, 5678, "E123456"),
        usb("usb:70000,1,X", 4464, 1, "X"),
        usb("usb:,,S", 0, 0, "S"),
        usb("usb:12ab,34,S", 12, 34, "S"),
        usb("usb:1,2,", 1, 2, ""),
        usb("usb:1,2,serial,with,commas", 1, 2, "serial,with,commas"),
        usb("xusb:1,2,S", 1, 2, "S"),
        usb("usb:1,2," + serial63, 1, 2, serial63),
        refused("usb:1,2," + serial63 + "T", USB),  // a cut serial could match another printer
        refused("usb:1234", USB),
        refused("usb:1,2", USB),
        refused("lpd://usbhost", USB),  // "usb" anywhere makes it USB, but it has no "usb:"
        // "file" anywhere is refused, after the kind is set.
        refused("file:///tmp/x", Net, File),
        refused("lpd://fileserver", Net, File),
        refused("usb:1,2,file", USB, File),
        // Plain URLs: the numeric host; scheme, user, port and path ignored.
        net("lpd://192.168.1.20", "192.168.1.20"),
        net("lpd://192.168.1.20:515/queue", "192.168.1.20"),
        net("ipp://user@10.0.0.1/printers/x", "10.0.0.1"),
        net("lpd://[2001:db8::5]", "2001:db8::5"),
        net("socket://[2001:db8::5]:9100", "2001:db8::5"),
        net("lpd://printer.local", "printer.local"),  // not resolved here; the probe fails later
        net("lpd://" + host255, host255),
        refused("lpd://" + host255 + "1", Net),
        refused("lpd://", Net),
        refused("lpd://:515", Net),
        refused("lpd://[2001:db8::5", Net),
        refused("192.168.1.20", Net),
        // Scoped IPv6: the whole interface name up to "]".
        net("lpd://[fe80::1:2:3:4%en0]", "fe80::1:2:3:4", "en0"),
        net("lpd://[fe80::1:2:3:4%en12]", "fe80::1:2:3:4", "en12"),
        net("lpd://[fe80::1%enp3s0]:631/ipp", "fe80::1", "enp3s0"),
        net("lpd://[fe80::1%abcdefghijklmno]", "fe80::1", "abcdefghijklmno"),
        refused("lpd://[fe80::1%abcdefghijklmnop]", Net),  // longer than an interface name can be
        refused("lpd://fe80::1%eth0", Net),                // no "["
        refused("lpd://[fe80::1%eth0", Net),               // no "]"
        refused("lpd://[%eth0]", Net),
        refused("lpd://[fe80::1%]", Net),
        refused("lpd://%eth0[fe80::1]", Net),
    };
    for (const URICase& c : cases) {
        SCOPED_TRACE(c.text);
        auto uri = parseDeviceURI(c.text.c_str());
        EXPECT_EQ(uri.status, c.status);
        EXPECT_EQ(uri.kind, c.kind);
        if (c.status != Ok) continue;
        EXPECT_EQ(uri.vendorID, c.vendor);
        EXPECT_EQ(uri.productID, c.product);
        EXPECT_EQ(std::string(uri.serial), c.serial);
        EXPECT_EQ(std::string(uri.address), c.address);
        EXPECT_EQ(std::string(uri.scope), c.scope);
    }
}

}  // namespace
