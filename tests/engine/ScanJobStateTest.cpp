// The steps of a scan job, walked through the one transition rule: the paths
// a flatbed and a feeder job take, where each failure and each cancel leads,
// and which of them still end the job with the scanner.
#include "ScanJobState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumetor::scan {
namespace {

using O = ScanJobOutcome;
using S = ScanJobState;

struct Walk {
    const char* name;
    ScanJobSource source;
    std::vector<O> outcomes;  // one for each step performed, from Querying
    std::vector<S> states;    // the states entered, in order
};

std::string names(const std::vector<S>& states) {
    std::string out;
    for (S s : states) out += std::string(scanJobStateName(s)) + " ";
    return out;
}

TEST(ScanJobStateTest, WalksTakeTheJobsPaths) {
    const ScanJobSource flatbed = ScanJobSource::Flatbed;
    const ScanJobSource feeder = ScanJobSource::Feeder;
    const O ok = O::Succeeded, failed = O::Failed, cancelled = O::Cancelled;
    const Walk walks[] = {
        {"FlatbedPage",
         flatbed,
         {ok, ok, ok, ok, ok, ok, ok},
         {S::Connecting, S::Checking, S::AskingJob, S::Scanning, S::Saving, S::Ending, S::Ended}},
        {"FeederOfThreeSheets",
         feeder,
         {ok, ok, ok, ok, ok, ok, ok, ok, ok, ok, ok, ok, failed, ok},
         {S::Connecting, S::Checking, S::AskingJob, S::Scanning, S::Saving, S::NextSheet, S::Scanning, S::Saving,
          S::NextSheet, S::Scanning, S::Saving, S::NextSheet, S::Ending, S::Ended}},
        // The job never exists on the scanner: no job-done command.
        {"QueryFails", flatbed, {failed}, {S::Ended}},
        {"CancelDuringTheQuery", feeder, {cancelled}, {S::Ended}},
        {"ConnectFails", flatbed, {ok, failed}, {S::Connecting, S::Ended}},
        {"CheckFails", feeder, {ok, ok, failed}, {S::Connecting, S::Checking, S::Ended}},
        // Connected: the scanner hears the end, cancel command first.
        {"CancelAfterTheConnect", flatbed, {ok, cancelled, ok}, {S::Connecting, S::Ending, S::Ended}},
        {"NothingToScan", flatbed, {ok, O::NothingToScan, ok}, {S::Connecting, S::Ending, S::Ended}},
        {"CancelDuringTheReadinessWait",
         feeder,
         {ok, ok, cancelled, ok},
         {S::Connecting, S::Checking, S::Ending, S::Ended}},
        {"NoJobGranted",
         flatbed,
         {ok, ok, ok, failed, ok},
         {S::Connecting, S::Checking, S::AskingJob, S::Ending, S::Ended}},
        {"PageLost",
         flatbed,
         {ok, ok, ok, ok, failed, ok},
         {S::Connecting, S::Checking, S::AskingJob, S::Scanning, S::Ending, S::Ended}},
        {"CancelMidPage",
         feeder,
         {ok, ok, ok, ok, cancelled, ok},
         {S::Connecting, S::Checking, S::AskingJob, S::Scanning, S::Ending, S::Ended}},
        {"PageNotSaved",
         feeder,
         {ok, ok, ok, ok, ok, failed, ok},
         {S::Connecting, S::Checking, S::AskingJob, S::Scanning, S::Saving, S::Ending, S::Ended}},
        {"JamBeforeTheSecondSheet",
         feeder,
         {ok, ok, ok, ok, ok, ok, failed, ok},
         {S::Connecting, S::Checking, S::AskingJob, S::Scanning, S::Saving, S::NextSheet, S::Ending, S::Ended}},
    };
    for (const auto& walk : walks) {
        S state = S::Querying;
        std::vector<S> entered;
        for (O outcome : walk.outcomes) {
            state = nextScanJobState(state, outcome, walk.source);
            entered.push_back(state);
        }
        EXPECT_EQ(names(entered), names(walk.states)) << walk.name;
    }
}

TEST(ScanJobStateTest, EndingAlwaysEndsAndEndedStaysEnded) {
    for (O outcome : {O::Succeeded, O::Failed, O::Cancelled, O::NothingToScan}) {
        for (ScanJobSource source : {ScanJobSource::Flatbed, ScanJobSource::Feeder}) {
            EXPECT_EQ(nextScanJobState(S::Ending, outcome, source), S::Ended);
            EXPECT_EQ(nextScanJobState(S::Ended, outcome, source), S::Ended);
        }
    }
}

// Once the scanner granted a job, no outcome leaves it without the end commands.
TEST(ScanJobStateTest, AGrantedJobIsAlwaysEndedWithTheScanner) {
    for (S state : {S::AskingJob, S::Scanning, S::Saving, S::NextSheet}) {
        for (O outcome : {O::Failed, O::Cancelled}) {
            for (ScanJobSource source : {ScanJobSource::Flatbed, ScanJobSource::Feeder}) {
                EXPECT_EQ(nextScanJobState(state, outcome, source), S::Ending) << scanJobStateName(state);
            }
        }
    }
}

}  // namespace
}  // namespace lumetor::scan
