#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

namespace lumetor::testing {

// A scanner on USB bus 1 inside a umockdev testbed: interface 1 with bulk IN
// 0x81, bulk OUT 0x02 (512-byte packets) and interrupt IN 0x83; vendor
// requests 0x70 and 0x71 for the information query; a serial string. The
// test queues what the bulk IN pipe delivers and reads what was written.
class FakeUSBScanner {
public:
    static constexpr uint16_t kVendorId = 0x1234;
    static constexpr uint16_t kProductId = 0x5678;
    static constexpr const char* kSerial = "SCN0001";
    static constexpr uint32_t kPacketSize = 512;

    FakeUSBScanner();
    ~FakeUSBScanner();
    FakeUSBScanner(const FakeUSBScanner&) = delete;
    FakeUSBScanner& operator=(const FakeUSBScanner&) = delete;

    // "usb:" address of the fake device.
    static std::string address();

    void pushBulkIn(const std::vector<uint8_t>& bytes);
    // Bytes queued for the bulk IN pipe and not yet read.
    size_t bulkInQueued() const;
    std::vector<std::vector<uint8_t>> bulkOutWrites() const;
    // Answers each bulk OUT write with bytes queued for the bulk IN pipe.
    void setResponder(std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> responder);
    // The 0x71 fetch answers zeros for this many polls, then the answer.
    void setInfoAnswer(const std::vector<uint8_t>& answer, int unansweredPolls);
    std::vector<uint8_t> lastInfoQuery() const;
    // The next `times` claims of the interface answer that another client holds it.
    void setClaimBusy(int times);
    int claims() const;
    int infoPolls() const;

private:
    struct Flying {
        UMockdevIoctlData* urb;
        int type;
        uint8_t endpoint;
    };
    static int onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self);
    bool handle(UMockdevIoctlClient* client);
    bool reap(UMockdevIoctlClient* client);
    void completeControl(UMockdevIoctlData* urb);

    UMockdevTestbed* testbed_ = nullptr;
    UMockdevIoctlBase* handler_ = nullptr;
    mutable std::mutex mutex_;
    std::deque<uint8_t> bulkIn_;
    std::vector<std::vector<uint8_t>> bulkOut_;
    std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> responder_;
    std::vector<uint8_t> infoAnswer_;
    int unansweredPolls_ = 0;
    int infoPolls_ = 0;
    std::vector<uint8_t> infoQuery_;
    int claimBusy_ = 0;
    int claims_ = 0;
    std::vector<Flying> flying_;
    std::vector<UMockdevIoctlData*> discarded_;
};

}  // namespace lumetor::testing
