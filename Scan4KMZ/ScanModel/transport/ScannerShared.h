#pragma once

// The socket-closing helpers and the debug log shared with the device link
// library, in the program's own build: CloseTCPConnect closes forward_sock,
// CloseUDPConnect closes reverse_sock, which here are this transport's sockets.
#include "DebugLog.h"
#include "libZentrel.h"
