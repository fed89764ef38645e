// Starts the scanner face of the emulator (UDP/TCP 53550) with the other peers.

#include <memory>

#include "EmulatorPeer.h"
#include "PrinterEmulator.h"
#include "ScannerPeer.h"

namespace emulator {

namespace {

class ScannerPeerAdapter : public EmulatorPeer {
public:
    explicit ScannerPeerAdapter(PrinterEmulator& printer) : printer_(printer) {}

    const char* name() const override { return "scanner"; }
    bool start() override { return scanner_.start(printer_.address()); }
    void stop() override { scanner_.stop(); }

private:
    PrinterEmulator& printer_;
    ScannerPeer scanner_;
};

}  // namespace

std::unique_ptr<EmulatorPeer> makeScannerPeer(PrinterEmulator& printer) {
    return std::make_unique<ScannerPeerAdapter>(printer);
}

}  // namespace emulator
