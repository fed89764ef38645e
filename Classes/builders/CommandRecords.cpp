// The one-entry command records.

#include <string_view>

#include "SettingRecordBuilders.h"

namespace lumetor::builders {

namespace {

// Frames one pair as a whole record: "INITIALIZE" with "ON" becomes "@KMZ_SET010INITIALIZE002ON".
BuiltRecord singleEntry(std::string_view name, std::string_view value) {
    RecordAssembler record;
    record.add(name, value);
    return record.finish();
}

// The page commands share the entry name TESTPAGE; only the value tells them apart.
BuiltRecord testPage(std::string_view which) { return singleEntry("TESTPAGE", which); }

// Both remote builders switch on these numbers, so a new command needs a case in each. The confirm
// values 0, 1 and 2 follow the same order as 10, 11 and 12.
constexpr int kRemoteReference = 10;
constexpr int kRemoteRegistration = 11;
constexpr int kRemoteCommunicationTest = 12;

}  // namespace

BuiltRecord BuildCmdSelfTest() { return testPage("SELFTEST"); }
BuiltRecord BuildCmdTestPage() { return testPage("TESTPAGE"); }
BuiltRecord BuildCmdPCLTypeList() { return testPage("PCLTYPELIST"); }
BuiltRecord BuildCmdPSTypeList() { return testPage("PSTYPELIST"); }
BuiltRecord BuildCmdCrRegTray1() { return testPage("CRREGTRAY1"); }
BuiltRecord BuildCmdCrRegTray2() { return testPage("CRREGTRAY2"); }
BuiltRecord BuildCmdCrRegBypassTray() { return testPage("CRREGBYPASSTRAY"); }
BuiltRecord BuildCmdCrRegDuplex() { return testPage("CRREGDUPLEX"); }
BuiltRecord BuildCmdInitialize() { return singleEntry("INITIALIZE", "ON"); }

BuiltRecord BuildCmdRemote(int command) {
    switch (command) {
    case kRemoteReference: return singleEntry("EXECUTEREFERENCE", "ON");
    case kRemoteRegistration: return singleEntry("EXECUTEREGISTRATION", "ON");
    case kRemoteCommunicationTest: return singleEntry("COMMUTEST", "ON");
    // This is a present but empty record, not nullopt, so a caller can tell an unknown command
    // from a refused entry.
    default: return std::string();
    }
}

BuiltRecord BuildRemoteConfirm(int command) {
    switch (command) {
    case kRemoteReference: return singleEntry("REMOTECONFIRM", "0");
    case kRemoteRegistration: return singleEntry("REMOTECONFIRM", "1");
    case kRemoteCommunicationTest: return singleEntry("REMOTECONFIRM", "2");
    // Unlike BuildCmdRemote, an unknown number still gives a framed entry here, with value length
    // 000.
    default: return singleEntry("REMOTECONFIRM", "");
    }
}

}  // namespace lumetor::builders
