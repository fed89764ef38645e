// One protocol face of the printer emulator (the link on 49999, the scanner on
// 53550, ...). A peer works on the emulator's shared state and runs its own
// threads between start() and stop().
#pragma once

#include <memory>

namespace lumetor::emulator {

class PrinterEmulator;

class EmulatorPeer {
public:
    virtual ~EmulatorPeer() = default;
    virtual const char* name() const = 0;
    // Binds and starts serving on the emulator's address; false when it cannot.
    virtual bool start() = 0;
    // Stops serving and joins the peer's threads; safe to call twice.
    virtual void stop() = 0;
};

// A peer of a subfolder, registered in CMake with lumetor_emulator_peer(); the
// emulator creates one of each when it starts.
using EmulatorPeerFactory = std::unique_ptr<EmulatorPeer> (*)(PrinterEmulator&);

}  // namespace lumetor::emulator
