#include "PrinterLink.h"

#if __has_include("libZentrel.h")
#include "libZentrel.h"
#define LINK_CALL(call, fallback) call
#else
// Until the library is in the tree, the default link answers failure.
#define LINK_CALL(call, fallback) fallback
#endif

namespace link_controller {

int ZentrelPrinterLink::open(const char* deviceURI) {
    (void)deviceURI;
    return LINK_CALL(VLMOpenFile(deviceURI), 0);
}

bool ZentrelPrinterLink::read(std::uint8_t* block, std::int64_t length, std::int64_t* gotLength) {
    (void)block, (void)length, (void)gotLength;
    return LINK_CALL(VLMReadFile(block, length, gotLength), false);
}

bool ZentrelPrinterLink::write(const std::uint8_t* record, std::int64_t length, std::int64_t* outLength) {
    (void)record, (void)length, (void)outLength;
    return LINK_CALL(VLMWriteFile(record, length, outLength), false);
}

int ZentrelPrinterLink::close() { return LINK_CALL(VLMCloseFile(), 0); }

}  // namespace link_controller
