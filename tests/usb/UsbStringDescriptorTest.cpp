// String descriptors, device URIs and the URI helpers.
#include <gtest/gtest.h>

#include <cstring>

#include "CapturedDebugLog.h"
#include "FakeUsbPrinter.h"
#include "USBSpecRef.h"
#include "UsbSupport.h"

using namespace usbtest;

namespace {

// The bytes are a raw descriptor: its length, the type 3, then two bytes per character with the
// low byte first.
struct DecodeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class UsbDescriptorDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(UsbDescriptorDecoding, KeepsTheLowByteOfEachUnitWithinLengthAndBytesReceived) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(lumetor::zentrel::usb::decodeStringDescriptor(c.bytes.data(), c.bytes.size()), c.text);
}

// Decoding stops at the smaller of the length byte and the bytes received: a length of 40 with six
// bytes present gives "AB", and a length of 4 with the same six gives "A". With length 5 the last
// unit has only its low byte, which is still kept. For U+4E2D the high byte 4E is dropped and 2D,
// a hyphen, remains.
INSTANTIATE_TEST_SUITE_P(
    Usb, UsbDescriptorDecoding,
    ::testing::Values(DecodeCase{"Plain", stringDescriptor(u"AB12"), "AB12"}, DecodeCase{"NoCharacters", {2, 3}, ""},
                      DecodeCase{"OddLengthByteKeepsTheLastLowByte", {5, 3, 'A', 0, 'B'}, "AB"},
                      DecodeCase{"LengthByteBeyondTheBytesReceived", {40, 3, 'A', 0, 'B', 0}, "AB"},
                      DecodeCase{"LengthByteShorterThanTheBytesReceived", {4, 3, 'A', 0, 'B', 0}, "A"},
                      DecodeCase{"NonAsciiUnitsKeepTheirLowByte", stringDescriptor(u"\u00e9\u4e2dZ"),
                                 std::string("\xe9\x2dZ")}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Tests add a printer and open it in one step through open(). TearDown closes the driver while
// bus_ is still alive, since the members are destroyed only after it has run.
class UsbDeviceStringsTest : public ::testing::Test {
protected:
    void SetUp() override { clearCapturedLog(); }
    void TearDown() override { USB_CloseDriver(); }

    // The device must be on the bus before the driver looks for it. The result is null if the open
    // fails. The bus owns the printer, and printer_ points to the one added last.
    libusb_device_handle* open(FakePrinterDescription description, const char* serial = "E123") {
        printer_ = &bus_.add(description);
        if (USB_OpenDriver(description.vendorID, description.productID, serial) != 1) return nullptr;
        return g_USBSpecRef->device;
    }

    FakeUsbBus bus_;
    FakeUsbPrinter* printer_ = nullptr;
};

TEST_F(UsbDeviceStringsTest, FetchHonoursTheCapacityAndReportsFailures) {
    FakePrinterDescription description = fakePrinterDescription(1234, 5678, "ACME", "ACME Laser 1", "E123");
    std::string longName(100, 'x');
    // 100 characters make a descriptor of 202 bytes, which still fits the one-byte length field
    // and the 255 bytes asked for.
    description.strings[4] = stringDescriptor(std::u16string(longName.begin(), longName.end()));
    description.strings[5] = {2, 3};
    // Length 9 is the header, three whole characters and the low byte of a fourth.
    description.strings[6] = {9, 3, 'O', 0, 'd', 0, 'd', 0, '!'};
    libusb_device_handle* device = open(description);
    ASSERT_NE(device, nullptr);

    char wide[128] = {};
    EXPECT_EQ(FetchStringDescriptorWithIndex(device, wide, sizeof wide, 4), 1);
    EXPECT_EQ(std::string(wide), longName);
    char narrow[16];
    // The filler makes a missing terminator visible: 16 bytes must hold 15 characters and a zero.
    std::memset(narrow, '#', sizeof narrow);
    EXPECT_EQ(FetchStringDescriptorWithIndex(device, narrow, sizeof narrow, 4), 1);
    EXPECT_EQ(std::string(narrow), std::string(15, 'x'));

    char text[64] = {};
    // A descriptor with a header but no characters counts as a failure.
    EXPECT_EQ(FetchStringDescriptorWithIndex(device, text, sizeof text, 5), 0);
    EXPECT_EQ(FetchStringDescriptorWithIndex(device, text, sizeof text, 6), 1);
    EXPECT_STREQ(text, "Odd!");
    // A string the device does not have: the request stalls.
    EXPECT_EQ(FetchStringDescriptorWithIndex(device, text, sizeof text, 9), 0);
    EXPECT_TRUE(logContains(" Fail to get DeviceRequest ["));
    // Neither the empty string nor the stall causes a pause, unlike a timeout.
    EXPECT_TRUE(bus_.sleepsMs().empty());

    // The last request is the one for string 9. In wValue the high byte 3 is the string type and
    // the low byte the index; wIndex 0x0409 is the language, US English.
    ControlRequest request = printer_->requests().back();
    EXPECT_EQ(request.bmRequestType, 0x80);
    EXPECT_EQ(request.bRequest, 6);
    EXPECT_EQ(request.wValue, 0x0309);
    EXPECT_EQ(request.wIndex, 0x0409);
    EXPECT_EQ(request.wLength, 255);
}

TEST_F(UsbDeviceStringsTest, DescriptorThatTimesOutAnswersMinusOneAfterAPause) {
    libusb_device_handle* device = open(fakePrinterDescription(1234, 5678, "ACME", "ACME Laser 1", "E123"));
    ASSERT_NE(device, nullptr);
    // Request 6 is GET_DESCRIPTOR. The reply is set after the open, so only later descriptor reads
    // go unanswered.
    printer_->setStandingReply(6, Reply::noAnswer());
    char text[64] = {};

    EXPECT_EQ(FetchStringDescriptorWithIndex(device, text, sizeof text, 2), -1);
    EXPECT_EQ(bus_.sleepsMs(), (std::vector<int>{200}));
    EXPECT_STREQ(text, "");
}

TEST_F(UsbDeviceStringsTest, SerialKeepsSixtyThreeCharacters) {
    std::string serial(80, 'S');
    libusb_device_handle* device =
        open(fakePrinterDescription(1234, 5678, "ACME", "ACME Laser 1", serial), serial.c_str());
    ASSERT_NE(device, nullptr);
    // The spare eight bytes hold filler, so a write past the capacity changes the byte checked at
    // the end.
    char text[USB_SERIAL_CAPACITY + 8];
    std::memset(text, '#', sizeof text);

    EXPECT_EQ(GetUSBSerialNumber(device, text), 1);
    EXPECT_EQ(std::string(text), std::string(63, 'S'));
    EXPECT_EQ(text[USB_SERIAL_CAPACITY], '#');
}

TEST_F(UsbDeviceStringsTest, DeviceUriLeavesTheMakerOutOfAProductThatStartsWithIt) {
    struct Case {
        const char* manufacturer;
        const char* product;
        const char* uri;
    };
    // The maker is removed only at the start of the product, together with the space after it. A
    // product equal to the maker leaves nothing between the slash and the query.
    const Case cases[] = {
        {"ACME", "ACME Laser 1", "usb://ACME/Laser 1?serial=E123"},
        {"ACME", "Laser ACME", "usb://ACME/Laser ACME?serial=E123"},
        {"ACME", "ACME", "usb://ACME/?serial=E123"},
    };
    uint16_t productID = 5678;
    for (const Case& c : cases) {
        // A product id of its own for each case, so that each open finds its device.
        libusb_device_handle* device =
            open(fakePrinterDescription(1234, productID++, c.manufacturer, c.product, "E123"));
        ASSERT_NE(device, nullptr);
        char uri[USB_DEVICE_URI_CAPACITY] = {};
        EXPECT_EQ(GetUSBDeviceURI(device, uri), 1);
        EXPECT_STREQ(uri, c.uri);
        // The driver is closed here so that the next round starts with no device open.
        USB_CloseDriver();
    }
}

TEST_F(UsbDeviceStringsTest, TargetDeviceIsFoundByItsSerialInTheDecodedUri) {
    EXPECT_EQ(isTargetDevice("usb://ACME/Laser%201?serial=E123"), 0);  // nothing open
    ASSERT_NE(open(fakePrinterDescription(1234, 5678, "ACME", "ACME Laser 1", "E123")), nullptr);
    // %45 is the letter E, so the serial matches only after the URI has been decoded.
    EXPECT_EQ(isTargetDevice("usb://ACME/Laser%201?serial=%45123"), 1);
    EXPECT_EQ(isTargetDevice("usb://ACME/Laser%201?serial=E999"), 0);
    EXPECT_EQ(isTargetDevice(nullptr), 0);
    EXPECT_TRUE(logContains("ZentrelModule:From cups uri: usb://ACME/Laser 1?serial=E123, len: 30\n"));
}

struct FilterCase {
    const char* source;
    size_t capacity;
    const char* decoded;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.source << " in " << c.capacity; }

class UsbUriFiltering : public ::testing::TestWithParam<FilterCase> {};

TEST_P(UsbUriFiltering, DecodesPercentEscapesWithinTheCapacity) {
    const FilterCase& c = GetParam();
    // Four bytes of filler follow the capacity, and the first of them must survive the call.
    std::vector<char> out(c.capacity + 4, '#');
    // A result cut to fit still answers 1, so the return value does not tell the caller about lost
    // characters.
    EXPECT_EQ(URIFilter(c.source, out.data(), c.capacity), 1);
    EXPECT_STREQ(out.data(), c.decoded);
    EXPECT_EQ(out[c.capacity], '#');
}

// Hex digits count in either case, and an escape that is incomplete or not hex is copied
// unchanged. The capacity limits the decoded text with its terminator: "%41%42%43" into 3 bytes
// gives "AB".
INSTANTIATE_TEST_SUITE_P(Usb, UsbUriFiltering,
                         ::testing::Values(FilterCase{"usb://A%20B", 64, "usb://A B"},
                                           FilterCase{"%41%4a%4A", 64, "AJJ"}, FilterCase{"end%4", 64, "end%4"},
                                           FilterCase{"end%", 64, "end%"}, FilterCase{"%zz%4g", 64, "%zz%4g"},
                                           FilterCase{"abcdefgh", 5, "abcd"}, FilterCase{"%41%42%43", 3, "AB"}));

TEST(UsbUriFilter, RefusesMissingBuffers) {
    char out[8];
    EXPECT_EQ(URIFilter(nullptr, out, sizeof out), 0);
    EXPECT_EQ(URIFilter("x", nullptr, 8), 0);
    // With a capacity of zero there is no room even for the terminator.
    EXPECT_EQ(URIFilter("x", out, 0), 0);
}

}  // namespace
