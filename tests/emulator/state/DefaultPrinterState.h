// The printer the emulator pretends to be when a test sets nothing else: a ready
// monochrome network printer that reports itself as "ORVAN LM 530SN" (brand 0,
// model type 5), with one finished job in its log.
#pragma once

#include "PrinterDataState.h"

#include <string_view>

namespace lumetor::emulator {

inline constexpr std::string_view kDefaultModelName = "ORVAN LM 530SN";

// `ipv4Address` is reported as the printer's own address when it is a dotted
// IPv4 address; otherwise the address bytes stay zero.
PrinterDataState defaultPrinterState(std::string_view ipv4Address = {});

}  // namespace lumetor::emulator
