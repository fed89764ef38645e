#pragma once
// The setting-record builders: a command number or the printer-data record in,
// a complete setting record out. They keep no state and never change the record.
//
// Each builder comes twice: one form answers the record as text (nothing when
// an entry cannot be framed); the buffer form
// (dst, size) answers the record's full length and copies the record into dst
// only when dst is given and the record fits (see copyRecordInto).

#include <cstdint>

#include "PrintSettingInfo.h"
#include "SetItemWriter.h"

namespace lumetor::builders {

// One-entry commands.
BuiltRecord BuildCmdSelfTest();
BuiltRecord BuildCmdTestPage();
BuiltRecord BuildCmdPCLTypeList();
BuiltRecord BuildCmdPSTypeList();
BuiltRecord BuildCmdCrRegTray1();
BuiltRecord BuildCmdCrRegTray2();
BuiltRecord BuildCmdCrRegBypassTray();
BuiltRecord BuildCmdCrRegDuplex();
BuiltRecord BuildCmdInitialize();
// Remote-service commands 10, 11 and 12; any other number gives an empty record.
BuiltRecord BuildCmdRemote(int command);
BuiltRecord BuildRemoteConfirm(int command);

// Records built from the printer-data record.
BuiltRecord BuildSetAdminAccessCode(const record::PrintSettingInfo& info);
BuiltRecord BuildSetPaperInput(const record::PrintSettingInfo& info);
BuiltRecord BuildSetRegistration(const record::PrintSettingInfo& info);
BuiltRecord BuildSetSystem(const record::PrintSettingInfo& info);
BuiltRecord BuildSetIPv6(const record::PrintSettingInfo& info);
BuiltRecord BuildSetNetwork1(const record::PrintSettingInfo& info);
BuiltRecord BuildSetNetwork2(const record::PrintSettingInfo& info);
BuiltRecord BuildSetNetwork3(const record::PrintSettingInfo& info);
BuiltRecord BuildSetWireless(const record::PrintSettingInfo& info);
BuiltRecord BuildSetPrinterPCL(const record::PrintSettingInfo& info);
BuiltRecord BuildSetRemoteProxy(const record::PrintSettingInfo& info);
BuiltRecord BuildSetWPS(const record::PrintSettingInfo& info);

// The buffer forms, kept apart so that a builder's name alone picks one form.
namespace buffer {

std::int64_t BuildCmdSelfTest(std::uint8_t* dst, std::int64_t size);
std::int64_t BuildCmdTestPage(std::uint8_t* dst, std::int64_t size);
std::int64_t BuildCmdPCLTypeList(std::uint8_t* dst, std::int64_t size);
std::int64_t BuildCmdPSTypeList(std::uint8_t* dst, std::int64_t size);
std::int64_t BuildCmdCrRegTray1(std::uint8_t* dst, std::int64_t size);
std::int64_t BuildCmdCrRegTray2(std::uint8_t* dst, std::int64_t size);
std::int64_t BuildCmdCrRegBypassTray(std::uint8_t* dst, std::int64_t size);
std::int64_t BuildCmdCrRegDuplex(std::uint8_t* dst, std::int64_t size);
std::int64_t BuildCmdInitialize(std::uint8_t* dst, std::int64_t size);
std::int64_t BuildCmdRemote(std::uint8_t* dst, std::int64_t size, int command);
std::int64_t BuildRemoteConfirm(std::uint8_t* dst, std::int64_t size, int command);

std::int64_t BuildSetAdminAccessCode(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetPaperInput(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetRegistration(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetSystem(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetIPv6(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetNetwork1(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetNetwork2(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetNetwork3(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetWireless(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetPrinterPCL(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetRemoteProxy(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);
std::int64_t BuildSetWPS(std::uint8_t* dst, std::int64_t size, const record::PrintSettingInfo& info);

}  // namespace buffer

}  // namespace lumetor::builders
