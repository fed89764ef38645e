// libZentrel.so exports exactly the names of its export and link-state tables,
// under their own unmangled names, and nothing else.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Holds 27 functions and 8 variables. Adding, renaming or removing an export of the library has to
// be matched here or in kUSBNames, or the comparison fails.
const std::set<std::string> kLinkNames = {
    "VLMOpenFile", "VLMReadFile", "VLMWriteFile", "VLMCloseFile", "VLMScanIO", "ConnecToUSBPrinter", "IsLittleEndian",
    "NET_DeviceIOControl", "NET_OpenDriver", "NET_CloseDriver", "InitUDPConnect", "InitUDPConnect_IPv4",
    "InitUDPConnect_IPv6", "UDPRead", "CloseUDPConnect", "InitTCPConnect", "InitTCPConnect_IPv4", "InitTCPConnect_IPv6",
    "TCPWrite", "TCPRead", "TCPRead2", "CloseTCPConnect", "getScopeID", "DebugStart", "DebugEnd", "writeDebugLog",
    "TraceBuffer",
    // the link state
    "flagUSBDevice", "g_USBSpecRef", "g_Address", "g_enStr", "g_PortNumber", "reverse_sock", "forward_sock",
    "gDebugFile"};

// The other 34 functions. A name must not stand in both sets, because merging them would hide the
// repeat.
const std::set<std::string> kUSBNames = {"USB_DeviceIOControl",
                                         "USB_OpenDriver",
                                         "USB_CloseDriver",
                                         "IOUSBInit",
                                         "IOUSBTerminate",
                                         "IOUSBOpen",
                                         "IOUSBClose",
                                         "IOUSBClear",
                                         "ControlIO",
                                         "IOUSBControl",
                                         "IOUSBStatus",
                                         "IOUSBRead",
                                         "IOUSBWrite",
                                         "IOUSBReadTimes",
                                         "IOUSBRead2",
                                         "IOUSBIntRead",
                                         "IOUSBBulkRead",
                                         "IOUSBBulkWrite",
                                         "MyCallBackFunction",
                                         "MyReadCallBackFunction",
                                         "ClearEndpointStall",
                                         "USBGetDeviceInterface",
                                         "USBGetMatchingService",
                                         "USBGetConfiguredInterface",
                                         "USBGetInterfaceInterface",
                                         "USBGetInterfaceEndPoints",
                                         "USBGetFirstPipe",
                                         "USBDeviceConfigure",
                                         "USBSafeRelease",
                                         "FetchStringDescriptorWithIndex",
                                         "GetUSBSerialNumber",
                                         "GetUSBDeviceURI",
                                         "isTargetDevice",
                                         "URIFilter"};

// Asks nm for the dynamic symbols of the built library. --defined-only leaves out those it merely
// imports from other libraries, and the posix format puts the name first on each line. NM_PROGRAM
// and ZENTREL_LIBRARY_FILE are macros that must be set when this test is compiled.
std::set<std::string> definedDynamicSymbols() {
    std::string command = std::string(NM_PROGRAM) + " -D --defined-only --format=posix " ZENTREL_LIBRARY_FILE;
    std::set<std::string> names;
    FILE* output = popen(command.c_str(), "r");
    // An empty set cannot equal the expected names, so a command that does not start fails the
    // test and does not pass unnoticed.
    if (output == nullptr) return names;
    char line[1024];
    while (fgets(line, sizeof line, output) != nullptr) {
        std::string text(line);
        // The name ends at the first space: a line such as "VLMOpenFile T 1a40 2c" gives
        // "VLMOpenFile".
        names.insert(text.substr(0, text.find(' ')));
    }
    pclose(output);
    return names;
}

TEST(ExportTableTest, DynamicSymbolsAreExactlyTheExportTable) {
    std::set<std::string> expected = kLinkNames;
    expected.insert(kUSBNames.begin(), kUSBNames.end());
    // A set swallows a repeated entry silently. The sum 35 + 34 = 69 catches a name listed twice,
    // within one set or across both.
    EXPECT_EQ(kLinkNames.size() + kUSBNames.size(), 69u) << "61 functions and 8 variables in all";
    // Equality works both ways: a missing export fails, and so does a helper that leaks out. A
    // function that lost its C linkage fails on both counts, since its mangled name is extra and
    // its plain name is absent.
    EXPECT_EQ(definedDynamicSymbols(), expected);
}

}  // namespace
