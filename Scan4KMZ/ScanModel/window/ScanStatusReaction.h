#pragma once
// What the scan window does with each status code of the engine: progress
// texts, the end of a job, and the error alerts with their message keys.

#include <optional>
#include <string>

namespace lumetor::scan {

enum class StatusAction {
    Nothing,
    WarmingUp,    // progress text "IDS_WARMINGUP"
    PageStarted,  // progress text of the page number
    JobDone,      // buttons back, sheet closed
    Cancelled,    // buttons and sheet stay; a preview's image is cleared
    Failed,       // buttons back, sheet closed, then the alert when there is a message
};

struct StatusReaction {
    StatusAction action = StatusAction::Nothing;
    std::optional<std::string> messageKey;  // for Failed
};

StatusReaction reactionToStatus(int statusCode);

// The page number a page start shows: 1 on the flatbed, the next one in the feeder.
int pageNumberAtPageStart(int pageCounter, int shownPaperSource);

}  // namespace lumetor::scan
