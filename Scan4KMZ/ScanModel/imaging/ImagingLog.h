#pragma once
// The image pipeline writes its debug-log lines through a sink that the program
// installs at start-up (the debug log lives in the link library's shared code,
// which this plain C++ module does not link). Without a sink the lines are dropped.

namespace lumetor::imaging {

using DebugLogSink = void (*)(const char* line);

void setDebugLogSink(DebugLogSink sink);

// printf-style; formats into one line and hands it to the sink.
void imagingDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A line for the system log (syslog).
void imagingSystemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace lumetor::imaging
