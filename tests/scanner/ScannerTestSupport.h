/*
 * Lets a test run a whole scan against an emulated scanner on a loopback address and look
 * afterwards at what the device reported. A test calls startPeer first, then connectJob, then
 * scanOnePage for each page, and reads the results from the delegate and the peer. The shortened
 * waits are installed by startPeer, before the device connects.
 */
#pragma once

#include "ScanDevice.h"
#include "ScanRecords.h"
#include "ScannerPeer.h"
#include "ScannerTransport.h"
#include "ScannerWaits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace lumetor::testing {

// Records what a ScanDevice reports.
class RecordingDelegate : public scan::ScanDeviceDelegate {
public:
    std::vector<int> statuses;
    std::vector<uint64_t> indices;
    // The data of all rows runs together here in order of arrival; the entries of lengths tell
    // where each row ends.
    std::vector<uint8_t> bytes;
    std::vector<uint64_t> lengths;
    int pageEnds = 0;

    void scanDeviceStatus(int statusCode) override { statuses.push_back(statusCode); }
    void scanImageRow(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd) override {
        indices.push_back(index);
        lengths.push_back(length);
        // The row is copied during the call, so the record does not depend on how long the caller
        // keeps its buffer.
        bytes.insert(bytes.end(), data, data + length);
        pageEnds += pageEnd ? 1 : 0;
    }
    bool saw(int status) const { return std::find(statuses.begin(), statuses.end(), status) != statuses.end(); }
};

// Short transport waits, so that stalls and silence cost little.
inline scan::ScannerTransportWaits quickTransportWaits() {
    scan::ScannerTransportWaits w;
    w.tcpConnect = std::chrono::milliseconds(2'000);
    w.tcpSend = std::chrono::milliseconds(1'000);
    w.tcpRead = std::chrono::milliseconds(300);
    w.tcpReadLong = std::chrono::milliseconds(500);
    w.tcpDrainQuiet = std::chrono::milliseconds(300);
    w.tcpDrainPoll = std::chrono::milliseconds(100);
    w.udpReply = std::chrono::milliseconds(300);
    return w;
}

inline scan::ScanDeviceWaits quickDeviceWaits() {
    scan::ScanDeviceWaits w;
    w.warmUpPause = std::chrono::milliseconds(50);
    w.parameterSettle = std::chrono::milliseconds(10);
    w.cancelPause = std::chrono::milliseconds(1'000);
    w.statusSendRetryPause = std::chrono::milliseconds(50);
    w.infoExchangeTries = 2;
    return w;
}

// A small JPEG page request.
inline scan::SCAN_SETPARAMETER smallPage(uint8_t bits = 8) {
    scan::SCAN_SETPARAMETER p;
    p.PaperSource = 1;
    p.ScanMode = 1;
    // Only 24 bits selects colour mode 2; any other depth gives mode 1.
    p.ColorMode = bits == 24 ? 2 : 1;
    p.XResolution = 300;
    p.YResolution = 300;
    p.WidthPixels = 96;
    p.HeightPixels = 64;
    p.BitsPerPixel = bits;
    p.DataFormat = 1;
    return p;
}

// One emulated scanner on its own loopback address and a ScanDevice for it.
class ScannerFixture : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so a caller has to
    // check for a fatal failure itself.
    void startPeer(const char* address, emulator::ScannerPeerFaults faults = {}) {
        address_ = address;
        scan::setScannerTransportWaits(quickTransportWaits());
        peer_ = std::make_unique<emulator::ScannerPeer>(faults);
        ASSERT_TRUE(peer_->start(address));
        device_.setDelegate(&delegate_);
        device_.setWaits(quickDeviceWaits());
    }
    bool connectJob() {
        const bool ok = device_.connect(address_, false);
        device_.setTimeoutBeforeScan(3);
        device_.setTimeoutDuringScan(3);
        return ok;
    }
    // Parameters, start and the page's data, as the engine drives one page.
    bool scanOnePage(const scan::SCAN_SETPARAMETER& page = smallPage()) {
        // A job id of 0 counts as no job, and the page is given up before any parameter is sent.
        // After that the first step to fail ends the chain.
        if (device_.getScannerParameter().JobIdentify == 0) return false;
        return device_.setScanParameter(page) && device_.startScan() && device_.getImageData();
    }
    void TearDown() override {
        // The device disconnects while the peer is still running. A test that never called
        // startPeer has no peer to stop.
        device_.disconnect();
        if (peer_) peer_->stop();
    }

    std::string address_;
    std::unique_ptr<emulator::ScannerPeer> peer_;
    RecordingDelegate delegate_;
    // Declared last and so destroyed first: the device holds a pointer to delegate_, which has to
    // outlive it.
    scan::ScanDevice device_{scan::kScannerNetworkId};
};

}  // namespace lumetor::testing
