#include "DefaultPrinterState.h"

#include "PrinterDataOffsets.h"

#include <arpa/inet.h>

#include <array>
#include <string>

namespace lumetor::emulator {

namespace {

using namespace offsets;

constexpr uint32_t kMainStatusReady = 1;
constexpr uint32_t kTonerFull = 100;
constexpr uint32_t kBrandOrvan = 0;
constexpr uint32_t kModelType530SN = 5;
constexpr uint32_t kPdlPcl = 1;
constexpr uint32_t kMemoryMegabytes = 256;
constexpr uint32_t kTotalPages = 1234;
constexpr uint32_t kJobCompleted = 2;
constexpr uint32_t kJobStartTime = 1700000000;  // 2023-11-14 22:13:20 UTC
constexpr std::array<uint8_t, 4> kSubnetMask = {255, 0, 0, 0};
// Locally administered, so it can never be a real device's address.
constexpr std::array<uint8_t, 6> kMacAddress = {0x02, 0x00, 0x00, 0x00, 0x02, 0x01};

void setAddress(PrinterDataState& state, std::string_view ipv4Address) {
    std::array<uint8_t, 4> bytes{};
    const std::string text(ipv4Address);
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) state.setBytes(prnNet1 + 48, bytes);  // IPAddress
}

}  // namespace

PrinterDataState defaultPrinterState(std::string_view ipv4Address) {
    PrinterDataState state;
    state.setMagic("PCLF");

    // General status: ready, full black toner, tray 1 and bypass installed.
    state.setNumber(NormalUse + 10, 1, kModelType530SN);   // ModelType
    state.setNumber(NormalUse + 36, 1, kMainStatusReady);  // bPrinterStatus
    state.setNumber(NormalUse + 51, 1, kPdlPcl);           // PDLMenu
    state.setNumber(NormalUse + 52, 1, kTonerFull);        // TonerKStatus
    state.setBits(NormalUse + 57, 5, 1, 1);                // Tray1Install
    state.setBits(NormalUse + 57, 6, 1, 1);                // BypassInstall
    state.setNumber(NormalUse + 63, 1, kBrandOrvan);       // BrandID

    // System.
    state.setText(prnSystem + 24, 8, "V1.00.00");          // SystemVersion
    state.setNumber(prnSystem + 44, 4, kTotalPages);       // TotalPageCounter
    state.setNumber(prnSystem + 62, 2, kMemoryMegabytes);  // MemorySize
    state.setText(prnSystem2 + 6, 32, kDefaultModelName);  // ModelName

    // Network.
    state.setText(prnNet1 + 6, 30, "ORVAN-530SN");  // MachineName (host name)
    setAddress(state, ipv4Address);
    state.setBytes(prnNet1 + 52, kSubnetMask);            // SubnetMask
    state.setBytes(prnNet1 + 56, kMacAddress);            // MACAddress
    state.setNumber(prnNet2 + 55, 1, 1);                  // bTCPIP
    state.setText(prnNet18 + 6, 32, kDefaultModelName);   // MachineName (model)
    state.setText(prnNet19 + 6, 32, "Emulated printer");  // MachineComment

    // Job log: one finished job, then an empty entry that ends the list.
    state.setText(jobHistory(0) + 6, 30, "report.pdf");     // FileName
    state.setText(jobHistory(0) + 36, 20, "user");          // UserName
    state.setNumber(jobHistory(0) + 56, 2, 3);              // Pages
    state.setNumber(jobHistory(0) + 58, 2, kJobCompleted);  // Status
    state.setNumber(jobHistory(0) + 60, 4, kJobStartTime);  // JobTime
    return state;
}

}  // namespace lumetor::emulator
