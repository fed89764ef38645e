// One loopback address per test (the 127.0.1.x range), so ctest can run the
// tests in parallel on the fixed port 49999.
#pragma once

namespace testaddr {

constexpr const char* kOpenReadClose = "127.0.1.1";
constexpr const char* kTwoWrites = "127.0.1.2";
constexpr const char* kReconnect = "127.0.1.3";
constexpr const char* kSilent = "127.0.1.4";
constexpr const char* kThirdProbe = "127.0.1.5";
constexpr const char* kShortDatagram = "127.0.1.6";
constexpr const char* kEmptyDatagram = "127.0.1.7";
constexpr const char* kForeignPrinter = "127.0.1.8";
constexpr const char* kForeignSender = "127.0.1.9";
constexpr const char* kFaultBlocks = "127.0.1.10";
constexpr const char* kPortIgnored = "127.0.1.11";
constexpr const char* kScanIO = "127.0.1.12";
constexpr const char* kReopen = "127.0.1.13";
constexpr const char* kPeerCloses = "127.0.1.14";
constexpr const char* kLogTexts = "127.0.1.15";
constexpr const char* kLargeRecord = "127.0.1.16";
constexpr const char* kAfterClose = "127.0.1.17";
constexpr const char* kSocketSettings = "127.0.1.18";
constexpr const char* kWriteNothing = "127.0.1.19";
constexpr const char* kReadLength = "127.0.1.20";
constexpr const char* kTCPSettings = "127.0.1.21";
constexpr const char* kUDPShortBlock = "127.0.1.22";
constexpr const char* kEmulatorTable = "127.0.1.23";
constexpr const char* kEmulatorDelay = "127.0.1.24";
constexpr const char* kEmulatorStop = "127.0.1.25";
constexpr const char* kEmulatorTaken = "127.0.1.26";

}  // namespace testaddr
