/*
 * Decides which printer to connect to and what to remember of it, without touching a window or the
 * link. At start-up planReconnect() turns the stored name, type and address into an action with
 * its URI, taking a stored URI apart with hostOfURI() and the resolver. For a typed address,
 * readTypedAddress() normalizes the text and tells whether withInterface() should complete it.
 * After a successful link, printerToStore() yields the record that a later planReconnect() reads.
 */
#include "PrinterChoice.h"

#include <netdb.h>
#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>

#include "PrinterInfo.h"
#include "QZAppInfoKeys.h"

using namespace lumetor::prefs;
using lumetor::usb::PrinterInfo;

namespace lumetor::app {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

bool isIPv6Address(std::string_view address) { return address.find(':') != std::string_view::npos; }

std::string lpdURIForAddress(std::string_view address) {
    return isIPv6Address(address) ? "lpd://[" + std::string(address) + "]" : "lpd://" + std::string(address);
}

std::string hostOfURI(std::string_view uri) {
    const std::size_t scheme = uri.find("://");
    std::string_view rest = scheme == std::string_view::npos ? uri : uri.substr(scheme + 3);
    rest = rest.substr(0, rest.find('/'));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // Brackets are handled before the port is cut, because an IPv6 address has colons of its own.
    // In "[fe80::1]:515" the bracket closes at 8, so 7 characters from position 1 are taken.
    if (rest.starts_with('[')) {
        const std::size_t close = rest.find(']');
        return std::string(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

std::optional<std::string> resolveHostNumerically(const std::string& host) {
    if (host.empty()) return std::nullopt;
    if (isIPv6Address(host)) return host;
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid. The lookup
    // blocks until it is answered.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return std::string(text);
}

ReconnectPlan planReconnect(const StoredPrinter& stored, const std::string& currentAddress,
                            const HostResolver& resolve) {
    ReconnectPlan plan;
    if (stored.name.empty() || stored.type.empty()) return plan;
    if (stored.type == kPrinterTypeNetwork) {
        // A named network queue is never stored by this program; offer the
        // choice instead of opening nothing.
        if (stored.name != kNetworkPrinterMarker) return plan;
        plan.action = ReconnectPlan::Action::ConnectNetwork;
        plan.address = stored.address;
        plan.uri = lpdURIForAddress(stored.address);
        plan.nameOfLastPrinter = stored.address;
        return plan;
    }
    // From here on the stored address is a device URI, and its scheme rather than the stored type
    // decides how to connect.
    plan.nameOfLastPrinter = stored.name;
    switch (PrinterInfo::printerTypeWithURI(stored.address.c_str())) {
    case PrinterInfo::kURITypeUSB:
        plan.action = ReconnectPlan::Action::ConnectUSB;
        plan.uri = stored.address;
        plan.address = currentAddress;
        break;
    case PrinterInfo::kURITypeNetwork: {
        const auto resolved = resolve(hostOfURI(stored.address));
        plan.action = ReconnectPlan::Action::ConnectNetwork;
        plan.address = resolved.value_or(currentAddress);
        // Rebuilt from the numeric address, so the scheme, port and queue path of the stored URI
        // are not carried over.
        plan.uri = lpdURIForAddress(plan.address);
        break;
    }
    default:
        plan.action = ReconnectPlan::Action::ShowNoAnswer;
        plan.address = currentAddress;
        break;
    }
    return plan;
}

std::optional<StoredPrinter> printerToStore(bool isNetworkConnect, const std::string& address,
                                            const std::optional<std::string>& usbListName, const std::string& usbURI) {
    if (isNetworkConnect) return StoredPrinter{kNetworkPrinterMarker, kPrinterTypeNetwork, address};
    if (!usbListName) return std::nullopt;
    return StoredPrinter{*usbListName, kPrinterTypeUSB, usbURI};
}

TypedAddress readTypedAddress(std::string_view typed) {
    TypedAddress result{lower(typed)};
    // A bare "%" names no interface, so "fe80::1%" becomes "fe80::1" and asks for the probe, while
    // "FE80::1%EN0" becomes "fe80::1%en0" and does not.
    if (result.address.ends_with('%')) result.address.pop_back();
    result.needsInterfaceProbe = isIPv6Address(result.address) && result.address.find('%') == std::string::npos;
    return result;
}

std::string withInterface(const std::string& address, const std::optional<std::string>& interfaceName) {
    if (!interfaceName || interfaceName->empty()) return address;
    return address + "%" + *interfaceName;
}

}  // namespace lumetor::app
