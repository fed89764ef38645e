#include "ScannerWaits.h"

#include "ScannerNetworkState.h"

namespace {
ScannerTransportWaits g_waits;
ScannerNetworkState g_networkState;
}  // namespace

const ScannerTransportWaits& scannerTransportWaits()
{
    return g_waits;
}

void setScannerTransportWaits(const ScannerTransportWaits& waits)
{
    g_waits = waits;
}

ScannerNetworkState& scannerNetworkState()
{
    return g_networkState;
}
