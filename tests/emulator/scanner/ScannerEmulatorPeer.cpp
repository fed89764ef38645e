// The scanner peer as one face of the printer emulator, on its address.
#include "EmulatorPeer.h"
#include "PrinterEmulator.h"
#include "ScannerPeer.h"

namespace lumetor::emulator {

namespace {

// Blocks big enough that a whole bed at the scanner's 600 dpi fits in a page's 768 blocks.
constexpr size_t kWholeBedBlockSize = 64 * 1024;

ScannerPeerFaults programFaces() {
    ScannerPeerFaults faults;
    faults.blockSize = kWholeBedBlockSize;
    return faults;
}

class ScannerEmulatorPeer : public EmulatorPeer {
public:
    explicit ScannerEmulatorPeer(PrinterEmulator& printer) : address_(printer.address()), peer_(programFaces()) {}
    const char* name() const override { return "scanner"; }
    bool start() override { return peer_.start(address_); }
    void stop() override { peer_.stop(); }

private:
    std::string address_;
    ScannerPeer peer_;
};

}  // namespace

std::unique_ptr<EmulatorPeer> makeScannerPeer(PrinterEmulator& printer) {
    return std::make_unique<ScannerEmulatorPeer>(printer);
}

}  // namespace lumetor::emulator
