#pragma once
// Field offsets inside the printer's status blocks, as the printer lays them
// out, for writing fixtures into the emulator's printer-data state.

#include <cstddef>

namespace lumetor::status {

namespace fields {
// General status block (NormalUse).
inline constexpr std::size_t kMarketByte = 9, kModelType = 10, kMainStatus = 36, kSubStatus = 37, kTonerFlags = 42,
                             kTrayFlags = 43, kBypassSize = 44, kTray1Size = 45, kTray2Size = 46, kBypassType = 48,
                             kTray1Type = 49, kTray2Type = 50, kPDLMenu = 51, kTonerK = 52, kTonerEndMode = 53,
                             kRefill = 54, kWarnFlags = 56, kInstallFlags = 57, kBrand = 63;
inline constexpr unsigned kMarketBit = 3, kModelInfoBit = 6, kIrregularKBit = 0, kBypassEmptyBit = 4,
                          kTray2InstallBit = 4, kUsbWarnBit = 0;
// System block (prnSystem), paper-input block (prnInput), configuration block (prnCfg).
inline constexpr std::size_t kWaste = 5, kFuser = 6, kTransfer = 7, kFeed = 20, kSystemVersion = 24,
                             kColourCounter = 32, kTotalCounter = 44, kMemory = 62, kDuplexCounter = 60,
                             kMonoCounter = 60;
// Network blocks.
inline constexpr std::size_t kIP = 48, kMask = 52, kMAC = 56, kVersionText = 32, kNameText = 6, kActiveInterface = 39,
                             kEMLifeDisp = 8, kWifiMAC = 5;
// Job log entries (JobHistory, JobHistory2).
inline constexpr std::size_t kFileName = 6, kUserName = 36, kPages = 56, kJobStatus = 58, kJobTime = 60, kJobName = 6;
}  // namespace fields

}  // namespace lumetor::status
