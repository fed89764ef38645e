#pragma once
// The decisions of the printer choice that need no window: the device URI of
// an address, the reconnect to the stored printer, the typed address, and the
// host of a stored URI. Plain C++, so that they are tested as tables.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumetor::app {

// The connection type handed to the link with a device URI.
enum class ConnectionType : int32_t { USB = 0, Network = 1 };

// Contains ':' (IPv6, with any "%" and interface name).
bool isIPv6Address(std::string_view address);

// "lpd://" and the address; an IPv6 address in square brackets.
std::string lpdURIForAddress(std::string_view address);

// The host part of a URI ("ipp://host:631/q" -> "host", "lpd://[fe80::1%eth0]/q" -> "fe80::1%eth0").
std::string hostOfURI(std::string_view uri);

// Looks a host up to a numeric address of the family the host implies: an
// IPv6 host is taken as it is; an IPv4 host name answers the dotted text of
// its first address. None when nothing is found.
using HostResolver = std::function<std::optional<std::string>(const std::string& host)>;
std::optional<std::string> resolveHostNumerically(const std::string& host);

// What the stored preferences say to do at start-up.
struct StoredPrinter {
    std::string name;     // "LastUsedPrinter"
    std::string type;     // "LastUsedPrinterType"
    std::string address;  // "FavoriteIPAddress": an address or a "usb:" URI
};

struct ReconnectPlan {
    enum class Action {
        ShowStartupPanel,  // nothing usable is stored
        ConnectNetwork,    // connect to `address` through `uri`
        ConnectUSB,        // connect through `uri`
        ShowNoAnswer,      // the stored URI is of no kind we can open
    };
    Action action = Action::ShowStartupPanel;
    std::string uri;
    std::string address;  // the network address in use (printerIPAdd)
    std::string nameOfLastPrinter;
};

// `currentAddress` is the address in use so far; a stored URI whose host is
// not found leaves it as it is.
ReconnectPlan planReconnect(const StoredPrinter& stored, const std::string& currentAddress,
                            const HostResolver& resolve = resolveHostNumerically);

// What to store once a link succeeded: a network printer by the marker name
// and its address; a USB printer chosen from the list by its list name and
// URI; nothing for a USB printer reached by the reconnect (no list position).
std::optional<StoredPrinter> printerToStore(bool isNetworkConnect, const std::string& address,
                                            const std::optional<std::string>& usbListName, const std::string& usbURI);

// The text typed into the start-up panel, lower-cased. An IPv6 address without
// a usable interface part needs the interface probe.
struct TypedAddress {
    std::string address;  // without a trailing empty "%"
    bool needsInterfaceProbe = false;
};
TypedAddress readTypedAddress(std::string_view typed);
// The address with "%" and the interface that reaches it, when one was found.
std::string withInterface(const std::string& address, const std::optional<std::string>& interfaceName);

}  // namespace lumetor::app
