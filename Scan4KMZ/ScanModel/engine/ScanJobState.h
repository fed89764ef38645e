#pragma once
// The steps of one scan job and the one rule that moves a job from step to
// step. The job performs the step it is in, and the step's outcome, through
// nextScanJobState, names the next one. The job's state changes in one place
// (ScanJob::enterState, which writes each move to the debug log); the only
// moves the rule does not name are a fault's: a step that throws goes to
// Ending when the scanner granted the job, else straight to Ended.
//
//   Querying --ok--> Connecting --ok--> Checking --ok--> AskingJob --ok--> Scanning --ok--> Saving
//      |              |       |          |       |          |                |                |
//   not ok         failed  cancelled,  failed  cancelled  not ok          not ok        ok, feeder --> NextSheet
//      |              |   nothing to     |       |          |                |        ok, flatbed --> Ending
//      v              v     scan         v       v          v                v        not ok ------> Ending
//    Ended          Ended     v        Ended   Ending     Ending           Ending
//                           Ending
//
//   NextSheet --ok--> Scanning;  NextSheet --not ok--> Ending;  Ending --> Ended
//   a step that throws: Ending when the scanner granted the job, else Ended

#include <cstdint>

namespace lumetor::scan {

enum class ScanJobState {
    Querying,    // the attribute query; the rest of the job runs inside its answer
    Connecting,  // the job's connection, the page writer and the image path
    Checking,    // save folder, free space, the scanner's readiness
    AskingJob,   // the parameter request that grants the job id
    Scanning,    // one page: parameters, start, data, decoding
    Saving,      // the page's file is finished and the scanner told the page is done
    NextSheet,   // a feeder job: is another sheet waiting, and is there room for it?
    Ending,      // the cancel command when cancelled, the job-done command, the disconnect
    Ended,       // nothing more goes to the scanner
};

enum class ScanJobOutcome {
    Succeeded,
    Failed,
    Cancelled,      // the window's cancel was seen before or during the step
    NothingToScan,  // connected, but the request names no paper source that scans
};

// What the job's paper source does to its path: a flatbed page is the whole job.
enum class ScanJobSource { Flatbed, Feeder };

ScanJobState nextScanJobState(ScanJobState state, ScanJobOutcome outcome, ScanJobSource source);

// The state's name, for test messages.
const char* scanJobStateName(ScanJobState state);

}  // namespace lumetor::scan
