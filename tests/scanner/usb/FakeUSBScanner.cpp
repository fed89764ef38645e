/*
 * Stands in for a USB scanner by answering the usbdevfs requests that a client makes on a device
 * node in a umockdev testbed. A submitted URB waits in flying_ until a reap request completes it;
 * a discarded one moves to discarded_ and is handed back from there. Bulk OUT data is recorded on
 * submission and may produce a reply, which queues in bulkIn_ for later bulk IN transfers. The
 * test's setters and getters share this state with the request handler under mutex_.
 */
#include "FakeUSBScanner.h"

#include <cerrno>
#include <cstring>
#include <linux/ioctl.h>
#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <umockdev.h>

namespace lumetor::testing {

namespace {

// The top bit of an endpoint address gives its direction, so 0x81 is IN endpoint 1 and 0x02 is OUT
// endpoint 2. Both have to agree with the descriptors below.
constexpr uint8_t kBulkInEndpoint = 0x81;
constexpr uint8_t kBulkOutEndpoint = 0x02;
constexpr uint8_t kSerialIndex = 3;
// The scanner's information requests, typed here apart from the transport's own
// names so that a wrong code in the transport fails the tests.
constexpr uint8_t kInfoSend = 0x70;
constexpr uint8_t kInfoFetch = 0x71;

// Device descriptor, then configuration 1: interface 0 without endpoints and
// interface 1 with bulk IN 0x81, bulk OUT 0x02 and interrupt IN 0x83.
constexpr char kDescriptors[] =
    "H: descriptors="
    "12010002000000403412785600010102"
    "0301"
    "09023000020100c001"
    "090400000000ff0000"
    "090401000300ff0000"
    "07058102000200"
    "07050202000200"
    "07058303080009\n";

// A string descriptor is a length byte, the type 3 and UTF-16 text, lowest byte first. Adding a
// zero byte after each character is right for ASCII only. The length is filled in last and counts
// the two header bytes: a serial of 3 characters gives 8. As it must fit in one byte, 126
// characters are the most it can hold.
std::vector<uint8_t> serialDescriptor() {
    std::vector<uint8_t> d = {0, 3};
    for (const char* p = FakeUSBScanner::kSerial; *p != '\0'; ++p) {
        d.push_back(static_cast<uint8_t>(*p));
        d.push_back(0);
    }
    d[0] = static_cast<uint8_t>(d.size());
    return d;
}

}  // namespace

FakeUSBScanner::FakeUSBScanner() {
    testbed_ = umockdev_testbed_new();
    handler_ = umockdev_ioctl_base_new();
    // The signal keeps a raw pointer to this object, which therefore has to stay at the same
    // address for as long as the handler is in use.
    g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(onIoctl), this);
    umockdev_testbed_attach_ioctl(testbed_, "/dev/bus/usb/001/001", handler_, nullptr);
    // The bus and device numbers repeat those in the node path given to the attach call above. In
    // the attribute lines the escaped \\n is part of the value, as sysfs values end in a newline,
    // while the plain one ends the line of the description.
    const std::string device = std::string(
                                   "P: /devices/usb1\n"
                                   "N: bus/usb/001/001\n"
                                   "E: SUBSYSTEM=usb\n"
                                   "E: DRIVER=usb\n"
                                   "E: BUSNUM=001\n"
                                   "E: DEVNUM=001\n"
                                   "E: DEVNAME=/dev/bus/usb/001/001\n"
                                   "E: DEVTYPE=usb_device\n"
                                   "A: bConfigurationValue=1\\n\n"
                                   "A: busnum=1\\n\n"
                                   "A: devnum=1\\n\n"
                                   "A: speed=480\\n\n") +
                               kDescriptors;
    umockdev_testbed_add_from_string(testbed_, device.c_str(), nullptr);
}

FakeUSBScanner::~FakeUSBScanner() {
    g_clear_object(&handler_);
    g_clear_object(&testbed_);
    // URBs that were never reaped still carry the reference taken when they were submitted.
    for (const auto& f : flying_) g_object_unref(f.urb);
    for (auto* d : discarded_) g_object_unref(d);
}

// The vendor and product numbers are written in decimal, so an id of 0x1234 would appear as 4660.
std::string FakeUSBScanner::address() {
    return "usb:" + std::to_string(kVendorId) + "," + std::to_string(kProductId) + "," + kSerial;
}

// This only queues the bytes. A bulk IN transfer already in flight receives them at the client's
// next reap request.
void FakeUSBScanner::pushBulkIn(const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    bulkIn_.insert(bulkIn_.end(), bytes.begin(), bytes.end());
}

size_t FakeUSBScanner::bulkInQueued() const {
    std::lock_guard lock(mutex_);
    return bulkIn_.size();
}

std::vector<std::vector<uint8_t>> FakeUSBScanner::bulkOutWrites() const {
    std::lock_guard lock(mutex_);
    return bulkOut_;
}

// The responder runs inside the request handler with mutex_ held, so it should not call this
// object's own methods, which would lock it again on the same thread.
void FakeUSBScanner::setResponder(std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> responder) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

// The poll count starts again from here. With unansweredPolls 2, the first two fetches return
// zeros and the third returns the answer.
void FakeUSBScanner::setInfoAnswer(const std::vector<uint8_t>& answer, int unansweredPolls) {
    std::lock_guard lock(mutex_);
    infoAnswer_ = answer;
    unansweredPolls_ = unansweredPolls;
    infoPolls_ = 0;
}

std::vector<uint8_t> FakeUSBScanner::lastInfoQuery() const {
    std::lock_guard lock(mutex_);
    return infoQuery_;
}

// With 2, the next two claims fail with EBUSY and the third succeeds; claims() counts all three.
void FakeUSBScanner::setClaimBusy(int times) {
    std::lock_guard lock(mutex_);
    claimBusy_ = times;
}

int FakeUSBScanner::claims() const {
    std::lock_guard lock(mutex_);
    return claims_;
}

int FakeUSBScanner::infoPolls() const {
    std::lock_guard lock(mutex_);
    return infoPolls_;
}

// FALSE tells umockdev that the request was not handled here.
int FakeUSBScanner::onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, void* self) {
    return static_cast<FakeUSBScanner*>(self)->handle(client) ? TRUE : FALSE;
}

bool FakeUSBScanner::handle(UMockdevIoctlClient* client) {
    const gulong request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    // Held for the whole request. reap and completeControl rely on it and take no lock themselves.
    std::lock_guard lock(mutex_);
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        UMockdevIoctlData* d = umockdev_ioctl_data_resolve(arg, 0, sizeof(guint32), nullptr);
        *reinterpret_cast<guint32*>(d->data) = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                               USBDEVFS_CAP_REAP_AFTER_DISCONNECT | USBDEVFS_CAP_ZERO_PACKET;
        umockdev_ioctl_client_complete(client, 0, 0);
        g_object_unref(d);
        return true;
    }
    case USBDEVFS_GETDRIVER:
        umockdev_ioctl_client_complete(client, -1, ENODATA);  // no kernel driver bound
        return true;
    case USBDEVFS_CLAIMINTERFACE:
        ++claims_;
        if (claimBusy_ > 0) {
            --claimBusy_;
            umockdev_ioctl_client_complete(client, -1, EBUSY);
        } else {
            umockdev_ioctl_client_complete(client, 0, 0);
        }
        return true;
    case USBDEVFS_RELEASEINTERFACE:
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESET:
    case USBDEVFS_RESETEP: umockdev_ioctl_client_complete(client, 0, 0); return true;
    case USBDEVFS_SUBMITURB: {
        UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
        auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
        if (urb->type == USBDEVFS_URB_TYPE_BULK && urb->endpoint == kBulkOutEndpoint) {
            const auto* bytes = static_cast<const uint8_t*>(urb->buffer);
            // The write is recorded, and the responder's reply queued, at submission and not at
            // reap. By the time the client learns that its write is complete, the reply is ready
            // to be read.
            std::vector<uint8_t> written(bytes, bytes + urb->buffer_length);
            bulkOut_.push_back(written);
            if (responder_) {
                const auto reply = responder_(written);
                bulkIn_.insert(bulkIn_.end(), reply.begin(), reply.end());
            }
        }
        // The reference from the resolve call passes to flying_, so it is not released here.
        // Completing the request with 0 only says that the URB was accepted; its own result comes
        // with the reap.
        flying_.push_back({urbData, urb->type, urb->endpoint});
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    }
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY: return reap(client);
    case USBDEVFS_DISCARDURB: {
        // The argument is the URB's address in the client's memory, so it is compared with the
        // address each waiting URB was read from. A match is not finished here: the client still
        // has to reap it. A URB that is no longer in flight gives EINVAL.
        const gulong address = reinterpret_cast<gulong>(*reinterpret_cast<void**>(arg->data));
        for (auto it = flying_.begin(); it != flying_.end(); ++it) {
            if (it->urb->client_addr == address) {
                discarded_.push_back(it->urb);
                flying_.erase(it);
                umockdev_ioctl_client_complete(client, 0, 0);
                return true;
            }
        }
        umockdev_ioctl_client_complete(client, -1, EINVAL);
        return true;
    }
    default: return false;
    }
}

void FakeUSBScanner::completeControl(UMockdevIoctlData* urbData) {
    auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
    // The buffer of a control transfer begins with the eight-byte setup packet, and its data
    // follows. The 16-bit setup fields have their low byte first.
    auto* buffer = static_cast<uint8_t*>(urb->buffer);
    const uint8_t requestType = buffer[0];
    const uint8_t request = buffer[1];
    const uint16_t value = static_cast<uint16_t>(buffer[2] | buffer[3] << 8);
    const uint16_t length = static_cast<uint16_t>(buffer[6] | buffer[7] << 8);
    uint8_t* data = buffer + sizeof(usb_ctrlrequest);
    urb->status = 0;
    urb->actual_length = 0;
    std::vector<uint8_t> answer;
    // The value holds the descriptor type in its high byte and the index in its low byte: bytes 3
    // and 3 make 0x0303, the string with index 3.
    if (request == USB_REQ_GET_DESCRIPTOR && (value >> 8) == USB_DT_STRING && (value & 0xFF) == kSerialIndex) {
        answer = serialDescriptor();
    } else if (requestType == (USB_TYPE_VENDOR | USB_DIR_OUT) && request == kInfoSend) {
        infoQuery_.assign(data, data + length);
        urb->actual_length = length;
        // An outgoing transfer has nothing to copy back, so it must not reach the copy below,
        // which would reset its length to 0.
        return;
    } else if (requestType == (USB_TYPE_VENDOR | USB_DIR_IN) && request == kInfoFetch) {
        ++infoPolls_;
        // A fetch is always filled to the requested length. Before the answer is due it is all
        // zeros; a shorter answer is followed by zeros, and a longer one is cut.
        answer.assign(length, 0);
        if (infoPolls_ > unansweredPolls_ && !infoAnswer_.empty())
            std::memcpy(answer.data(), infoAnswer_.data(), std::min<size_t>(length, infoAnswer_.size()));
    } else {
        // The kernel reports a stalled endpoint as -EPIPE, which is how a device refuses a request
        // it does not know.
        urb->status = -EPIPE;
        return;
    }
    const size_t n = std::min<size_t>(answer.size(), length);
    std::memcpy(data, answer.data(), n);
    urb->actual_length = static_cast<int>(n);
}

// Discarded URBs are handed back first, with the status -ENOENT that the kernel gives to cancelled
// ones. Otherwise the oldest URB that can finish is completed, one for each request. A bulk IN
// without data is passed over, so a later write or control transfer can overtake it.
bool FakeUSBScanner::reap(UMockdevIoctlClient* client) {
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    UMockdevIoctlData* done = nullptr;
    if (!discarded_.empty()) {
        done = discarded_.front();
        discarded_.erase(discarded_.begin());
        reinterpret_cast<usbdevfs_urb*>(done->data)->status = -ENOENT;
    } else {
        for (auto it = flying_.begin(); it != flying_.end(); ++it) {
            auto* urb = reinterpret_cast<usbdevfs_urb*>(it->urb->data);
            if (it->type == USBDEVFS_URB_TYPE_CONTROL) {
                completeControl(it->urb);
            } else if (it->endpoint == kBulkInEndpoint) {
                if (bulkIn_.empty()) continue;  // stays in flight until data comes or it is discarded
                // What does not fit stays queued for the next transfer: of 100 bytes, a 64-byte
                // buffer takes 64 and the next one the remaining 36.
                const size_t n = std::min<size_t>(bulkIn_.size(), static_cast<size_t>(urb->buffer_length));
                auto* out = static_cast<uint8_t*>(urb->buffer);
                for (size_t i = 0; i < n; ++i) {
                    out[i] = bulkIn_.front();
                    bulkIn_.pop_front();
                }
                urb->actual_length = static_cast<int>(n);
                urb->status = 0;
            } else {
                // The bytes of a bulk OUT were already taken at submission, so only its full
                // length is left to report.
                urb->actual_length = urb->buffer_length;
                urb->status = 0;
            }
            // The pointer is saved before the erase, which invalidates the iterator; that is also
            // why the loop ends at once.
            done = it->urb;
            flying_.erase(it);
            break;
        }
    }
    if (done == nullptr) {
        // Both reap requests end up here when nothing can finish, and neither one blocks.
        umockdev_ioctl_client_complete(client, -1, EAGAIN);
        return true;
    }
    UMockdevIoctlData* pointer = umockdev_ioctl_data_resolve(arg, 0, sizeof(gpointer), nullptr);
    umockdev_ioctl_data_set_ptr(pointer, 0, done);
    umockdev_ioctl_client_complete(client, 0, 0);
    g_object_unref(pointer);
    // Drops the reference held since submission, now that the URB is in neither list.
    g_object_unref(done);
    return true;
}

}  // namespace lumetor::testing
