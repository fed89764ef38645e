// The link face of the emulator: status requests on UDP 49999 answered from the
// block table, setting records taken on TCP 49999 and logged per connection.
#pragma once

#include <atomic>
#include <thread>

#include "EmulatorAddress.h"
#include "EmulatorPeer.h"

namespace lumetor::emulator {

class PrinterEmulator;
struct LinkAnswer;

class LinkPeer : public EmulatorPeer {
public:
    explicit LinkPeer(PrinterEmulator& emulator);
    ~LinkPeer() override;

    const char* name() const override { return "link"; }
    bool start() override;
    void stop() override;

private:
    void serveDatagrams();
    void serveConnections();
    void answer(const LinkAnswer& answer, const sockaddr_storage& client, socklen_t clientLength);
    bool sleepUnlessStopping(std::chrono::milliseconds delay);
    void closeSockets();

    PrinterEmulator& emulator_;
    int udpSocket_ = -1;
    int listenSocket_ = -1;
    int wakeRead_ = -1;  // readable once stop() is called
    int wakeWrite_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread udpThread_;
    std::thread tcpThread_;
};

}  // namespace lumetor::emulator
