#pragma once

#include "JpegBlockStream.h"
#include "ScanRecords.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumetor::scan {

// Receives the status codes and the image data of a ScanDevice, on the
// thread that runs the ScanDevice call, before that call returns.
class ScanDeviceDelegate {
public:
    virtual ~ScanDeviceDelegate() = default;
    virtual void scanDeviceStatus(int statusCode) = 0;
    virtual void scanImageRow(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd) = 0;
};

// Limits of the scanner's waits, in seconds, by transport.
constexpr uint32_t kTimeoutBeforeScanAtCreation = 60;
constexpr uint32_t kTimeoutDuringScanAtCreation = 60;
constexpr uint32_t kTimeoutBeforeScanUSB = 90;
constexpr uint32_t kTimeoutDuringScanUSB = 35;
constexpr uint32_t kTimeoutBeforeScanNetwork = 120;
constexpr uint32_t kTimeoutDuringScanNetwork = 60;
constexpr char kScannerNetworkId[] = "NETD";

// The pauses of the protocol; tests shorten them.
struct ScanDeviceWaits {
    std::chrono::milliseconds warmUpPause{10'000};          // between status commands while warming up
    std::chrono::milliseconds parameterSettle{500};         // before the parameter answer is read
    std::chrono::milliseconds cancelPause{1'000};           // after the cancel command
    std::chrono::milliseconds statusSendRetryPause{1'000};  // after a status command that was not sent
    int infoExchangeTries = 10;
};

// The scanner's command protocol over the scanner transport. One object per
// job or information query; every call blocks the calling thread.
class ScanDevice {
public:
    using InfoHandler = std::function<void(const tagResponseDeviceInfo&)>;

    explicit ScanDevice(const std::string& networkId);  // initWithNetowrkID:
    ScanDevice() = delete;                              // the network id is required
    ScanDevice(const ScanDevice&) = delete;
    ScanDevice& operator=(const ScanDevice&) = delete;

    bool connect(const std::string& address, bool onlyGetInfo);
    void disconnect();

    tagResponseDeviceInfo getScannerInfo();
    bool checkScannerInfo(const InfoHandler& handler, bool ignoreBusy);
    bool checkScannerAttributeBlcok(const InfoHandler& handler);
    bool checkScanStatusIgnorePaperEmpty(bool ignorePaperEmpty);
    SCAN_GETPARAMETER getScannerParameter();
    bool setScanParameter(const SCAN_SETPARAMETER& parameters);
    bool startScan();
    bool pageScanDone();
    bool cancelScan();
    bool jobScanDone();
    bool getImageData();
    bool getJpegImageData();
    bool getRawImageData();
    // May be called from another thread; takes effect at the next wait or block.
    void stopGetImageData();

    bool sendCommand(const uint8_t* bytes, size_t length);
    // Sends like sendCommand and tells the handler (code 0 sent, -1 not) with its text.
    void sendCommandUsingBlcok(const uint8_t* bytes, size_t length,
                               const std::function<void(int code, const std::string& domain)>& handler);
    void postStatus(int statusCode);
    void postImageRow(uint64_t index, const uint8_t* data, uint64_t length, bool pageEnd);

    ScanDeviceDelegate* delegate() const { return delegate_; }
    void setDelegate(ScanDeviceDelegate* delegate) { delegate_ = delegate; }
    int paperSource() const { return paperSource_; }
    void setPaperSource(int source) { paperSource_ = source; }
    uint32_t timeoutDuringScan() const { return timeoutDuringScan_; }
    void setTimeoutDuringScan(uint32_t seconds) { timeoutDuringScan_ = seconds; }
    uint32_t timeoutBeforeScan() const { return timeoutBeforeScan_; }
    void setTimeoutBeforeScan(uint32_t seconds) { timeoutBeforeScan_ = seconds; }
    uint32_t jobIdentify() const { return mJobIdentify; }
    const SCAN_SETPARAMETER& scanParameters() const { return mScanParameters; }

    // The scanner's port (53550); tests may use another.
    void setPort(uint16_t port) { port_ = port; }
    void setWaits(const ScanDeviceWaits& waits) { waits_ = waits; }
    // The job's cancel flag: a page read that begins after the cancel was set
    // is stopped from its start, not only at its first complete block.
    void setJobCancelFlag(const std::atomic<bool>* canceled) { jobCanceled_ = canceled; }

private:
    bool sendJobCommand(uint32_t command);
    JpegBlockStream::Result readJpegPage();
    bool readExactly(uint8_t* buffer, uint32_t length);
    bool networkIdAccepted(const tagResponseDeviceInfo& info) const;

    // These four keep their documented names (CONTRIBUTING.md, Names).
    SCAN_SETPARAMETER mScanParameters{};
    std::vector<std::string> netIDArray;
    uint32_t mJobIdentify = 0;
    std::atomic<bool> isStopGetImageData{false};
    int paperSource_ = 0;
    uint32_t timeoutDuringScan_ = kTimeoutDuringScanAtCreation;
    uint32_t timeoutBeforeScan_ = kTimeoutBeforeScanAtCreation;
    ScanDeviceDelegate* delegate_ = nullptr;
    uint16_t port_;
    ScanDeviceWaits waits_;
    const std::atomic<bool>* jobCanceled_ = nullptr;
    JpegBlockStream blockStream_;
};

}  // namespace lumetor::scan
