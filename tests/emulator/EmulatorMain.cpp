// lumetor-printer-emulator --address 127.0.0.N: serves every peer of the
// emulator on that address until SIGINT or SIGTERM.

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "PrinterEmulator.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: lumetor-printer-emulator --address ADDRESS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string address;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--address") == 0 && i + 1 < argc) {
            address = argv[++i];
        } else {
            return usage();
        }
    }
    if (address.empty()) return usage();

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any peer thread exists, so only sigwait below sees them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    lumetor::emulator::PrinterEmulator printer(address);
    if (!printer.start()) {
        std::fprintf(stderr, "lumetor-printer-emulator: %s\n", printer.startFailure().c_str());
        return 1;
    }
    std::printf("lumetor-printer-emulator: serving on %s\n", address.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    printer.stop();
    return 0;
}
