#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace lumetor::emulator {

// Stands on one loopback address in front of a ScannerPeer on another: the
// job connection is passed through both ways, and information queries are
// passed on too, but once the page's image data has begun flowing their
// answers carry `deviceStatusDuringPage` in the device status byte (a paper
// jam or an open cover found while the page is scanned).
class ScannerStateRelay {
public:
    ScannerStateRelay(std::string scannerAddress, uint8_t deviceStatusDuringPage);
    ~ScannerStateRelay();
    ScannerStateRelay(const ScannerStateRelay&) = delete;
    ScannerStateRelay& operator=(const ScannerStateRelay&) = delete;

    bool start(const std::string& address, uint16_t port);
    void stop();
    bool pageBegan() const { return pageBegan_.load(); }

private:
    void udpLoop();
    void tcpLoop();
    void pass(int from, int to, bool fromScanner);

    std::string scannerAddress_;
    uint8_t deviceStatus_;
    uint16_t port_ = 0;
    int udpFd_ = -1;
    int tcpFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> pageBegan_{false};
    std::atomic<uint64_t> scannerBytes_{0};
    std::thread udpThread_;
    std::thread tcpThread_;
};

}  // namespace lumetor::emulator
