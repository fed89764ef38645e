// The link's two sockets and their closing. Built into libZentrel and, as the
// program's own copy, into the scanner transport, which closes its own sockets
// through these same names.

#include <unistd.h>

#include "libZentrel.h"

int reverse_sock = -1;
int forward_sock = -1;

namespace {

void closeSocket(int* socketVariable) {
    if (*socketVariable != -1) close(*socketVariable);
    *socketVariable = -1;
}

}  // namespace

extern "C" {

void CloseUDPConnect(void) {
    writeDebugLog("===Enter in CloseUDPConnect()===\n");
    closeSocket(&reverse_sock);
}

void CloseTCPConnect(void) {
    writeDebugLog("===Enter in CloseTCPConnect()===\n");
    closeSocket(&forward_sock);
}

}  // extern "C"
