// Built only while the program's copy of the device link helpers is not part
// of the tree; the CMake file drops it as soon as zentrel_app_shared exists.
#include "ScannerShared.h"

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

extern "C" {

int forward_sock = -1;
int reverse_sock = -1;

void CloseTCPConnect(void)
{
    writeDebugLog("===Enter in CloseTCPConnect()===\n");
    if (forward_sock != -1)
        close(forward_sock);
    forward_sock = -1;
}

void CloseUDPConnect(void)
{
    writeDebugLog("===Enter in CloseUDPConnect()===\n");
    if (reverse_sock != -1)
        close(reverse_sock);
    reverse_sock = -1;
}

void writeDebugLog(const char* format, ...)
{
    if (access("/tmp/KMZDebug", F_OK) != 0)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

}  // extern "C"
