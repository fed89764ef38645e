// Internal hooks of the debug log, for tests.
#pragma once

namespace lumetor::zentrel {

// Replaces the switch-file and log-file paths ("/tmp/KMZDebug", "/tmp/KMZLog.log").
// Call before any thread logs; paths longer than the buffers are refused (false).
bool setDebugLogPaths(const char* switchPath, const char* logPath);

}  // namespace lumetor::zentrel
