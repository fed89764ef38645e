#include "ScanJobState.h"

namespace lumetor::scan {

ScanJobState nextScanJobState(ScanJobState state, ScanJobOutcome outcome, ScanJobSource source) {
    using S = ScanJobState;
    using O = ScanJobOutcome;
    switch (state) {
    case S::Querying:
        // A cancel during the query, or a query that found the scanner unable: no job is opened.
        return outcome == O::Succeeded ? S::Connecting : S::Ended;
    case S::Connecting:
        if (outcome == O::Succeeded) return S::Checking;
        // Connected and cancelled, or nothing to scan: the scanner still hears the job's end.
        return outcome == O::Failed ? S::Ended : S::Ending;
    case S::Checking:
        // A failed check ends the job before it exists on the scanner: no job-done command.
        if (outcome == O::Failed) return S::Ended;
        return outcome == O::Succeeded ? S::AskingJob : S::Ending;
    case S::AskingJob: return outcome == O::Succeeded ? S::Scanning : S::Ending;
    case S::Scanning: return outcome == O::Succeeded ? S::Saving : S::Ending;
    case S::Saving:
        if (outcome != O::Succeeded) return S::Ending;
        return source == ScanJobSource::Flatbed ? S::Ending : S::NextSheet;
    case S::NextSheet: return outcome == O::Succeeded ? S::Scanning : S::Ending;
    case S::Ending:
    case S::Ended: return S::Ended;
    }
    return S::Ended;
}

const char* scanJobStateName(ScanJobState state) {
    switch (state) {
    case ScanJobState::Querying: return "Querying";
    case ScanJobState::Connecting: return "Connecting";
    case ScanJobState::Checking: return "Checking";
    case ScanJobState::AskingJob: return "AskingJob";
    case ScanJobState::Scanning: return "Scanning";
    case ScanJobState::Saving: return "Saving";
    case ScanJobState::NextSheet: return "NextSheet";
    case ScanJobState::Ending: return "Ending";
    case ScanJobState::Ended: return "Ended";
    }
    return "?";
}

}  // namespace lumetor::scan
