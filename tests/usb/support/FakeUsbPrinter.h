// A fake USB printer under umockdev: its descriptors live in the testbed's
// sysfs, and its device node answers usbfs ioctls (control, bulk, clear halt)
// the way a printer answers the link's vendor requests.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;

namespace usbtest {

// One answer of the device to a request.
struct Reply {
    enum class Outcome { Data, Stall, NoAnswer };
    Outcome outcome = Outcome::Data;
    std::vector<uint8_t> data;  // IN: the bytes sent back (cut to the request's length)

    static Reply bytes(std::vector<uint8_t> data) { return {Outcome::Data, std::move(data)}; }
    static Reply stall() { return {Outcome::Stall, {}}; }
    static Reply noAnswer() { return {Outcome::NoAnswer, {}}; }
};

struct ControlRequest {
    uint8_t bmRequestType = 0;
    uint8_t bRequest = 0;
    uint16_t wValue = 0;
    uint16_t wIndex = 0;
    uint16_t wLength = 0;
    std::vector<uint8_t> outData;
};

struct FakePrinterDescription {
    uint16_t vendorID = 0x1234;
    uint16_t productID = 0x5678;
    // Raw string descriptors by index; index 0 (the language list) is added.
    std::map<uint8_t, std::vector<uint8_t>> strings;
    uint8_t manufacturerIndex = 1;
    uint8_t productIndex = 2;
    uint8_t serialIndex = 3;
    bool printerClassInterface = true;
};

// A string descriptor of UTF-16 units as a device sends it.
std::vector<uint8_t> stringDescriptor(const std::u16string& text);
// A printer with manufacturer, product and serial strings 1, 2 and 3.
FakePrinterDescription fakePrinterDescription(uint16_t vendorID, uint16_t productID, const std::string& manufacturer,
                                              const std::string& product, const std::string& serial);
// A ready status block of `code` as the printer sends it: "PCLF", the code, data.
std::vector<uint8_t> readyBlock(uint8_t code, size_t length = 64);
std::vector<uint8_t> notReadyBlock(uint8_t code, size_t length = 64);

class FakeUsbPrinter {
public:
    explicit FakeUsbPrinter(FakePrinterDescription description);
    ~FakeUsbPrinter();
    FakeUsbPrinter(const FakeUsbPrinter&) = delete;
    FakeUsbPrinter& operator=(const FakeUsbPrinter&) = delete;

    const FakePrinterDescription& description() const { return description_; }

    // Answers for control requests with this bRequest (vendor or standard),
    // used in order before the default answer; `setStandingReply` replaces the
    // default answer.
    void queueReplies(uint8_t bRequest, std::vector<Reply> replies);
    void setStandingReply(uint8_t bRequest, Reply reply);
    void queueBulkIn(Reply reply);

    std::vector<ControlRequest> requests() const;
    std::vector<ControlRequest> requestsWith(uint8_t bRequest) const;
    std::vector<std::vector<uint8_t>> bulkOut() const;
    std::vector<uint8_t> clearedHalts() const;
    int ioctlCount() const;

    // Internal: the umockdev handler of the device node.
    UMockdevIoctlBase* handler() const { return handler_; }
    bool handleIoctl(UMockdevIoctlClient* client);

private:
    struct Pending {
        UMockdevIoctlData* urb;  // referenced
        Reply reply;
        bool control;
    };

    Reply answerControl(const ControlRequest& request);
    void finishUrb(Pending& pending);

    FakePrinterDescription description_;
    UMockdevIoctlBase* handler_ = nullptr;
    mutable std::mutex mutex_;
    std::map<uint8_t, std::deque<Reply>> queued_;
    std::map<uint8_t, Reply> standing_;
    std::deque<Reply> bulkInReplies_;
    std::vector<ControlRequest> requests_;
    std::vector<std::vector<uint8_t>> bulkOut_;
    std::vector<uint8_t> clearedHalts_;
    std::deque<Pending> ready_;
    std::vector<Pending> flying_;
    std::deque<Pending> discarded_;
    int ioctls_ = 0;
};

// The testbed: fake printers on bus 1, the libusb context reset around each
// test, and the transport's sleeps recorded instead of slept.
class FakeUsbBus {
public:
    FakeUsbBus();
    ~FakeUsbBus();
    FakeUsbBus(const FakeUsbBus&) = delete;
    FakeUsbBus& operator=(const FakeUsbBus&) = delete;

    FakeUsbPrinter& add(FakePrinterDescription description);
    // The file behind the device node of the n-th printer added (from 1).
    std::string deviceNodeFile(unsigned number) const;
    std::vector<int> sleepsMs() const;
    // Called with the count of sleeps so far after each sleep.
    void onSleep(std::function<void(size_t)> hook);

private:
    UMockdevTestbed* testbed_ = nullptr;
    std::vector<std::unique_ptr<FakeUsbPrinter>> printers_;
    mutable std::mutex mutex_;
    std::vector<int> sleeps_;
    std::function<void(size_t)> sleepHook_;
};

}  // namespace usbtest
