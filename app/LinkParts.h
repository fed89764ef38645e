#pragma once
// The program's real parts behind the shell's interfaces: the USB printer
// list and the printer link controller with its status model.

#include <memory>
#include <string>
#include <vector>

#include "PrinterConnection.h"

namespace lumetor::platform {
class MainThreadExecutor;
class NotificationCenter;
class Bundle;
}  // namespace lumetor::platform

namespace lumetor::app {

std::unique_ptr<UsbPrinterList> makeUsbPrinterList();

struct LinkEnvironment {
    platform::MainThreadExecutor* mainThread = nullptr;
    platform::NotificationCenter* notifications = nullptr;
    const platform::Bundle* bundle = nullptr;
    std::string applicationId;
    std::vector<std::string> supportedModels;
};

std::unique_ptr<PrinterConnection> makePrinterConnection(LinkDelegate& delegate, const LinkEnvironment& environment);

}  // namespace lumetor::app
