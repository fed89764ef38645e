#pragma once
// The program's own copy of the debug log.

#if __has_include("DebugLog.h")
#include "DebugLog.h"
#else
// Until the program's debug-log module is in the tree: lines go to stderr.
#include <cstdarg>
#include <cstdio>
__attribute__((format(printf, 1, 2))) inline void writeDebugLog(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
}
#endif
