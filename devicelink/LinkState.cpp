// The link's process-wide state. A close, read or write before any open takes
// the USB path (and finds no device), because the link kind starts as USB.

#include "libZentrel.h"

bool flagUSBDevice = true;
char g_Address[256] = {};
char g_enStr[256] = {};
uint16_t g_PortNumber = 0;
