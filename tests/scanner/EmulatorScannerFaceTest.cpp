/*
 * Starts a whole PrinterEmulator on a loopback address and questions it through a ScanDevice. The
 * attribute query uses a connection opened with true; the device then connects again with false
 * for the scan status check.
 */
#include "PrinterEmulator.h"
#include "ScannerTestSupport.h"

namespace lumetor::scan {
namespace {

using namespace lumetor::testing;

// The printer emulator starts its scanner face with the others.
TEST(EmulatorScannerFace, PrinterEmulatorAnswersTheScanner) {
    setScannerTransportWaits(quickTransportWaits());
    lumetor::emulator::PrinterEmulator printer("127.0.3.60");
    ASSERT_TRUE(printer.start());
    RecordingDelegate delegate;
    ScanDevice device(kScannerNetworkId);
    device.setDelegate(&delegate);
    device.setWaits(quickDeviceWaits());
    ASSERT_TRUE(device.connect("127.0.3.60", true));
    EXPECT_TRUE(device.checkScannerAttributeBlcok(nullptr));
    ASSERT_TRUE(device.connect("127.0.3.60", false));
    EXPECT_TRUE(device.checkScanStatusIgnorePaperEmpty(true));
    device.disconnect();
    printer.stop();
}

}  // namespace
}  // namespace lumetor::scan
