/*
 * Formats each debug log call into a string and appends it to a list in memory, which tests can
 * copy, search or clear. One mutex guards the list.
 */
#include "CapturedDebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "DebugLog.h"

namespace {

std::mutex logMutex;
std::vector<std::string> lines;

}  // namespace

extern "C" void writeDebugLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A longer text is cut to 2047 characters.
    char line[2048];
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(logMutex);
    lines.emplace_back(line);
}

namespace usbtest {

std::vector<std::string> capturedLog() {
    std::lock_guard<std::mutex> lock(logMutex);
    return lines;
}

void clearCapturedLog() {
    std::lock_guard<std::mutex> lock(logMutex);
    lines.clear();
}

bool logContains(const std::string& text) {
    // This searches a copy; capturedLog() takes the lock itself.
    for (const std::string& line : capturedLog()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace usbtest
