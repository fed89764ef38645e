/*
 * Formats each log line in a stack buffer, cut to 1023 characters, then hands it to the installed
 * sink or syslog.
 */
#include "ImagingLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <syslog.h>

namespace lumetor::imaging {

namespace {
constexpr std::size_t kMaxLogLine = 1024;
std::atomic<DebugLogSink> gDebugLogSink{nullptr};
}  // namespace

void setDebugLogSink(DebugLogSink sink) { gDebugLogSink.store(sink); }

void imagingDebugLog(const char* format, ...) {
    // Loaded once, so a concurrent reset to null cannot slip in between check and call.
    DebugLogSink sink = gDebugLogSink.load();
    if (!sink) return;
    char line[kMaxLogLine];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    sink(line);
}

void imagingSystemLog(const char* format, ...) {
    char line[kMaxLogLine];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // Passed as an argument, so percent signs in the text stay literal.
    syslog(LOG_NOTICE, "%s", line);
}

}  // namespace lumetor::imaging
