// Loads the default printer's blocks into the emulator's block table when the
// emulator starts, for every code a test has not set itself.
#include "DefaultPrinterState.h"
#include "EmulatorPeer.h"
#include "PrinterEmulator.h"

#include <memory>

namespace lumetor::emulator {

namespace {

class PrinterDataPeer : public EmulatorPeer {
public:
    explicit PrinterDataPeer(PrinterEmulator& printer) : printer_(printer) {}

    const char* name() const override { return "printer data"; }

    bool start() override {
        const PrinterDataState state = defaultPrinterState(printer_.address());
        printer_.editBlocks([&](BlockTable& table) {
            for (const auto& [code, block] : state.blocks()) table.emplace(code, block);
        });
        return true;
    }

    void stop() override {}

private:
    PrinterEmulator& printer_;
};

}  // namespace

std::unique_ptr<EmulatorPeer> makePrinterDataPeer(PrinterEmulator& printer) {
    return std::make_unique<PrinterDataPeer>(printer);
}

}  // namespace lumetor::emulator
