#include "BlockLists.h"

#include <array>
#include <utility>

namespace lumetor::link {

namespace {

constexpr std::uint8_t kGeneralStatus = 127;
constexpr int kDeviceTypeWithPDLBlocks = 1;
// The PDL version blocks follow the system table's list on printers with a menu.
constexpr std::array<std::uint8_t, 3> kPDLVersionBlocks = {36, 37, 38};

constexpr std::uint8_t kFirstRemoteBlock = 91;
constexpr std::uint8_t kLastRemoteBlock = 104;

constexpr std::uint8_t kFirstJobHistoryBlock = 16;
constexpr std::uint8_t kLastJobHistoryBlock = 35;
constexpr std::uint8_t kFirstJobHistory2Block = 46;
constexpr std::uint8_t kLastJobHistory2Block = 65;

// The counter is an int so that a range ending at 255 would still finish; a uint8_t would wrap to
// 0 and loop on.
void appendRange(BlockCodes& codes, std::uint8_t first, std::uint8_t last) {
    for (int code = first; code <= last; ++code) {
        codes.push_back(static_cast<std::uint8_t>(code));
    }
}

// Both conditions must hold. For list 3 they turn 127, 1, 44 into 127, 1, 44, 36, 37, 38.
void appendPDLBlocks(BlockCodes& codes, const DeviceTraits& traits) {
    if (traits.deviceType == kDeviceTypeWithPDLBlocks && traits.hasPDLMenu) {
        codes.insert(codes.end(), kPDLVersionBlocks.begin(), kPDLVersionBlocks.end());
    }
}

}  // namespace

BlockCodes mainWindowBlocks(std::int32_t list, const DeviceTraits& traits) {
    BlockCodes codes;
    switch (list) {
    case 2: codes = {kGeneralStatus, 1, 71}; break;
    case 3:
        codes = {kGeneralStatus, 1, 44};
        appendPDLBlocks(codes, traits);
        break;
    case 4: codes = {kGeneralStatus, 1, 2, 3}; break;
    case 5: codes = {kGeneralStatus, 4, 44, 73, 74, 76, 45}; break;
    // Joins the lists of tables 3, 2, 4 and 5 behind one status block, so codes 1 and 44 come up
    // more than once and are read again each time.
    case 6:
        codes = {kGeneralStatus, 1, 44, 71, 1, 2, 3, 4, 44, 73, 74, 76, 45};
        appendPDLBlocks(codes, traits);
        break;
    default: codes = {kGeneralStatus}; break;
    }
    return codes;
}

BlockCodes settingsTabBlocks(record::TabId tab) {
    using record::TabId;
    switch (tab) {
    case TabId::PaperInput:
    case TabId::Maintenance: return {2, 127};
    case TabId::System: return {1, 45, 127};
    case TabId::IPv6: return {73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85};
    case TabId::Network1: return {4, 5, 6, 7, 44, 45, 69, 90};
    case TabId::Network2: return {1, 6, 8, 9, 10, 41, 42, 68, 69, 82};
    case TabId::Network3: return {11, 12, 13, 14};
    case TabId::Wireless: return {5, 86, 87, 88, 89, 90};
    case TabId::Printer: return {10};
    case TabId::Remote: {
        BlockCodes codes;
        appendRange(codes, kFirstRemoteBlock, kLastRemoteBlock);
        return codes;
    }
    case TabId::AdminAccessCode: break;
    }
    return {};
}

// Two runs of 20 codes, 16 to 35 and 46 to 65; the codes between them are not part of the log.
BlockCodes jobLogBlocks() {
    BlockCodes codes;
    appendRange(codes, kFirstJobHistoryBlock, kLastJobHistoryBlock);
    appendRange(codes, kFirstJobHistory2Block, kLastJobHistory2Block);
    return codes;
}

}  // namespace lumetor::link
