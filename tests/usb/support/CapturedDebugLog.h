// The debug log as the USB tests see it: every line the transport writes is
// kept in memory so that tests can check the log texts.
#pragma once

#include <string>
#include <vector>

namespace usbtest {

std::vector<std::string> capturedLog();
void clearCapturedLog();
bool logContains(const std::string& text);

}  // namespace usbtest
