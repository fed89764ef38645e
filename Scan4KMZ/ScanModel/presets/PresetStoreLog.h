#pragma once
// Where the presets store reports its failures: the system log unless the
// owner installs a sink of its own (tests collect the lines).
#include <functional>
#include <string>

namespace lumetor::scan {

using SystemLogSink = std::function<void(const std::string& line)>;

// Writes one line to syslog.
void writeSystemLog(const std::string& line);

}  // namespace lumetor::scan
