#pragma once

namespace lumetor::scan {

// Scan status codes, passed from the scanner command object through the scan
// engine to the scan window.
namespace scan_status {
constexpr int Connected = 1;
constexpr int WarmingUp = 2;
constexpr int PageStarted = 3;
constexpr int PageDone = 4;
constexpr int JobDone = 5;
constexpr int OutOfMemory = -1;
constexpr int NoConnection = -2;
constexpr int TimeoutOrSendFailure = -3;
constexpr int PaperJam = -4;
constexpr int CoverOpen = -5;
constexpr int FeederPaperJam = -6;
constexpr int FeederEmpty = -7;
constexpr int ScannerBusy = -8;
constexpr int Cancelled = -9;
constexpr int SaveFolderUnusable = -10;
constexpr int DiskFull = -11;
constexpr int Unused12 = -12;  // has a text in the scan window; nothing raises it
constexpr int WarmUpTimeout = -13;
}  // namespace scan_status

}  // namespace lumetor::scan
