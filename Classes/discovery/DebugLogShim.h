#pragma once
// The program's own copy of the debug log.
#if __has_include("DebugLog.h")
#include "DebugLog.h"
#else
inline void writeDebugLog(const char*, ...) {}
#endif
