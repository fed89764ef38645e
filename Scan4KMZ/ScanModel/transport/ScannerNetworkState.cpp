/*
 * Holds the single network state, built on the first call and shared by all callers.
 */
#include "ScannerNetworkState.h"

namespace lumetor::scan {

ScannerNetworkState& scannerNetworkState() {
    static ScannerNetworkState state;
    return state;
}

}  // namespace lumetor::scan
