#pragma once
// What a new status code does to the main window: a change to the no-answer
// code clears the record once; a serious state brings a minimized window back.

#include <cstdint>

namespace lumetor::mainwindow {

// The printer did not answer the link probe.
inline constexpr std::int32_t kNoAnswerStatusCode = 90001;
// Main statuses from this one up (bits 8-15 of the code) restore a minimized window.
inline constexpr unsigned kRestoringMainStatus = 0x0B;

struct StatusCodeChange {
    bool changed = false;
    bool clearRecord = false;
    bool restoreWindow = false;
};

unsigned mainStatusOf(std::int32_t code);
StatusCodeChange statusCodeChange(std::int32_t previous, std::int32_t code, bool minimized);

}  // namespace lumetor::mainwindow
