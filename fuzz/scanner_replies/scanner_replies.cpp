// Feeds arbitrary bytes to every parser of a scanner reply.
#include "ScanRecords.h"

using namespace lumetor::scan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Unsigned, so adding up arbitrary field values may wrap around without undefined behaviour.
    unsigned sum = 0;
    // Each parser gets the whole input from its first byte, so a refusal by one does not keep the
    // next from running.
    if (const auto s = parseScanStatus(data, size)) sum += s->Behavior + s->ADFStatus + s->ADFPaperStatus + s->Time;
    if (const auto g = parseGetParameter(data, size)) sum += g->JobIdentify;
    if (const auto d = parseDeviceInfo(data, size))
        sum += d->marker() + d->ScannerStatus() + d->echoedTime() + d->ScannerType() + d->DeviceCurrentStatus() +
               d->networkIdWord();
    if (const auto h = parseJpegBlockHeader(data, size)) sum += h->dataSize + h->blockIndex + (h->lastBlock ? 1 : 0);
    if (const auto p = parseSetParameter(data, size)) sum += p->WidthPixels;
    // The result depends on the sum, so the compiler cannot simply discard the field reads above.
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
