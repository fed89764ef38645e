/*
 * Maps an engine status code to the scan window's reaction and works out the page number its
 * progress text shows. The window's status callback asks for the reaction first and, on a page
 * start, for the number, which it stores back as its counter. Neither function keeps state.
 */
#include "ScanStatusReaction.h"

#include "ImageScanInfo.h"
#include "ScanStatusCodes.h"

namespace lumetor::scan {

using namespace scan_status;

StatusReaction reactionToStatus(int statusCode) {
    switch (statusCode) {
    case WarmingUp: return {StatusAction::WarmingUp, std::nullopt};
    case PageStarted: return {StatusAction::PageStarted, std::nullopt};
    case JobDone: return {StatusAction::JobDone, std::nullopt};
    case Cancelled: return {StatusAction::Cancelled, std::nullopt};
    case OutOfMemory:
    case NoConnection: return {StatusAction::Failed, "IDS_MSG_SCANNER_NOT_READY"};
    case TimeoutOrSendFailure: return {StatusAction::Failed, "IDS_MSG_TIMEOUT"};
    case PaperJam:
    case FeederPaperJam: return {StatusAction::Failed, "IDS_MSG_PAPER_JAM"};
    case CoverOpen: return {StatusAction::Failed, "ALERT_SCAN_FLETBED_COVER_OPEN!"};
    case FeederEmpty: return {StatusAction::Failed, "IDS_MSG_PAPER_EMPTY"};
    case ScannerBusy: return {StatusAction::Failed, "IDS_MSG_DEVICE_BUSY"};
    case SaveFolderUnusable: return {StatusAction::Failed, "IDS_MSG_FILE_PATH_INVALID"};
    case DiskFull: return {StatusAction::Failed, "IDS_MSG_DISK_NOT_ENOUGH"};
    case Unused12: return {StatusAction::Failed, "IDS_MSG_LIMIT_MAX_FILE_NAME"};
    case WarmUpTimeout: return {StatusAction::Failed, "IDS_MSG_WAKEUP_ERROR"};
    // An unlisted negative code still ends the job as a failure, but without a key there is no
    // alert; an unlisted code of zero or more leaves the window as it is.
    default: return {statusCode < 0 ? StatusAction::Failed : StatusAction::Nothing, std::nullopt};
    }
}

int pageNumberAtPageStart(int pageCounter, int shownPaperSource) {
    return shownPaperSource == scan_paper_source::Flatbed ? 1 : pageCounter + 1;
}

}  // namespace lumetor::scan
