/*
 * Plays a USB bus with printers on it, so that libusb code runs without hardware. The bus adds
 * device records to a umockdev testbed, and the usbfs ioctls on each device node reach the printer
 * object attached to it. A submitted URB is recorded and given a reply, then waits in a queue
 * until a reap call hands it back; one without an answer waits until it is discarded. Tests script
 * the replies and read the recorded traffic, and a mutex in each object guards that shared state.
 * The bus also replaces the transport's sleep function, so pauses are recorded and not waited for.
 */
#include "FakeUsbPrinter.h"

#include <linux/ioctl.h>
#include <linux/usb/ch9.h>
#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "UsbSupport.h"

namespace usbtest {
namespace {

constexpr uint8_t kPrepareStatus = 0x60;
constexpr uint8_t kReadStatus = 0x61;

void appendHex(std::string& out, const std::vector<uint8_t>& bytes) {
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        out += digits;
    }
}

// USB sends 16-bit values low byte first: 1234, which is 0x04D2, becomes D2 04.
void append16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Device descriptor, then one configuration: interface 0 (printer class, or
// HID for an unrelated device) with bulk in 0x81 and out 0x02, interface 1
// (vendor class, the scanner's) with bulk in 0x83, out 0x04, interrupt in 0x85.
std::vector<uint8_t> descriptors(const FakePrinterDescription& description) {
    // The first byte is the descriptor's own length: 8 bytes here, three 16-bit fields and four
    // single bytes make 18.
    std::vector<uint8_t> d = {18, 1, 0x00, 0x02, 0, 0, 0, 64};
    append16(d, description.vendorID);
    append16(d, description.productID);
    append16(d, 0x0100);
    d.insert(d.end(), {description.manufacturerIndex, description.productIndex, description.serialIndex, 1});
    const std::vector<uint8_t> interfaces = {
        9,    4,    0,    0,    2,    static_cast<uint8_t>(description.printerClassInterface ? 7 : 3),
        1,    2,    0,    7,    5,    0x81,
        2,    0x00, 0x02, 0,    7,    5,
        0x02, 2,    0x00, 0x02, 0,    9,
        4,    1,    0,    3,    0xFF, 0xFF,
        0xFF, 0,    7,    5,    0x83, 2,
        0x00, 0x02, 0,    7,    5,    0x04,
        2,    0x00, 0x02, 0,    7,    5,
        0x85, 3,    0x40, 0x00, 8,
    };
    std::vector<uint8_t> config = {9, 2};
    // The total length covers the configuration header and all that follows it, here 9 + 53 = 62.
    // Taking it from the vector keeps it right when an endpoint is added, but the endpoint count
    // inside the interface descriptor has to be changed by hand.
    append16(config, static_cast<uint16_t>(9 + interfaces.size()));
    config.insert(config.end(), {2, 1, 0, 0xC0, 50});
    d.insert(d.end(), config.begin(), config.end());
    d.insert(d.end(), interfaces.begin(), interfaces.end());
    return d;
}

// Bridges the C signal to the object passed as user data. FALSE tells umockdev that the ioctl was
// not handled here.
gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer printer) {
    return static_cast<FakeUsbPrinter*>(printer)->handleIoctl(client) ? TRUE : FALSE;
}

}  // namespace

// The length byte counts the two header bytes and two per unit, so "AB12" gives 10. It has to fit
// in one byte, which allows at most 126 units.
std::vector<uint8_t> stringDescriptor(const std::u16string& text) {
    std::vector<uint8_t> d = {static_cast<uint8_t>(2 + 2 * text.size()), USB_DT_STRING};
    for (char16_t unit : text) {
        append16(d, static_cast<uint16_t>(unit));
    }
    return d;
}

FakePrinterDescription fakePrinterDescription(uint16_t vendorID, uint16_t productID, const std::string& manufacturer,
                                              const std::string& product, const std::string& serial) {
    // Each byte becomes one unit with no UTF-8 decoding, so the names should be plain ASCII.
    auto wide = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
    FakePrinterDescription description;
    description.vendorID = vendorID;
    description.productID = productID;
    description.strings[1] = stringDescriptor(wide(manufacturer));
    description.strings[2] = stringDescriptor(wide(product));
    description.strings[3] = stringDescriptor(wide(serial));
    return description;
}

// Bytes from 5 on hold their own index, so data that is shifted or cut shows up in a comparison.
// The length must be at least 5, because the signature and the code are written without a check.
std::vector<uint8_t> readyBlock(uint8_t code, size_t length) {
    std::vector<uint8_t> block(length, 0);
    std::memcpy(block.data(), "PCLF", 4);
    block[4] = code;
    for (size_t i = 5; i < length; ++i) {
        block[i] = static_cast<uint8_t>(i);
    }
    return block;
}

// The code in byte 4 is still right; only the four FF bytes in place of the signature mark the
// block as not ready. The length must be at least 5 here too.
std::vector<uint8_t> notReadyBlock(uint8_t code, size_t length) {
    std::vector<uint8_t> block(length, 0);
    std::fill_n(block.begin(), 4, 0xFF);
    block[4] = code;
    return block;
}

FakeUsbPrinter::FakeUsbPrinter(FakePrinterDescription description) : description_(std::move(description)) {
    // String 0 is the list of languages, with US English (0x0409) as its single entry. It replaces
    // whatever the caller's description had at index 0.
    description_.strings[0] = {4, USB_DT_STRING, 0x09, 0x04};
    handler_ = umockdev_ioctl_base_new();
    // The handler keeps the address of this object, so a printer must stay where it was built.
    g_signal_connect_after(handler_, "handle-ioctl", G_CALLBACK(onIoctl), this);
}

FakeUsbPrinter::~FakeUsbPrinter() {
    // Disconnecting comes first, so that no new ioctl reaches an object that is being taken apart.
    // Then the URBs that were not reaped give up the reference that their queue entry holds.
    g_signal_handlers_disconnect_by_data(handler_, this);
    auto drop = [](Pending& pending) { g_object_unref(pending.urb); };
    std::for_each(ready_.begin(), ready_.end(), drop);
    std::for_each(flying_.begin(), flying_.end(), drop);
    std::for_each(discarded_.begin(), discarded_.end(), drop);
    g_object_unref(handler_);
}

void FakeUsbPrinter::queueReplies(uint8_t bRequest, std::vector<Reply> replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto& queue = queued_[bRequest];
    // New replies go behind those still waiting, and each one answers a single request.
    queue.insert(queue.end(), replies.begin(), replies.end());
}

void FakeUsbPrinter::setStandingReply(uint8_t bRequest, Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Unlike a queued reply this one is not used up. It answers whenever the queue for that
    // request number is empty.
    standing_[bRequest] = std::move(reply);
}

void FakeUsbPrinter::queueBulkIn(Reply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    bulkInReplies_.push_back(std::move(reply));
}

std::vector<ControlRequest> FakeUsbPrinter::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<ControlRequest> FakeUsbPrinter::requestsWith(uint8_t bRequest) const {
    std::vector<ControlRequest> matching;
    // requests() takes the lock and returns a copy, so this method must not lock the mutex itself:
    // it is not recursive.
    for (const ControlRequest& request : requests()) {
        // Standard requests have zero type bits and are left out, so one that shares its number
        // with a vendor request is not mixed in. Use requests() to see descriptor reads.
        if (request.bRequest == bRequest && (request.bmRequestType & USB_TYPE_MASK) != 0) {
            matching.push_back(request);
        }
    }
    return matching;
}

std::vector<std::vector<uint8_t>> FakeUsbPrinter::bulkOut() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bulkOut_;
}

std::vector<uint8_t> FakeUsbPrinter::clearedHalts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return clearedHalts_;
}

int FakeUsbPrinter::ioctlCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ioctls_;
}

// Called with the mutex held.
Reply FakeUsbPrinter::answerControl(const ControlRequest& request) {
    // A queued reply wins over a standing one, and both win over the built-in answers below. The
    // lookup uses the request number alone, so a reply set for 6 also answers the standard
    // GET_DESCRIPTOR.
    auto queued = queued_.find(request.bRequest);
    if (queued != queued_.end() && !queued->second.empty()) {
        Reply reply = queued->second.front();
        queued->second.pop_front();
        return reply;
    }
    auto standing = standing_.find(request.bRequest);
    if (standing != standing_.end()) {
        return standing->second;
    }
    bool standard = (request.bmRequestType & 0x60) == 0;
    // By default the printer behaves well: prepare returns two zero bytes, and a status read gets
    // a ready block with the code and length that were asked for.
    if (!standard) {
        if (request.bRequest == kPrepareStatus) {
            return Reply::bytes({0, 0});
        }
        if (request.bRequest == kReadStatus) {
            return Reply::bytes(readyBlock(static_cast<uint8_t>(request.wValue), request.wLength));
        }
        return Reply::bytes({});  // an OUT request taken
    }
    // The high byte of wValue is the descriptor type and the low byte the string index. An index
    // the description lacks gets a stall.
    if (request.bRequest == USB_REQ_GET_DESCRIPTOR && (request.wValue >> 8) == USB_DT_STRING) {
        auto text = description_.strings.find(static_cast<uint8_t>(request.wValue & 0xFF));
        if (text == description_.strings.end()) {
            return Reply::stall();
        }
        return Reply::bytes(text->second);
    }
    if (request.bRequest == USB_REQ_GET_STATUS) {
        return Reply::bytes({0, 0});
    }
    return Reply::stall();
}

// Fills the URB as the kernel would when it completes; mutex held.
void FakeUsbPrinter::finishUrb(Pending& pending) {
    auto* urb = reinterpret_cast<usbdevfs_urb*>(pending.urb->data);
    // A control buffer starts with the 8-byte setup packet, which actual_length does not count. A
    // 64-byte read has a buffer of 72 bytes and room for 64.
    size_t offset = pending.control ? sizeof(usb_ctrlrequest) : 0;
    // The comparison keeps the unsigned subtraction from wrapping when the buffer is shorter than
    // the offset.
    size_t room = urb->buffer_length > static_cast<int>(offset) ? urb->buffer_length - offset : 0;
    // Bit 7 means device to host. Control transfers carry it in the first setup byte, bulk
    // transfers in the endpoint address, as in 0x81.
    bool in = pending.control ? (static_cast<uint8_t*>(urb->buffer)[0] & 0x80) != 0 : (urb->endpoint & 0x80) != 0;
    if (pending.reply.outcome == Reply::Outcome::Stall) {
        // Linux reports a stalled endpoint as EPIPE in the URB status, not as a failure of the
        // submit call.
        urb->status = -EPIPE;
        urb->actual_length = 0;
        return;
    }
    urb->status = 0;
    if (in) {
        // A long reply is cut to the room and a short one makes a short transfer: 10 bytes into
        // room for 64 set actual_length to 10.
        size_t count = std::min(room, pending.reply.data.size());
        if (count > 0) {
            std::memcpy(static_cast<uint8_t*>(urb->buffer) + offset, pending.reply.data.data(), count);
        }
        urb->actual_length = static_cast<int>(count);
    } else {
        // Outgoing data is taken as a whole; there is no partial write.
        urb->actual_length = static_cast<int>(room);
    }
}

bool FakeUsbPrinter::handleIoctl(UMockdevIoctlClient* client) {
    // Held for the whole call, because answerControl and finishUrb rely on it.
    std::lock_guard<std::mutex> lock(mutex_);
    ++ioctls_;
    gulong request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);

    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        // libusb reads these flags when it opens the device and bases its splitting of bulk
        // transfers on them.
        UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(guint32), nullptr);
        *reinterpret_cast<guint32*>(caps->data) = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                                  USBDEVFS_CAP_REAP_AFTER_DISCONNECT | USBDEVFS_CAP_ZERO_PACKET;
        g_object_unref(caps);
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    }
    case USBDEVFS_CLEAR_HALT: {
        UMockdevIoctlData* endpoint = umockdev_ioctl_data_resolve(arg, 0, sizeof(unsigned int), nullptr);
        clearedHalts_.push_back(static_cast<uint8_t>(*reinterpret_cast<unsigned int*>(endpoint->data)));
        g_object_unref(endpoint);
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    }
    // These succeed without changing the fake's state, so queued replies and waiting URBs survive
    // a reset.
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_RELEASEINTERFACE:
    case USBDEVFS_RESET:
    case USBDEVFS_RESETEP:
    case USBDEVFS_SETCONFIGURATION: umockdev_ioctl_client_complete(client, 0, 0); return true;

    case USBDEVFS_SUBMITURB: {
        // This reference passes to the Pending entry and is dropped only when the URB is reaped or
        // the printer is destroyed.
        UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), nullptr);
        auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
        UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer),
                                                                static_cast<gsize>(urb->buffer_length), nullptr);
        const uint8_t* bytes = buffer->data;
        Pending pending{urbData, Reply{}, urb->type == USBDEVFS_URB_TYPE_CONTROL};
        if (pending.control) {
            ControlRequest control;
            control.bmRequestType = bytes[0];
            control.bRequest = bytes[1];
            // The setup packet is little-endian, so bytes 09 03 are read as 0x0309.
            control.wValue = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
            control.wIndex = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
            control.wLength = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
            if ((control.bmRequestType & 0x80) == 0) {
                // Only OUT requests carry data after the setup packet; for IN that space is still
                // to be filled.
                control.outData.assign(bytes + sizeof(usb_ctrlrequest), bytes + urb->buffer_length);
            }
            // The answer is found before the request is moved into the record, which empties it.
            pending.reply = answerControl(control);
            requests_.push_back(std::move(control));
        } else if ((urb->endpoint & 0x80) != 0) {
            // With nothing queued a bulk read stays open, as with a silent printer, until the
            // caller cancels it.
            if (bulkInReplies_.empty()) {
                pending.reply = Reply::noAnswer();
            } else {
                pending.reply = bulkInReplies_.front();
                bulkInReplies_.pop_front();
            }
        } else {
            bulkOut_.emplace_back(bytes, bytes + urb->buffer_length);
        }
        // Unanswered URBs are kept apart, where only a discard finds them. The others are
        // completed at once but wait for a reap call.
        if (pending.reply.outcome == Reply::Outcome::NoAnswer) {
            flying_.push_back(pending);
        } else {
            finishUrb(pending);
            ready_.push_back(pending);
        }
        g_object_unref(buffer);
        // The submission succeeds even if the reply is a stall; the caller learns of that from the
        // URB status when it reaps.
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    }

    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY: {
        // Cancelled URBs are returned before completed ones. With both queues empty the answer is
        // EAGAIN, also for REAPURB, which in the kernel would wait.
        std::deque<Pending>* source = !discarded_.empty() ? &discarded_ : !ready_.empty() ? &ready_ : nullptr;
        if (source == nullptr) {
            umockdev_ioctl_client_complete(client, -1, EAGAIN);
            return true;
        }
        Pending pending = source->front();
        source->pop_front();
        UMockdevIoctlData* pointer = umockdev_ioctl_data_resolve(arg, 0, sizeof(gpointer), nullptr);
        // The caller gets back the address of the URB it submitted. This must happen before the
        // entry's reference is released below.
        umockdev_ioctl_data_set_ptr(pointer, 0, pending.urb);
        g_object_unref(pointer);
        g_object_unref(pending.urb);
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    }

    case USBDEVFS_DISCARDURB: {
        // The argument is the URB's address in the client process, so it is compared with
        // client_addr and not with the local copy.
        gulong address = reinterpret_cast<gulong>(*reinterpret_cast<void**>(arg->data));
        auto found = std::find_if(flying_.begin(), flying_.end(),
                                  [&](const Pending& pending) { return pending.urb->client_addr == address; });
        if (found == flying_.end()) {
            // A URB that has already completed is no longer in flying_. The kernel also answers
            // EINVAL then, and the URB still comes back through a reap.
            umockdev_ioctl_client_complete(client, -1, EINVAL);
            return true;
        }
        // ENOENT is the status Linux gives a cancelled URB. The entry moves to discarded_ with its
        // reference, and the next reap returns it.
        reinterpret_cast<usbdevfs_urb*>(found->urb->data)->status = -ENOENT;
        reinterpret_cast<usbdevfs_urb*>(found->urb->data)->actual_length = 0;
        discarded_.push_back(*found);
        flying_.erase(found);
        umockdev_ioctl_client_complete(client, 0, 0);
        return true;
    }

    default: return false;
    }
}

FakeUsbBus::FakeUsbBus() {
    testbed_ = umockdev_testbed_new();
    if (testbed_ == nullptr) {
        throw std::runtime_error("umockdev testbed not available (run under umockdev-wrapper)");
    }
    // The testbed has to exist before libusb looks for devices, so it is created first.
    lumetor::zentrel::usb::resetContextForTesting();
    lumetor::zentrel::usb::setSleepFunction([this](lumetor::zentrel::usb::milliseconds duration) {
        std::function<void(size_t)> hook;
        size_t count = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            sleeps_.push_back(static_cast<int>(duration.count()));
            count = sleeps_.size();
            hook = sleepHook_;
        }
        // The hook runs after the lock is released, so it may call sleepsMs() or onSleep() without
        // a deadlock. It gets the number of sleeps so far, 1 for the first.
        if (hook) hook(count);
    });
}

FakeUsbBus::~FakeUsbBus() {
    lumetor::zentrel::usb::resetContextForTesting();
    // The installed function holds a pointer to this bus, so it has to be replaced before the bus
    // is gone. The printers go next and the testbed they were attached to goes last.
    lumetor::zentrel::usb::setSleepFunction({});
    printers_.clear();
    g_object_unref(testbed_);
}

FakeUsbPrinter& FakeUsbBus::add(FakePrinterDescription description) {
    auto printer = std::make_unique<FakeUsbPrinter>(std::move(description));
    // Device numbers start at 1 and follow the order of the calls, so the first printer is
    // /dev/bus/usb/001/001.
    unsigned number = static_cast<unsigned>(printers_.size() + 1);
    char devnode[64];
    std::snprintf(devnode, sizeof devnode, "/dev/bus/usb/001/%03u", number);
    // The handler is attached before the device record is added, so it is in place when the device
    // can first be found.
    if (!umockdev_testbed_attach_ioctl(testbed_, devnode, printer->handler(), nullptr)) {
        throw std::runtime_error("cannot attach the fake device node");
    }
    std::string record = "P: /devices/usb" + std::to_string(number) + "\n";
    // Skipping 5 characters drops "/dev/", and skipping 17 further down leaves just the
    // three-digit device number.
    record += std::string("N: ") + (devnode + 5) + "\n";
    record += "E: SUBSYSTEM=usb\nE: DRIVER=usb\nE: DEVTYPE=usb_device\n";
    record += "E: BUSNUM=001\n";
    record += std::string("E: DEVNUM=") + (devnode + 17) + "\n";
    record += std::string("E: DEVNAME=") + devnode + "\n";
    // The escaped \n belongs to the attribute's value, as sysfs files end in a newline; the real
    // one ends the line of the record.
    record += "A: bConfigurationValue=1\\n\n";
    record += "A: busnum=1\\n\n";
    record += "A: devnum=" + std::to_string(number) + "\\n\n";
    record += "A: speed=480\\n\n";
    // An H line gives a binary attribute as hex digits. This is the sysfs file from which libusb
    // reads the descriptors.
    record += "H: descriptors=";
    appendHex(record, descriptors(printer->description()));
    record += "\n";
    if (!umockdev_testbed_add_from_string(testbed_, record.c_str(), nullptr)) {
        throw std::runtime_error("cannot add the fake device");
    }
    printers_.push_back(std::move(printer));
    // The vector holds pointers, so this reference stays valid when more printers are added.
    return *printers_.back();
}

// Gives the place of the node below the testbed's root directory on the real disk. The root string
// belongs to the caller and is freed here.
std::string FakeUsbBus::deviceNodeFile(unsigned number) const {
    gchar* root = umockdev_testbed_get_root_dir(testbed_);
    char node[64];
    std::snprintf(node, sizeof node, "/dev/bus/usb/001/%03u", number);
    std::string path = std::string(root) + node;
    g_free(root);
    return path;
}

std::vector<int> FakeUsbBus::sleepsMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sleeps_;
}

void FakeUsbBus::onSleep(std::function<void(size_t)> hook) {
    // Setting an empty function turns the hook off again, since it is tested before each call.
    std::lock_guard<std::mutex> lock(mutex_);
    sleepHook_ = std::move(hook);
}

}  // namespace usbtest
