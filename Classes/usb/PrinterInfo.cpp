/*
 * Finds attached USB printers, keeps their names and device URIs in two lists, and sorts stored
 * URIs into kinds. detectPrinters filters devices by interface class, opens those left, and reads
 * the product and serial strings that make up an entry. The lookups by name or index answer from
 * the lists of the latest detectPrinters call, so they find nothing before the first one.
 * printerTypeWithURI and isSupportedDriver use no detected state.
 */
#include "PrinterInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "DebugLog.h"
#include "UsbSupport.h"
#include "Utf8Text.h"

namespace lumetor::usb {

using zentrel::usb::milliseconds;

namespace {

constexpr milliseconds kDescriptorTimeout{100};
constexpr uint16_t kDescriptorRequestLength = 256;
constexpr uint8_t kPrinterClass = LIBUSB_CLASS_PRINTER;

// Only a device with a printer-class interface can be one of ours; the udev
// rule grants the desktop user exactly those, so no other device is opened.
bool hasPrinterInterface(libusb_device* device) {
    libusb_config_descriptor* config = nullptr;
    // A device without an active configuration gives an error here and counts as no printer; there
    // is then nothing to free.
    if (libusb_get_active_config_descriptor(device, &config) != LIBUSB_SUCCESS) {
        return false;
    }
    bool found = false;
    // Both loops stop through found instead of returning, so the descriptor is freed after a match
    // too.
    for (uint8_t i = 0; i < config->bNumInterfaces && !found; ++i) {
        for (int alt = 0; alt < config->interface[i].num_altsetting && !found; ++alt) {
            found = config->interface[i].altsetting[alt].bInterfaceClass == kPrinterClass;
        }
    }
    libusb_free_config_descriptor(config);
    return found;
}

// The text of string descriptor `index`, or none when it cannot be read. The
// text ends at its first zero byte (a unit such as U+0100 keeps only 0x00).
std::optional<std::string> readText(libusb_device_handle* handle, uint8_t index) {
    uint8_t buffer[kDescriptorRequestLength] = {};
    int received = lumetor::zentrel::usb::readStringDescriptor(handle, index, kDescriptorTimeout, buffer,
                                                               kDescriptorRequestLength);
    if (received < 0) {
        return std::nullopt;
    }
    std::string text = lumetor::zentrel::usb::decodeStringDescriptor(buffer, static_cast<size_t>(received));
    // Without a zero byte find gives npos and min keeps the whole length; the bytes A, B, zero, C
    // are cut to AB.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

// An absent serial gives an empty string and an unreadable one gives none, so detectPrinters can
// list the first kind of printer and leave out the second.
std::optional<std::string> readSerial(libusb_device_handle* handle, uint8_t index) {
    if (index == 0) {
        return std::string();  // no serial: the link matches such a printer by an empty serial
    }
    return readText(handle, index);
}

bool startsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    // substr stops at the end of the text, so a text shorter than the prefix compares unequal.
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; });
}

}  // namespace

const std::vector<PrinterInfo::PrinterEntry>& PrinterInfo::detectPrinters(
    const std::vector<std::string>& supportedModels) {
    // The returned reference is to this same member, so a new call also changes the list an
    // earlier caller still holds.
    printerNames_.clear();
    printerInfoDicts_.clear();
    lumetor::zentrel::usb::forEachDevice([&](libusb_device* device, const libusb_device_descriptor& descriptor) {
        if (descriptor.iProduct == 0 || !hasPrinterInterface(device)) {
            return false;
        }
        libusb_device_handle* handle = nullptr;
        if (lumetor::zentrel::usb::openDevice(device, &handle) != kIOReturnSuccess) {
            return false;
        }
        std::optional<std::string> name = readText(handle, descriptor.iProduct);
        if (name && lumetor::platform::isValidUtf8(*name)) {
            // The first entry that matches and has a readable serial ends the loop, so a name
            // containing both X1 and X10 is listed once. An empty entry matches every name.
            for (const std::string& model : supportedModels) {
                if (name->find(model) == std::string::npos) {
                    continue;
                }
                std::optional<std::string> serial = readSerial(handle, descriptor.iSerialNumber);
                if (!serial) {
                    continue;  // try the next entry the name contains
                }
                char uri[512];
                // Vendor 0x1234, product 0x0010 and serial A7 give usb:4660,16,A7; without a
                // serial the text ends in the comma.
                std::snprintf(uri, sizeof uri, "usb:%u,%u,%s", static_cast<unsigned>(descriptor.idVendor),
                              static_cast<unsigned>(descriptor.idProduct), serial->c_str());
                // Both lists grow together, so one index means the same printer in each.
                printerNames_.push_back(*name);
                printerInfoDicts_.push_back(PrinterEntry{*name, uri});
                break;
            }
        }
        libusb_close(handle);
        return false;
    });
    return printerInfoDicts_;
}

int32_t PrinterInfo::indexOfPrinter(const std::string& name) const {
    for (size_t i = 0; i < printerInfoDicts_.size(); ++i) {
        if (printerInfoDicts_[i].printerName == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

std::optional<std::string> PrinterInfo::printerURIWithIndex(int64_t index) const {
    // The -1 that indexOfPrinter gives for an unknown name may be passed in and yields none.
    if (index < 0 || static_cast<uint64_t>(index) >= printerInfoDicts_.size()) {
        return std::nullopt;
    }
    return printerInfoDicts_[static_cast<size_t>(index)].printerURI;
}

std::optional<std::string> PrinterInfo::printerNameWithIndex(int64_t index) const {
    if (index < 0 || static_cast<uint64_t>(index) >= printerNames_.size()) {
        return std::nullopt;
    }
    return printerNames_[static_cast<size_t>(index)];
}

int32_t PrinterInfo::printerTypeWithURI(const char* uri) {
    if (uri == nullptr) {
        return kURITypeOther;
    }
    std::string text(uri);
    if (text.find("usb") != std::string::npos) {
        return kURITypeUSB;
    }
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // above 0x7F can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (startsWithAny(text, {"mdns", "dnssd"})) {
        return kURITypeServiceName;
    }
    if (startsWithAny(text, {"ipp", "lpd", "socket"})) {
        return kURITypeNetwork;
    }
    return kURITypeOther;
}

bool PrinterInfo::isSupportedDriver(const std::string& model, const std::vector<std::string>* supportedList) {
    if (supportedList == nullptr) {
        writeDebugLog("Empty supprtted model list!");
        return false;
    }
    // The whole model must be equal here, unlike the substring match in detectPrinters.
    return std::find(supportedList->begin(), supportedList->end(), model) != supportedList->end();
}

}  // namespace lumetor::usb
