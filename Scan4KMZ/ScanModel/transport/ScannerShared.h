#pragma once

// The socket-closing helpers and the debug log shared with the device link
// library, in the program's own build: CloseTCPConnect closes forward_sock,
// CloseUDPConnect closes reverse_sock, which here are this transport's sockets.
#if defined(LUMETOR_HAVE_ZENTREL_APP_SHARED)
#include "DebugLog.h"
#include "libZentrel.h"
#else
extern "C" {
extern int forward_sock;
extern int reverse_sock;
void CloseTCPConnect(void);
void CloseUDPConnect(void);
void writeDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
#endif
