/* The debug log: lines go to "/tmp/KMZLog.log" only while "/tmp/KMZDebug"
 * exists. Built into libZentrel and, as a separate copy, into the program. */
#ifndef ZENTREL_DEBUG_LOG_H
#define ZENTREL_DEBUG_LOG_H

#include <stdint.h>
#include <stdio.h>

#include "ZentrelExport.h"

ZENTREL_BEGIN_C

/* The open log stream: null, or stderr once opening the log file has failed. */
ZENTREL_API extern FILE* gDebugFile;

/* Writes one line: a date, time and process-id prefix, the formatted message and
 * a newline, with a single write so that lines from several threads stay whole. */
ZENTREL_API void writeDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

/* Opens the log stream when none is open and the switch file exists. */
ZENTREL_API void DebugStart(void);

/* Closes the log stream unless it is stderr, and clears it. */
ZENTREL_API void DebugEnd(void);

/* Hex dump of a buffer as log lines: ten bytes a line, then one line per byte left. */
ZENTREL_API void TraceBuffer(const uint8_t* data, uint16_t length);

ZENTREL_END_C

#endif
