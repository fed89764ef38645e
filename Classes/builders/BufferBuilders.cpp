// The buffer forms of the builders: each wraps its text form.

#include "SettingRecordBuilders.h"

using lumetor::record::PrintSettingInfo;

namespace lumetor::builders::buffer {

// The qualified builders::name() picks the text form; the bare name would find the buffer function
// being defined. For example, BuildCmdSelfTest answers 30: 8 for the tag, 3 + 8 for the name and 3
// + 8 for the value.
#define LUMETOR_COMMAND_BUILDER(name) \
    std::int64_t name(std::uint8_t* dst, std::int64_t size) { return copyRecordInto(builders::name(), dst, size); }
// With command 13, BuildCmdRemote answers 0 for an empty record, while BuildRemoteConfirm answers
// 27 for an entry without a value.
#define LUMETOR_NUMBERED_BUILDER(name)                                     \
    std::int64_t name(std::uint8_t* dst, std::int64_t size, int command) { \
        return copyRecordInto(builders::name(command), dst, size);         \
    }
// The record is built anew on each call, so a length query and the copy after it agree only if
// info is unchanged in between.
#define LUMETOR_RECORD_BUILDER(name)                                                        \
    std::int64_t name(std::uint8_t* dst, std::int64_t size, const PrintSettingInfo& info) { \
        return copyRecordInto(builders::name(info), dst, size);                             \
    }

// Each use needs a text builder of the same name and arguments, or it does not compile.
LUMETOR_COMMAND_BUILDER(BuildCmdSelfTest)
LUMETOR_COMMAND_BUILDER(BuildCmdTestPage)
LUMETOR_COMMAND_BUILDER(BuildCmdPCLTypeList)
LUMETOR_COMMAND_BUILDER(BuildCmdPSTypeList)
LUMETOR_COMMAND_BUILDER(BuildCmdCrRegTray1)
LUMETOR_COMMAND_BUILDER(BuildCmdCrRegTray2)
LUMETOR_COMMAND_BUILDER(BuildCmdCrRegBypassTray)
LUMETOR_COMMAND_BUILDER(BuildCmdCrRegDuplex)
LUMETOR_COMMAND_BUILDER(BuildCmdInitialize)
LUMETOR_NUMBERED_BUILDER(BuildCmdRemote)
LUMETOR_NUMBERED_BUILDER(BuildRemoteConfirm)

LUMETOR_RECORD_BUILDER(BuildSetAdminAccessCode)
LUMETOR_RECORD_BUILDER(BuildSetPaperInput)
LUMETOR_RECORD_BUILDER(BuildSetRegistration)
LUMETOR_RECORD_BUILDER(BuildSetSystem)
LUMETOR_RECORD_BUILDER(BuildSetIPv6)
LUMETOR_RECORD_BUILDER(BuildSetNetwork1)
LUMETOR_RECORD_BUILDER(BuildSetNetwork2)
LUMETOR_RECORD_BUILDER(BuildSetNetwork3)
LUMETOR_RECORD_BUILDER(BuildSetWireless)
LUMETOR_RECORD_BUILDER(BuildSetPrinterPCL)
LUMETOR_RECORD_BUILDER(BuildSetRemoteProxy)
LUMETOR_RECORD_BUILDER(BuildSetWPS)

}  // namespace lumetor::builders::buffer
