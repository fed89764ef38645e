/*
 * Keeps one process-wide set of transport waits, handed out by const reference and replaced whole
 * by the setter.
 */
#include "ScannerWaits.h"

namespace lumetor::scan {

namespace {
ScannerTransportWaits g_waits;
}  // namespace

const ScannerTransportWaits& scannerTransportWaits() { return g_waits; }

void setScannerTransportWaits(const ScannerTransportWaits& waits) { g_waits = waits; }

}  // namespace lumetor::scan
