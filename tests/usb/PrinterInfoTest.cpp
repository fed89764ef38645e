// The USB printer list over fake printers, and its URI and model decisions.
#include <gtest/gtest.h>

#include <algorithm>

#include "CapturedDebugLog.h"
#include "FakeUsbPrinter.h"
#include "PrinterInfo.h"
#include "Utf8Text.h"

namespace lumetor::usb {

using namespace usbtest;

namespace {

// The request code under which replies are queued on a fake printer. Each string is read with it,
// so one queued reply answers one string read.
constexpr uint8_t kGetDescriptor = 6;

// Every test starts with an empty bus and a fresh PrinterInfo. The captured log is shared between
// tests and has to be cleared.
class UsbPrinterInfoTest : public ::testing::Test {
protected:
    void SetUp() override { clearCapturedLog(); }

    // The entries found, sorted: libusb's enumeration order is its own.
    std::vector<std::pair<std::string, std::string>> detect(const std::vector<std::string>& supported) {
        std::vector<std::pair<std::string, std::string>> found;
        for (const PrinterInfo::PrinterEntry& entry : info_.detectPrinters(supported)) {
            found.emplace_back(entry.printerName, entry.printerURI);
        }
        // Compares the names kept in the object with the returned entries, row by row. This has to
        // happen before the sort, which would break the match.
        EXPECT_EQ(info_.printerNames().size(), found.size());
        // Bounded by both sizes, because a failed expectation above does not stop the loop from
        // running.
        for (size_t i = 0; i < found.size() && i < info_.printerNames().size(); ++i) {
            EXPECT_EQ(info_.printerNames()[i], found[i].first);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Works out the expected index from the list itself, since the order of enumeration is not
    // fixed. Gives -1 for a missing name, as indexOfPrinter does.
    int32_t firstPositionOf(const std::string& name) {
        const std::vector<std::string>& names = info_.printerNames();
        auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
    }

    FakeUsbBus bus_;
    PrinterInfo info_;
};

using Entries = std::vector<std::pair<std::string, std::string>>;

// Two printers share ids and model and differ only in the serial, so both must be listed. The URI
// is built from vendor id, product id and serial, with the ids in decimal.
TEST_F(UsbPrinterInfoTest, ListsSupportedPrintersInEnumerationOrder) {
    bus_.add(fakePrinterDescription(1234, 565, "Orvan", "LM 525SFNw", "E123M456789"));
    bus_.add(fakePrinterDescription(1111, 2222, "Other", "Photo Printer", "P1"));
    bus_.add(fakePrinterDescription(1234, 565, "Orvan", "LM 525SFNw", "E999"));
    bus_.add(fakePrinterDescription(1234, 600, "Orvan", "LM 300", "X1"));

    EXPECT_EQ(detect({"LM 300", "LM 525SFNw"}), (Entries{{"LM 300", "usb:1234,600,X1"},
                                                         {"LM 525SFNw", "usb:1234,565,E123M456789"},
                                                         {"LM 525SFNw", "usb:1234,565,E999"}}));

    EXPECT_EQ(info_.indexOfPrinter("LM 525SFNw"), firstPositionOf("LM 525SFNw"));
    EXPECT_EQ(info_.indexOfPrinter("LM 300"), firstPositionOf("LM 300"));
    EXPECT_EQ(info_.indexOfPrinter("Photo Printer"), -1);
    for (int64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(info_.printerURIWithIndex(i), info_.printerInfoDicts()[i].printerURI);
        EXPECT_EQ(info_.printerNameWithIndex(i), info_.printerNames()[i]);
    }
    // Just below the range, just past the last of three entries, and a value that would turn into
    // -1 if cut to 32 bits. Each must give an empty result.
    for (int64_t outside : {int64_t{-1}, int64_t{3}, INT64_MAX}) {
        EXPECT_EQ(info_.printerURIWithIndex(outside), std::nullopt) << outside;
        EXPECT_EQ(info_.printerNameWithIndex(outside), std::nullopt) << outside;
    }

    // A second run starts from empty lists.
    EXPECT_EQ(detect({"LM 300"}), (Entries{{"LM 300", "usb:1234,600,X1"}}));
    EXPECT_EQ(detect({}), Entries{});
}

TEST_F(UsbPrinterInfoTest, FirstContainedEntryWinsAndAFailedSerialReadTriesTheNext) {
    FakeUsbPrinter& printer = bus_.add(fakePrinterDescription(1234, 565, "Orvan", "LM 525SFNw", "S1"));
    // Both list entries are contained in the product name, yet the printer appears once, under its
    // own full name and not under the shorter entry.
    EXPECT_EQ(detect({"LM 525", "LM 525SFNw"}), (Entries{{"LM 525SFNw", "usb:1234,565,S1"}}));

    // Product string, then a serial read that stalls for the first entry.
    printer.queueReplies(kGetDescriptor, {Reply::bytes(stringDescriptor(u"LM 525SFNw")), Reply::stall()});
    // "LM 525" matches and uses up the stall on its serial read, "LM 9" does not match, and "LM
    // 525SFNw" matches and reads the serial again, this time with the normal reply.
    EXPECT_EQ(detect({"LM 525", "LM 9", "LM 525SFNw"}), (Entries{{"LM 525SFNw", "usb:1234,565,S1"}}));

    // No further entry matches: the printer is left out.
    printer.queueReplies(kGetDescriptor, {Reply::bytes(stringDescriptor(u"LM 525SFNw")), Reply::stall()});
    // A serial that cannot be read drops the printer, unlike a printer that declares no serial,
    // which is listed with an empty one.
    EXPECT_EQ(detect({"LM 525"}), Entries{});
}

// Each printer bends one rule for descriptor text. strings[2] is the product name, and only the
// low byte of each 16-bit unit is kept.
TEST_F(UsbPrinterInfoTest, DescriptorTextRules) {
    FakePrinterDescription nonAscii = fakePrinterDescription(1, 1, "Orvan", "", "N1");
    nonAscii.strings[2] = stringDescriptor(u"LM 5\u00e9");  // low byte 0xE9 alone is not UTF-8
    bus_.add(nonAscii);
    FakePrinterDescription wideUnits = fakePrinterDescription(1, 2, "Orvan", "", "W1");
    wideUnits.strings[2] = stringDescriptor(u"LM \u4e300");  // U+4E30 keeps 0x30, "0"
    bus_.add(wideUnits);
    FakePrinterDescription noSerial = fakePrinterDescription(1, 3, "Orvan", "LM 700", "");
    // Index 0 means that the device has no serial string; its URI then ends at the comma,
    // "usb:1,3,".
    noSerial.serialIndex = 0;
    bus_.add(noSerial);
    FakePrinterDescription notAPrinter = fakePrinterDescription(1, 4, "Orvan", "LM 800", "H1");
    notAPrinter.printerClassInterface = false;
    FakeUsbPrinter& hid = bus_.add(notAPrinter);
    FakePrinterDescription lyingLength = fakePrinterDescription(1, 5, "Orvan", "", "L1");
    // The length byte claims 60 but only 9 bytes arrive, and the last unit lacks its high byte.
    // The name is taken from what was received and still reads "LM 9".
    lyingLength.strings[2] = {60, 3, 'L', 0, 'M', 0, ' ', 0, '9'};
    bus_.add(lyingLength);

    // "LM 5" is contained in the first printer's name, but that name is not valid UTF-8, so the
    // printer is missing from the result.
    EXPECT_EQ(detect({"LM 5", "LM 00", "LM 700", "LM 800", "LM 9"}),
              (Entries{{"LM 00", "usb:1,2,W1"}, {"LM 700", "usb:1,3,"}, {"LM 9", "usb:1,5,L1"}}));
    // A device without a printer interface is ruled out by its descriptors alone, before a single
    // request is sent to it.
    EXPECT_EQ(hid.ioctlCount(), 0);
}

TEST_F(UsbPrinterInfoTest, NameEndsAtItsFirstZeroByte) {
    FakePrinterDescription description = fakePrinterDescription(1, 6, "Orvan", "", "Z1");
    description.strings[2] = stringDescriptor(u"LM 600\u0100XYZ");  // U+0100 keeps only 0x00
    bus_.add(description);

    // The letters after the zero byte are not part of the name, so they cannot match an entry.
    EXPECT_EQ(detect({"XYZ"}), Entries{});
    EXPECT_EQ(detect({"LM 600"}), (Entries{{"LM 600", "usb:1,6,Z1"}}));
}

// One failing printer must not end the run: the second one, with the same ids, is still listed.
TEST_F(UsbPrinterInfoTest, PrinterThatDoesNotAnswerIsLeftOut) {
    FakeUsbPrinter& silent = bus_.add(fakePrinterDescription(1234, 565, "Orvan", "LM 525SFNw", "S1"));
    silent.setStandingReply(kGetDescriptor, Reply::stall());
    bus_.add(fakePrinterDescription(1234, 565, "Orvan", "LM 525SFNw", "S2"));

    EXPECT_EQ(detect({"LM 525SFNw"}), (Entries{{"LM 525SFNw", "usb:1234,565,S2"}}));
    // The last request is the product string read, so no serial read followed the failure. 0x80 is
    // a standard read from the device, 0x0302 asks for descriptor type 3 (string) at index 2, and
    // 0x0409 is US English.
    ControlRequest request = silent.requests().back();
    EXPECT_EQ(request.bmRequestType, 0x80);
    EXPECT_EQ(request.wValue, 0x0302);
    EXPECT_EQ(request.wIndex, 0x0409);
    EXPECT_EQ(request.wLength, 256);
}

TEST(UsbPrinterInfoRules, PrinterTypeWithURI) {
    struct Case {
        const char* uri;
        int32_t type;
    };
    const Case cases[] = {
        {"usb:1,2,X", 0},  {"lpd://usbhost", 0},    {"DNSSD://host", 2}, {"mdns://x", 2},    {"LPD://10.0.0.5", 1},
        {"ipps://h/q", 1}, {"Socket://1.2.3.4", 1}, {"USB:1,2,X", 3},    {"http://host", 3}, {"", 3},
        {nullptr, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrinterInfo::printerTypeWithURI(c.uri), c.type) << (c.uri != nullptr ? c.uri : "(none)");
    }
}

// Compares whole names including case, unlike detectPrinters, which accepts an entry contained in
// the product name.
TEST(UsbPrinterInfoRules, SupportedDriverIsAnExactEntry) {
    clearCapturedLog();
    const std::vector<std::string> list = {"LM 525SFNw", "LM 300"};
    EXPECT_TRUE(PrinterInfo::isSupportedDriver("LM 300", &list));
    EXPECT_FALSE(PrinterInfo::isSupportedDriver("LM 30", &list));
    EXPECT_FALSE(PrinterInfo::isSupportedDriver("lm 300", &list));
    const std::vector<std::string> empty;
    EXPECT_FALSE(PrinterInfo::isSupportedDriver("LM 300", &empty));
    // An empty list is a normal answer and logs nothing; only a null list, checked next, is
    // reported.
    EXPECT_TRUE(capturedLog().empty());
    EXPECT_FALSE(PrinterInfo::isSupportedDriver("LM 300", nullptr));
    EXPECT_EQ(capturedLog(), (std::vector<std::string>{"Empty supprtted model list!"}));
}

// Valid samples of one to four bytes, then the ways to fail: a lead byte without its followers,
// the overlong form C0 AF, the surrogate U+D800 (ED A0 80), U+110000 (F4 90 80 80), which is past
// the last code point, a stray continuation byte, and a sequence cut off at the end.
TEST(UsbPrinterInfoRules, Utf8Validity) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"LM 525", true},
        {"\xc3\xa9", true},
        {"\xe4\xb8\xad", true},
        {"\xf0\x9f\x96\xa8", true},
        {"\xe9", false},
        {"\xc3", false},
        {"\xc0\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false},
        {"\x80", false},
        {"ab\xe4\xb8", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lumetor::platform::isValidUtf8(c.text), c.valid) << ::testing::PrintToString(c.text);
    }
}

}  // namespace

}  // namespace lumetor::usb
