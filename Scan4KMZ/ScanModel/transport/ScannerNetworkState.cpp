#include "ScannerNetworkState.h"

ScannerNetworkState& scannerNetworkState() {
    static ScannerNetworkState state;
    return state;
}
