/*
 * Forwards each call unchanged to the library. Its functions take no link handle, so all instances
 * share one link and callers must keep their exchanges from overlapping.
 */
#include "PrinterLink.h"

#include "libZentrel.h"

namespace lumetor::link {

int ZentrelPrinterLink::open(const char* deviceURI) { return VLMOpenFile(deviceURI); }

bool ZentrelPrinterLink::read(std::uint8_t* block, std::int64_t length, std::int64_t* gotLength) {
    return VLMReadFile(block, length, gotLength);
}

bool ZentrelPrinterLink::write(const std::uint8_t* record, std::int64_t length, std::int64_t* outLength) {
    return VLMWriteFile(record, length, outLength);
}

int ZentrelPrinterLink::close() { return VLMCloseFile(); }

}  // namespace lumetor::link
