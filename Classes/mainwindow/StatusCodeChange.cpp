/*
 * Compares a new status code with the previous one; a repeated code asks for nothing.
 */
#include "StatusCodeChange.h"

namespace lumetor::mainwindow {

unsigned mainStatusOf(std::int32_t code) { return (static_cast<std::uint32_t>(code) >> 8) & 0xFFu; }

StatusCodeChange statusCodeChange(std::int32_t previous, std::int32_t code, bool minimized) {
    if (code == previous) return {};
    // 90001 is 0x15F91, whose main status is 0x5F, so a lost printer also restores a minimized
    // window.
    return {true, code == kNoAnswerStatusCode, minimized && mainStatusOf(code) >= kRestoringMainStatus};
}

}  // namespace lumetor::mainwindow
